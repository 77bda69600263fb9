// What both commands do for one base unit: check the amounts, build the
// simulator's plan in cents, solve the chain on all cores with its time
// taken, and say the results in words.
#pragma once

#include "command_line.hpp"
#include <morandel/odds/base_unit_choice.hpp>
#include <morandel/odds/exact_odds.hpp>
#include <morandel/simulation/simulated_estimate.hpp>

#include <optional>
#include <string>

namespace morandel::cli {

// Reads --balance, --goal and --max-loss: numbers, none negative.
GivenAmounts given_amounts(const Options& options);

// Reads --max-memory-mib.
ExactOddsLimits given_limits(const Options& options);

// The table's corner-bet limit: --max-corner, or max_bets[3] of the table
// of --casino and --table in the table file; nothing for neither.
std::optional<Money> given_max_corner(const Options& options);

// All the table's limits the session stops at: the corner-bet limit as
// given_max_corner reads it, and the split's and six-line's of the table
// of --casino and --table, or --split-limit and --six-line-limit (above 0).
TableLimits given_table_limits(const Options& options);

// The table file: --tables, or the stand-in host's.
std::string tables_file(const Options& options);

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
SimulatedEstimate simulate_watched(const CentsPlan& plan, std::int64_t sessions,
                                   std::uint32_t seed, unsigned threads, const std::string& what);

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

// --monte-carlo N (else `default_sessions`), --seed S and --threads T.
struct SimulationOptions {
    std::int64_t sessions = 0;
    std::uint32_t seed = 1;
    unsigned threads = 0;  // one per core
};
SimulationOptions simulation_options(const Options& options, std::int64_t default_sessions);

// The balance at the start less the expected final balance (in cents).
double expected_loss(const GivenAmounts& amounts, double expected_final_cents);

// "328 states (20 highs 1.00 apart, 17 per progression), 3.4 KiB".
std::string chain_size_text(const ChainSize& size);

// The names of the four ends, in the rule's order: "Won, Lost, Table Limit, Tied".
std::string outcome_names_text();

// The key of an end's probability in the --json reports: "goal_probability", ...
const char* probability_key(Outcome outcome);

// An amount in cents as money: "98.6383".
std::string cents_text(double cents, int decimals = 4);

}  // namespace morandel::cli
