/*
 * Prints one odds report as plain text on standard output. print_odds_text() opens with the
 * session's amounts and then adds the parts the report holds: the exact odds with the host's band,
 * the requested simulation, and the fallback simulation. The solving and playing are done before
 * it is called, and the report is only read here. Probabilities arrive as fractions and are
 * multiplied by 100 when printed, while balances arrive in cents and go through cents_text(). The
 * exact part pads its labels to 34 characters so that the figures line up.
 */
#include "odds_report.hpp"
#include "report_text.hpp"

#include <morandel/settlement.hpp>
#include <morandel/simulation/estimate_band.hpp>

#include <cstdio>

namespace morandel::cli {

namespace {

// What the figure of an end says, after it.
std::string explanation(Outcome outcome, double probability, Money floor,
                        const std::optional<Money>& max_corner) {
    switch (outcome) {
    case Outcome::won:
        return format("(probability %.15f)", probability);
    case Outcome::lost:
        return "(the next stake no longer fits above the loss floor " + amount_text(floor) + ")";
    case Outcome::table_limit:
        // Without a corner-bet limit this end is still listed, with a note that says why its share
        // has no limit behind it.
        return max_corner ? "(the next stake / 6 is above the corner-bet limit " +
                                amount_text(*max_corner) + ")"
                          : "(no table limit: the simulator's session)";
    case Outcome::tied:
        return "(the next stake does not fit, the balance at its start)";
    }
    return "";
}

void print_exact(const OddsConfiguration& configuration, const ExactOdds& odds,
                 const OddsReport& report) {
    const GivenAmounts& amounts = configuration.amounts;
    // Both amounts are rounded with round2() before the floor is taken, so the floor shown is that
    // of the rounded amounts and not of the raw input.
    const Money floor = loss_floor(round2(amounts.initial_balance), round2(amounts.max_loss));
    for (const Outcome outcome : outcomes) {
        const double probability = odds.probability(outcome);
        const std::string label =
            outcome_name(outcome) +
            std::string(outcome == Outcome::won ? ", the goal reached:" : ":");
        std::printf("%-34s%.4f %%  %s\n", label.c_str(), 100 * probability,
                    explanation(outcome, probability, floor, configuration.max_corner).c_str());
    }
    std::printf("%-34s%.4f\n", "Expected spins per session:", odds.expected_spins);
    std::printf("%-34s%s  (expected loss %.4f)\n",
                "Expected final balance:", cents_text(odds.expected_final_cents).c_str(),
                expected_loss(amounts, odds.expected_final_cents));
    if (const auto& host_goal = report.host_goal) {
        const EstimateBand band = estimate_band(*host_goal);
        // The suffix about the simulator depends on an exact comparison of doubles. That works
        // because host_goal is a copy of this very probability when no table limit binds; only a
        // second solve without the limit can give another value. The string made by format() lives
        // until printf returns, so its c_str() is valid here.
        std::printf(
            "%-34s%.1f to %.1f in %.1f %% of calls\n"
            "  (the central band: at most 2.5 %% of the estimates fall below it, at most "
            "2.5 %% above it%s)\n",
            "Host's estimate (1000 sessions):", estimate_for_count(band.low_count),
            estimate_for_count(band.high_count), 100 * band.coverage,
            *host_goal == odds.goal_probability
                ? ""
                : format("; it samples the simulator, without the table limit: "
                         "%.4f %% there",
                         100 * *host_goal)
                      .c_str());
    }
    const TimedSolution& timed = report.timed;
    std::printf("Solved exactly in %.3f ms on %s: %s\n", timed.milliseconds,
                timed.solution.size.lanes == 1
                    ? "one thread"
                    : format("%d threads", timed.solution.size.lanes).c_str(),
                chain_size_text(timed.solution.size).c_str());
}

void print_simulation(const Simulation& simulation, const std::optional<ExactOdds>& odds) {
    const SimulatedEstimate& estimate = simulation.estimate;
    std::printf("Monte Carlo, %lld sessions (seed %u, %u threads, %.2f s):\n",
                static_cast<long long>(estimate.sessions), simulation.seed, simulation.threads,
                simulation.seconds);
    std::printf("  won (the goal reached) %.4f %% +- %.4f (standard error)",
                100 * estimate.goal_probability(), 100 * estimate.goal_standard_error());
    // The distance is given in units of the standard error, so a zero error must skip it to avoid
    // a division by zero. An estimate of 40.2 % against an exact 40 % with an error of 0.1 %
    // prints +2.00.
    if (odds && estimate.goal_standard_error() > 0) {
        std::printf(", %+.2f standard errors from the exact value",
                    (estimate.goal_probability() - odds->goal_probability) /
                        estimate.goal_standard_error());
    }
    std::printf("\n  spins %.4f +- %.4f, final balance %s +- %s\n", estimate.mean_spins,
                estimate.spins_standard_error(), cents_text(estimate.mean_final_cents).c_str(),
                cents_text(estimate.final_standard_error()).c_str());
}

void print_fallback(const OddsConfiguration& configuration, const Fallback& fallback) {
    const SimulatedEstimate& estimate = fallback.estimate;
    // The wording follows whether a corner-bet limit was given, not whether it binds: with a limit
    // that no stake reaches, the sessions are still called live ones.
    std::printf(
        "Simulated, not exact (%s): %s %.4f %% +- %.4f (standard error), "
        "%lld %s, seed %u\n"
        "  spins %.4f, final balance %s\n",
        fallback.refusal.c_str(), outcome_name(Outcome::won), 100 * estimate.goal_probability(),
        100 * estimate.goal_standard_error(), static_cast<long long>(estimate.sessions),
        configuration.max_corner ? "live sessions at the table"
                                 : "sessions of the simulator (no table limit)",
        fallback.seed, estimate.mean_spins, cents_text(estimate.mean_final_cents).c_str());
}

}  // namespace

void print_odds_text(const OddsConfiguration& configuration, const OddsReport& report) {
    const GivenAmounts& amounts = configuration.amounts;
    std::printf("Morandel session: base unit %s, balance %s, goal %s, max loss %s\n",
                amount_text(configuration.base_unit).c_str(),
                amount_text(amounts.initial_balance).c_str(), amount_text(amounts.goal).c_str(),
                amount_text(amounts.max_loss).c_str());
    // When the chain was refused this is empty: the exact part is skipped and print_simulation()
    // leaves out its comparison, but still prints the estimate.
    const std::optional<ExactOdds>& odds = report.timed.solution.odds;
    if (odds) {
        print_exact(configuration, *odds, report);
    }
    if (report.simulation) {
        print_simulation(*report.simulation, odds);
    }
    if (report.fallback) {
        print_fallback(configuration, *report.fallback);
    }
}

}  // namespace morandel::cli
