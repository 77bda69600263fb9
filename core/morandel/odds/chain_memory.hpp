// What the parts of the solver hold, from their counts: the explored chain
// is sized by these from its exact counts (explore_chain, held to what the
// solver allocates by tests/cpp/solver_memory_test.cpp), and a chain too
// large to explore from the counts' upper bounds (chain_sizing.cpp).
#pragma once

#include "compiled_moves.hpp"
#include "group_schedule.hpp"
#include "level_pass.hpp"

#include <cstddef>
#include <cstdint>

namespace morandel::odds {

// Ordering: the slot table and the states with their moves, the most that
// building the progression holds (exploring keeps a fifth of a state each).
inline std::size_t ordering_bytes(std::size_t slots, std::size_t states) {
    return slots * sizeof(std::int32_t) + states * sizeof(ProgressionState);
}

// Solving: the states in both forms and the entries, the answers of each
// high (with the session's figures or without) and how each further entry
// ends.
inline std::size_t compiled_bytes(std::size_t states, std::size_t highs, std::size_t entries,
                                  bool session_figures) {
    return states * (sizeof(ProgressionState) + sizeof(CompiledState)) +
           highs * (session_figures ? sizeof(Expectations) : sizeof(OddsAnswers)) +
           (entries - highs) * sizeof(Outcome);
}

// Each lane's workspace: a chance per state and two bounds per level, and
// its thread's handle.
inline std::size_t lane_bytes(std::size_t states, std::size_t levels) {
    return states * sizeof(double) + 2 * (levels + 1) * sizeof(std::size_t) + 256;
}

// The levels that highs play alike, `levels` of them: each one's chances of
// the highs it reaches, its running sum over every entry and its chances of
// entering the next level (at most a chance per state over all of them).
// With the session's figures, each of those per high and per entry twice
// (the chances times the jump).
inline std::size_t shared_levels_bytes(std::size_t levels, std::size_t entries, std::size_t highs,
                                       std::size_t states, bool session_figures) {
    const std::size_t sums = session_figures ? 2 : 1;
    return levels * (sums * highs * sizeof(double) +
                     (entries + 1) * (sizeof(long double) + (sums - 1) * sizeof(double))) +
           states * sizeof(double);
}

// While the shared levels are found, before any lane's workspace is held: a
// chance per state and one (two with the figures) per entry.
inline std::size_t finding_shared_bytes(std::size_t entries, std::size_t states,
                                        bool session_figures) {
    return states * sizeof(double) + (session_figures ? 2 : 1) * entries * sizeof(double);
}

// The chain's small parts beside its large vectors (per level: its bounds and
// slot table's header; the shared levels' headers; the lanes' handles): a
// KiB or less on every chain measured, so that a chain of a few states is
// not sized below what it holds.
inline constexpr std::size_t small_parts_bytes = 2048;

// What the chain holds from its compilation on: the compiled chain, its
// shared levels and the small parts, then while the shared levels are found
// their workspace, and while the highs are solved a group's outcomes and
// each lane's workspace.
struct SolvingCounts {
    std::size_t states = 0;  // of the progression
    std::size_t highs = 0;
    std::size_t entries = 0;
    std::size_t shared_levels = 0;  // numbers of levels that some high shares
    std::size_t levels = 0;
};
inline std::size_t solving_bytes(const SolvingCounts& counts, bool session_figures, int lanes) {
    const std::size_t group = counts.highs < static_cast<std::size_t>(highs_per_group)
                                  ? counts.highs
                                  : static_cast<std::size_t>(highs_per_group);
    const std::size_t finding =
        finding_shared_bytes(counts.entries, counts.states, session_figures);
    const std::size_t solving =
        group * sizeof(HighOutcome) +
        static_cast<std::size_t>(lanes) * lane_bytes(counts.states, counts.levels);
    return compiled_bytes(counts.states, counts.highs, counts.entries, session_figures) +
           shared_levels_bytes(counts.shared_levels, counts.entries, counts.highs, counts.states,
                               session_figures) +
           small_parts_bytes + (finding > solving ? finding : solving);
}

}  // namespace morandel::odds
