// What the parts of the solver hold, from their counts: the build checks
// its holding against the bound by these, and the sizing (chain_sizing.cpp)
// bounds the chain's by the same, from the counts' upper bounds.
#pragma once

#include "compiled_moves.hpp"
#include "slots.hpp"

#include <cstddef>
#include <cstdint>

namespace morandel::odds {

// Exploring: the slot table of every (level, deficit step) and the states.
inline std::size_t exploring_bytes(std::size_t slots, std::size_t states) {
    return slots * sizeof(std::int32_t) + states * sizeof(ProgressionState);
}

// Solving: the states in both forms and the entries, the answers of each
// high (a column for each field, with the session's figures or without,
// and the goal's for the slots beyond the top high) and how each further
// entry ends (and those beyond).
inline std::size_t compiled_bytes(std::size_t states, std::size_t highs, std::size_t entries,
                                  bool session_figures) {
    const auto fields =
        static_cast<std::size_t>(kept_fields(session_figures ? Answers::session : Answers::odds));
    const std::size_t beyond = most_slots - 1;
    return states * (sizeof(ProgressionState) + sizeof(CompiledState)) +
           fields * (highs + beyond) * sizeof(double) +
           (entries - highs + beyond) * sizeof(Outcome);
}

// Each lane's workspace: a chance per state and high of a block of
// `block_highs`, and per level each high's bound and one for all.
inline std::size_t lane_bytes(std::size_t states, std::size_t levels,
                              int block_highs = machine_block_highs()) {
    const auto highs = static_cast<std::size_t>(block_highs);
    return highs * (states * sizeof(double) + (levels + 1) * sizeof(std::size_t)) +
           (levels + 1) * sizeof(std::size_t);
}

// The levels that highs play alike, `levels` of them: each one's chances of
// the highs it reaches and its running sum over every entry; while they are
// found, a chance per state and one per entry. With the session's figures,
// each of those per high and per entry twice (the chances times the jump).
inline std::size_t shared_levels_bytes(std::size_t levels, std::size_t entries, std::size_t highs,
                                       std::size_t states, bool session_figures) {
    const std::size_t sums = session_figures ? 2 : 1;
    return levels * (sums * highs * sizeof(double) +
                     (entries + 1) * (sizeof(long double) + (sums - 1) * sizeof(double))) +
           states * sizeof(double) + sums * entries * sizeof(double);
}

// The session's figures where every high plays its levels alike
// (shared_figures.hpp): how often at each high (and a few beyond), a
// group's sums from below it, and a running sum of the squared jumps to
// the highs reached. Its groups are larger than the answers' (fewer waits
// between them): its sums do not depend on the threads either.
inline constexpr std::size_t starts_per_group = 480;
inline std::size_t shared_figures_bytes(std::size_t highs, std::size_t highs_reached) {
    return (highs + most_slots + starts_per_group + highs_reached + 1) * sizeof(double);
}

}  // namespace morandel::odds
