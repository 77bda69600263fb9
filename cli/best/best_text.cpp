#include "best_report.hpp"
#include "report_text.hpp"
#include "session_odds.hpp"

#include <cstdio>

namespace morandel::cli {

namespace {

std::string where_text(const BestConfiguration& configuration) {
    const std::optional<HostTable>& table = configuration.table;
    const std::optional<Money>& max_corner = configuration.table_limits.max_corner;
    return (table ? " at " + table->casino + " / " + table->table + " (" + table->currency + ")"
                  : "") +
           (max_corner ? ", corner-bet limit " + amount_text(*max_corner) : "");
}

void print_candidate(const std::string& unit, const GivenAmounts& amounts,
                     const CandidateOdds& candidate) {
    if (!candidate.figures) {
        std::printf("%11s   not admissible (above the goal, the balance or the max loss): 0 %%\n",
                    unit.c_str());
    } else if (const auto& odds = candidate.figures->exact) {
        std::printf("%11s", unit.c_str());
        for (const Outcome outcome : outcomes) {
            std::printf(" %12s", per_cent_cell(odds->probability(outcome)).c_str());
        }
        std::printf(" %14.4f %15.4f %10.3f ms\n", *expected_loss(amounts, candidate),
                    odds->expected_spins, candidate.milliseconds);
    } else {
        const SessionFigures& figures = *candidate.figures;
        const SimulatedEstimate& estimate = *figures.simulated;
        std::printf(
            "%11s %12s +- %.4f (simulated, %lld sessions, seed %u: %s), "
            "expected loss %.4f, spins %.4f%s\n",
            unit.c_str(), per_cent_cell(estimate.goal_probability()).c_str(),
            100 * estimate.goal_standard_error(), static_cast<long long>(estimate.sessions),
            figures.seed, figures.refusal.c_str(), *expected_loss(amounts, candidate),
            estimate.mean_spins,
            candidate.near_best ? "; within two standard errors of the best" : "");
    }
}

// The choice in one line: "the first of the highest" only where others
// share its figure; a figure below 0.01 % as such, with where the sessions
// end instead, since every candidate is that low.
std::string best_line(const BestConfiguration& configuration, const BaseUnitChoice& choice) {
    const CandidateOdds& best = choice.candidates[choice.best];
    const std::string heading =
        "Best: base unit " + amount_text(configuration.candidates[choice.best]) + ", ";
    const char* won = outcome_name(Outcome::won);
    if (best.goal_probability() == 0) {
        return heading + "0 % " + won + ": every candidate is at 0 %, so the first" +
               ends_suffix(configuration, best);
    }
    if (best.goal_probability() < 0.0001) {
        return heading + "below 0.01 % " + won + ": " + none_wins_text(configuration, best);
    }
    std::string notes = choice.sharing_best > 1 ? "the first of the highest" : "";
    if (!best.figures->is_exact()) {
        notes += notes.empty() ? "simulated" : ", simulated";
    }
    return heading + format("%.4f %% ", 100 * best.goal_probability()) + won +
           (notes.empty() ? "" : " (" + notes + ")");
}

}  // namespace

void print_best_text(const BestConfiguration& configuration, const BaseUnitChoice& choice) {
    const GivenAmounts& amounts = configuration.amounts;
    std::printf("Exact odds per base unit for balance %s, goal %s, max loss %s%s:\n",
                amount_text(amounts.initial_balance).c_str(), amount_text(amounts.goal).c_str(),
                amount_text(amounts.max_loss).c_str(), where_text(configuration).c_str());
    std::printf("%11s", "base unit");
    for (const Outcome outcome : outcomes) {
        std::printf("%13s", outcome_name(outcome));
    }
    std::printf("  expected loss  expected spins     solved in\n");
    for (std::size_t index = 0; index < choice.candidates.size(); ++index) {
        print_candidate(amount_text(configuration.candidates[index]), amounts,
                        choice.candidates[index]);
    }
    std::printf("%s\n", best_line(configuration, choice).c_str());
    if (configuration.svg) {
        std::printf("Chart written to %s\n", configuration.svg->c_str());
    }
}

}  // namespace morandel::cli
