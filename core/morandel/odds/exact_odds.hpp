// The exact odds of one simulated session, from its plan in cents.
//
// The session is a Markov chain on (high-water mark H, deficit D below it,
// level), each number of the wheel drawn with probability 1/37. A session
// at its high with level 1 starts a progression; within it the level only
// rises (on a losing number), and every exit is a new high H' >= H (the
// same one when a win lands exactly on it), the goal, or the stop when the
// next stake no longer fits above the loss floor. The deficit moves and the
// exits do not depend on H, only the stop thresholds do (balance H - D
// against each level's floor), so one table of the progression's
// (deficit, level) states serves every high: the chain is solved from the
// highest high down, each high reusing the answers of the higher ones.
//
// Accuracy: every answer is a sum of products of the chain's probabilities
// in double precision, so it carries rounding error only (reported by
// `probability_sum_error`), many orders of magnitude below the sampling
// error of any simulation.
#pragma once

#include <morandel/simulation/cents_plan.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace morandel {

struct ExactOddsLimits {
    // States of the chain that play a spin: the time of the solve grows
    // with them.
    std::int64_t max_states = 4'000'000'000;
    // What the solver may hold at once.
    std::size_t max_memory_bytes = std::size_t{1} << 31;
};

struct ChainSize {
    std::int64_t high_step = 0;           // cents between two highs of the chain
    std::int64_t highs = 0;               // highs below the goal line, from the start up
    std::int64_t progression_states = 0;  // (deficit, level) states at the top high
    std::int64_t states = 0;              // (high, deficit, level) states that play a spin
    std::size_t memory_bytes = 0;         // the solver's peak holding
};

struct ExactOdds {
    double goal_probability = 0;  // the session ends with the goal reached
    double stop_probability = 0;  // it ends because the next stake no longer fits
    double expected_spins = 0;
    double expected_final_cents = 0;  // the expected balance at the end, in cents
    // |goal + stop - 1|: the rounding error that the solve accumulated.
    double probability_sum_error() const;
};

struct ExactSolution {
    ChainSize size;
    std::optional<ExactOdds> odds;  // nothing when the chain exceeds a limit
    std::string refusal;            // then: which limit, and by how much
};

ExactSolution solve_exact_odds(const CentsPlan& plan, const ExactOddsLimits& limits = {});

}  // namespace morandel
