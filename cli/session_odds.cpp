/*
 * Takes a base unit from its amounts to its figures. plan_for yields a plan in cents or throws,
 * and the solve and the simulations run that plan on a worker thread through watched while the
 * calling thread waits. Their lambdas capture by value, since after Ctrl+C the worker can outlive
 * the call that started it.
 */
#include "session_odds.hpp"

#include "command_line.hpp"
#include "report_text.hpp"
#include "solve_watch.hpp"

#include <morandel/odds/session_figures.hpp>

#include <chrono>

namespace morandel::cli {

CentsPlan plan_for(Money base_unit, const GivenAmounts& amounts) {
    const auto plan = playable_plan(rounded_amounts(amounts, base_unit));
    // The reason is looked for first, because std::get below would throw bad_variant_access if
    // there were no plan.
    if (const auto* why = std::get_if<Unplayable>(&plan)) {
        throw UsageError(unplayable_text(base_unit, *why));
    }
    return std::get<CentsPlan>(plan);
}

// A base unit of 0.0005 gives 8 * 0.0005 = 0.004, which rounds to a first stake of 0. Every reason
// but first_stake gets the range message, so a new Unplayable value needs a branch of its own
// here.
std::string unplayable_text(Money base_unit, Unplayable why) {
    const std::string unit = amount_text(base_unit);
    return "base unit " + unit + ": " +
           (why == Unplayable::first_stake
                ? "the first stake round(8 * " + unit +
                      ", 2) is not above 0, so the balance would never move"
                : outside_cents_range_text());
}

TimedSolution solve_timed(const CentsPlan& plan, const ExactOddsLimits& limits,
                          TableLimit table_limit, const std::string& what) {
    // The time taken includes starting the thread and waiting for it. A steady clock does not jump
    // when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    TimedSolution timed{watched([plan, limits, table_limit, what](WorkProgress& progress) {
                            return solve_exact_odds(plan, limits, table_limit,
                                                    watch_of(progress, what).solve_progress,
                                                    interrupt_flag());
                        }),
                        0};
    // The solve may heed the flag and return before the waiting thread has looked at it. watched
    // then returns normally, and without this test a half-done solution would pass for a result.
    if (timed.solution.stopped) {
        throw Interrupted();
    }
    timed.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return timed;
}

SimulatedEstimate simulate_watched(const CentsPlan& plan, std::int64_t sessions, std::uint32_t seed,
                                   unsigned threads, const std::string& what) {
    return watched([plan, sessions, seed, threads, what](WorkProgress& progress) {
        progress.simulating(simulation_name(sessions, what));
        return simulate_sessions(plan, sessions, seed, threads);
    });
}

Fallback simulate_fallback(const CentsPlan& plan, TableLimit table_limit,
                           const ExactSolution& refused, const std::string& what) {
    SimulatedEstimate estimate = watched([plan, table_limit, what](WorkProgress& progress) {
        progress.simulating(simulation_name(fallback_sessions, what));
        return fallback_simulation(plan, table_limit, nullptr);
    });
    // The seed follows from the plan and the table limit, so the same two go in here as into the
    // simulation.
    return {estimate, refused.refusal, fallback_seed(plan, table_limit)};
}

double expected_loss(const GivenAmounts& amounts, double expected_final_cents) {
    // The balance is money and the final balance is cents: 1000 against 98,500 cents is a loss of
    // 15. An expected gain comes out negative.
    return round2(amounts.initial_balance).as_double() - expected_final_cents / 100;
}

std::optional<double> expected_loss(const GivenAmounts& amounts, const CandidateOdds& candidate) {
    // Nothing is returned rather than 0, which would read as a candidate that loses nothing.
    if (!candidate.figures) {
        return std::nullopt;
    }
    return expected_loss(amounts, candidate.figures->expected_final_cents());
}

}  // namespace morandel::cli
