// The exact odds of one session, from its plan in cents.
//
// The session is a Markov chain on (high-water mark H, deficit D below it,
// level), each number of the wheel drawn with probability 1/37. A session
// at its high with level 1 starts a progression; within it the level only
// rises (on a losing number), and every exit is a new high H' >= H (the
// same one when a win lands exactly on it), the goal, or a stop: the next
// stake no longer fits above the loss floor, or (at a live table) it is
// beyond the table's limit. The deficit moves and the exits do not depend
// on H, only the stop thresholds and the naming of a stop do (balance
// H - D against each level's floor and against the starting balance), so
// one table of the progression's (deficit, level) states serves every
// high. Each high's progression is followed forward from its start, one
// chance per state, to where it ends: a stop, or a higher high whose
// answers it takes. The highs are solved from the highest down in groups,
// the highs of a group at once on all cores, each with the answers of the
// highs above its group and its chances of reaching those within it; a
// core follows a block of consecutive highs in step, one in each slot of a
// vector, each slot doing what its high alone would.
//
// The solver's parts, beside this file: chain_budget (sizing the chain
// against the limits), progression and compiled_moves (building it),
// entry_table (the answers its exits take), shared_levels, level_pass,
// slots and high_solve (solving a block of highs), group_schedule (the
// highs of a group on all cores), solve_work (what each high costs, for
// the progress report), and chain (the parts in order).
//
// Accuracy: every answer is a sum of products of the chain's probabilities
// in double precision, so it carries rounding error only (reported by
// `probability_sum_error`), many orders of magnitude below the sampling
// error of any simulation: with base unit 0.01, balance 10000, goal 2000
// and max loss 5000 (200000 highs), 1.2e-13 from a solve in extended
// precision.
#pragma once

#include <morandel/outcome.hpp>
#include <morandel/simulation/cents_plan.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace morandel {

namespace odds {
struct SolvingTogether;
}

// From this many states on a chain is solved on all cores (below it, on
// one thread: another would cost more than it saves).
inline constexpr std::int64_t chain_states_for_all_cores = 1'000'000;

struct ExactOddsLimits {
    // What the solver may hold at once: a chain that needs more is refused
    // from its size alone, before anything large is held.
    std::size_t max_memory_bytes = std::size_t{1} << 31;
    // Threads that solve the highs; 0 (the default) for as many as the
    // machine has when the chain is large. The answers do not depend on it.
    int lanes = 0;
    // Also the session's figures (SessionDetail): a longer inner loop, so
    // only for the callers that show them.
    bool session_figures = false;
    // Highs that a thread solves in step, one in each slot of a vector: 1,
    // 2, 4 or 8, at most as many as the machine's vectors hold; 0 (the
    // default) for that many. The answers do not depend on it.
    int block_highs = 0;
    // Threads that this solve shares with others (side_by_side.hpp), and
    // which of them runs it; none: threads of its own (`lanes`).
    odds::SolvingTogether* together = nullptr;
    int together_lane = 0;
};

// The live session's table limit as the chain sees it: the first level
// (0 for level 1) whose stake the session refuses to play. The simulator
// has none.
struct TableLimit {
    static constexpr int none = CentsPlan::max_levels;
    int first_refused_level = none;
    // A stop before that stake is "Table Limit" only when the balance
    // covers it (at or above its level's loss floor); otherwise it is named
    // as the session without this limit names it ("Lost", or "Tied" at the
    // start). For the chance of staking that level, not the live session.
    bool covered_stake_only = false;

    // Whether a stop that this limit refuses is named by it.
    bool names_refused_stop(bool below_loss_floor) const {
        return !(covered_stake_only && below_loss_floor);
    }
};

// The level at which round2(stake / 6) first exceeds `max_corner`, the
// live session's third stop test, among the levels the plan can reach; no
// limit without a `max_corner`.
TableLimit table_limit_for(const CentsPlan& plan, Money base_unit,
                           const std::optional<Money>& max_corner);

// The plan of a session that also stops at the table limit, for the
// simulation: the refused level can never be played. (A session that
// ended there did not reach its goal, so its chance of the goal is that of
// the live session; the names of the other ends are the chain's to tell.)
CentsPlan plan_at_table(CentsPlan plan, TableLimit table_limit);

struct ChainSize {
    std::int64_t high_step = 0;           // cents between two highs of the chain
    std::int64_t highs = 0;               // highs below the goal line, from the start up
    std::int64_t progression_states = 0;  // (deficit, level) states at the top high
    std::int64_t states = 0;              // (high, deficit, level) states that play a spin
    std::size_t memory_bytes = 0;         // the solver's peak holding
    int lanes = 1;                        // threads that solved the highs
    int block_highs = 1;                  // highs that each of them solves in step
};

// The session's further figures from the same solve, asked for by
// ExactOddsLimits::session_figures.
struct SessionDetail {
    // Fresh progressions begun: the session's first bet and each after a
    // spin back at or above its high (the live session waits before each).
    double expected_progressions = 0;
    double expected_wagered_cents = 0;  // the sum of the stakes played
    double final_sd_cents = 0;          // the standard deviation of the final balance
    // The expected final balance given each end, by Outcome; nothing for
    // an end that cannot happen.
    std::array<std::optional<double>, 4> final_cents_by_end{};
    std::optional<double> final_cents_given(Outcome outcome) const {
        return final_cents_by_end[static_cast<std::size_t>(outcome)];
    }
};

// How a session ends, each end named by the outcome rule (outcome.hpp).
struct ExactOdds {
    double goal_probability = 0;         // Outcome::won
    double lost_probability = 0;         // Outcome::lost
    double table_limit_probability = 0;  // Outcome::table_limit
    double tied_probability = 0;         // Outcome::tied
    double expected_spins = 0;
    double expected_final_cents = 0;      // the expected balance at the end, in cents
    std::optional<SessionDetail> detail;  // when asked for
    double probability(Outcome outcome) const;
    // Every end short of the goal.
    double stop_probability() const;
    // |sum of the four - 1|: the rounding error that the solve accumulated.
    double probability_sum_error() const;
};

struct ExactSolution {
    ChainSize size;
    std::optional<ExactOdds> odds;  // nothing when the chain exceeds a limit or was stopped
    std::string refusal;            // then: which limit, and by how much
    bool stopped = false;           // asked to stop, by the progress report or the flag
};

// How far a solve has got, told on the solving thread.
struct SolveReport {
    enum class Phase : std::uint8_t { building, solving };
    Phase phase = Phase::building;
    // Building: 0 of the states that the chain may have (size_exact_chain),
    // at each look of the build. Solving: the work of the highs solved on
    // every thread, of the whole solve's, in nanoseconds of the solve on
    // the machine on which its weights were measured (solve_work.hpp):
    // first 0, then after each high that thread solves and after each group
    // of highs (at most 120), never less than before, up to the total.
    std::int64_t done = 0;
    std::int64_t total = 0;
};

// Returning false stops the solve.
using SolveProgress = std::function<bool(const SolveReport& report)>;

// The chain's size as a solve within `limits` finds it before it solves:
// its progression explored (holding at most what the solve holds), then its
// states, its lanes and the solver's peak holding counted exactly. A chain
// whose exploring alone passes the memory bound is sized from the amounts
// in milliseconds instead: upper bounds, its memory above the bound.
ChainSize size_exact_chain(const CentsPlan& plan, TableLimit table_limit = {},
                           const ExactOddsLimits& limits = {});

// Seconds that solving a chain of this size takes on `lanes` threads of
// this kind of machine, roughly (within a factor of about 3): for the
// progress line while the chain is built.
double predicted_solve_seconds(const ChainSize& size, int lanes);

// `stop`, when given and set from another thread, ends the solve in any
// phase within milliseconds, as `progress` returning false does.
ExactSolution solve_exact_odds(const CentsPlan& plan, const ExactOddsLimits& limits = {},
                               TableLimit table_limit = {}, const SolveProgress& progress = {},
                               const std::atomic<bool>* stop = nullptr);

}  // namespace morandel
