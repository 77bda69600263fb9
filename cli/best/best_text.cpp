/*
 * Prints the choice as text: a heading with the amounts, a table with one row per candidate, a
 * closing line for the best one and, when a chart was asked for, its file. A row takes one of
 * three forms, for a candidate that is not admissible, solved exactly or simulated. The column
 * widths are shared between the header and the exact rows only by hand, so a change to one needs
 * the same change in the other.
 */
#include "best_report.hpp"
#include "report_text.hpp"
#include "session_odds.hpp"

#include <cstdio>

namespace morandel::cli {

namespace {

std::string where_text(const BestConfiguration& configuration) {
    const std::optional<HostTable>& table = configuration.table;
    const std::optional<Money>& max_corner = configuration.max_corner;
    // The text opens with its own space, so the heading can append it straight after the max loss,
    // and without a table this part is empty.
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
        // Each percentage takes 13 characters, a space, ten for the number and two for " %", to
        // stand under the %13s names of the header. The header follows the order of outcomes while
        // this row names its four fields itself, so the two orders must agree.
        std::printf("%11s %10.4f %% %10.4f %% %10.4f %% %10.4f %% %14.4f %15.4f %10.3f ms\n",
                    unit.c_str(), 100 * odds->goal_probability, 100 * odds->lost_probability,
                    100 * odds->table_limit_probability, 100 * odds->tied_probability,
                    *expected_loss(amounts, candidate), odds->expected_spins,
                    candidate.milliseconds);
    } else {
        const SessionFigures& figures = *candidate.figures;
        const SimulatedEstimate& estimate = *figures.simulated;
        // Only the base unit keeps its column; the rest is a sentence, since a simulation gives no
        // share for each end. The refusal tells why the chain was not solved.
        std::printf(
            "%11s %10.4f %% +- %.4f (simulated, %lld sessions, seed %u: %s), "
            "expected loss %.4f, spins %.4f%s\n",
            unit.c_str(), 100 * estimate.goal_probability(), 100 * estimate.goal_standard_error(),
            static_cast<long long>(estimate.sessions), figures.seed, figures.refusal.c_str(),
            *expected_loss(amounts, candidate), estimate.mean_spins,
            candidate.near_best ? "; within two standard errors of the best" : "");
    }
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
    const CandidateOdds& best = choice.candidates[choice.best];
    const std::string unit = amount_text(configuration.candidates[choice.best]);
    const char* won = outcome_name(Outcome::won);
    // This case comes first because a best at 0 may be a candidate that is not admissible, with no
    // figures for the is_exact call below.
    if (best.goal_probability() == 0) {
        std::printf("Best: base unit %s, 0 %% %s: every candidate is at 0 %%, so the first\n",
                    unit.c_str(), won);
    } else {
        std::printf("Best: base unit %s, %.4f %% %s (the first of the highest%s)\n", unit.c_str(),
                    100 * best.goal_probability(), won,
                    best.figures->is_exact() ? "" : ", simulated");
    }
    // run_best writes the chart before it prints, so a failed write never gets as far as this
    // line.
    if (configuration.svg) {
        std::printf("Chart written to %s\n", configuration.svg->c_str());
    }
}

}  // namespace morandel::cli
