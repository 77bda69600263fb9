// The work that both subcommands do for a base unit: its plan in cents,
// the solve on all cores with its time taken, the simulations, each watched
// on a thread of its own (solve_watch.hpp).
#pragma once

#include <morandel/odds/base_unit_choice.hpp>
#include <morandel/odds/exact_odds.hpp>
#include <morandel/simulation/simulated_estimate.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace morandel::cli {

// The simulator's plan for this base unit; UsageError when the amounts
// cannot be played (a first stake of 0) or lie outside the range in cents.
CentsPlan plan_for(Money base_unit, const GivenAmounts& amounts);

// Why the base unit cannot be played, as the command says it.
std::string unplayable_text(Money base_unit, Unplayable why);

struct TimedSolution {
    ExactSolution solution;
    double milliseconds = 0;
};

// Solves with the progress shown as `what` on a terminal; Interrupted on
// Ctrl+C.
TimedSolution solve_timed(const CentsPlan& plan, const ExactOddsLimits& limits,
                          TableLimit table_limit, const std::string& what);

// simulate_sessions with the time it takes shown as `what` on a terminal;
// Interrupted on Ctrl+C.
SimulatedEstimate simulate_watched(const CentsPlan& plan, std::int64_t sessions, std::uint32_t seed,
                                   unsigned threads, const std::string& what);

// The one fallback of a chain beyond the memory bound: the live session
// at its table simulated natively (session_figures.hpp: its sessions and
// its seed fixed by the plan), shown as `what` on a terminal.
struct Fallback {
    SimulatedEstimate estimate;
    std::string refusal;  // why the chain was not solved
    std::uint32_t seed = 1;
};
Fallback simulate_fallback(const CentsPlan& plan, TableLimit table_limit,
                           const ExactSolution& refused, const std::string& what);

// The balance at the start less the expected final balance (in cents).
double expected_loss(const GivenAmounts& amounts, double expected_final_cents);

// The same for a candidate of a choice; nothing for one that does not count.
std::optional<double> expected_loss(const GivenAmounts& amounts, const CandidateOdds& candidate);

}  // namespace morandel::cli
