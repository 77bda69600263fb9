// What the parts of the solver hold, from their counts: the explored chain
// is sized by these from its exact counts (explore_chain, held to what the
// solver allocates by tests/cpp/solver_memory_test.cpp), and a chain too
// large to explore from the counts' upper bounds (chain_sizing.cpp).
#pragma once

#include "compiled_moves.hpp"
#include "group_schedule.hpp"
#include "level_pass.hpp"
#include "shared_levels.hpp"
#include "slots.hpp"

#include <cstddef>
#include <cstdint>

namespace morandel::odds {

// Ordering: the slot table and the states with their moves, the most that
// building the progression holds (exploring keeps a fifth of a state each).
inline std::size_t ordering_bytes(std::size_t slots, std::size_t states) {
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
// `block_highs`, per level each high's bound and one for all, and its
// thread's handle.
inline std::size_t lane_bytes(std::size_t states, std::size_t levels, int block_highs) {
    const auto highs = static_cast<std::size_t>(block_highs);
    return highs * (states * sizeof(double) + (levels + 1) * sizeof(std::size_t)) +
           (levels + 1) * sizeof(std::size_t) + 256;
}

// The levels that highs play alike, `levels` of them: each one's chance
// of every entry, its running sums at every sums_stride-th entry (two with
// the session's figures) and its chances of entering the next level (at
// most a chance per state over all of them).
inline std::size_t shared_levels_bytes(std::size_t levels, std::size_t entries, std::size_t states,
                                       bool session_figures) {
    const std::size_t sums = session_figures ? 2 : 1;
    return levels * (entries + sums * (entries / sums_stride + 1)) * sizeof(double) +
           states * sizeof(double);
}

// While the shared levels are found, before any lane's workspace is held: a
// chance per state and one per entry.
inline std::size_t finding_shared_bytes(std::size_t entries, std::size_t states) {
    return (states + entries) * sizeof(double);
}

// The chain's small parts beside its large vectors (per level: its bounds and
// slot table's header; the shared levels' headers; the lanes' handles): a
// KiB or less on every chain measured, so that a chain of a few states is
// not sized below what it holds.
inline constexpr std::size_t small_parts_bytes = 2048;

// The session's figures where every high plays its levels alike
// (shared_figures.hpp): how often at each high (and a few beyond), a
// group's sums from below it, and a running sum of the squared jumps to
// the highs reached. Its groups are larger than the answers' (fewer waits
// between them): its sums do not depend on the threads either.
inline constexpr std::size_t starts_per_group = 480;
inline std::size_t shared_figures_bytes(std::size_t highs, std::size_t highs_reached) {
    return (highs + most_slots + starts_per_group + highs_reached + 1) * sizeof(double);
}

// What the chain holds from its compilation on: the compiled chain, its
// shared levels and the small parts, then while the shared levels are found
// their workspace, and while the highs are solved a group's outcomes and
// each lane's workspace, and after them the session's figures where they
// are summed apart.
struct SolvingCounts {
    std::size_t states = 0;  // of the progression
    std::size_t highs = 0;
    std::size_t entries = 0;
    std::size_t shared_levels = 0;  // numbers of levels that some high shares
    std::size_t levels = 0;
    std::size_t passed_states = 0;  // those that a lane passes on (first_state_passed)
    Answers kept = Answers::odds;   // what each high's answers hold
    // The figures summed apart (shared_figures.hpp): at most as many highs
    // reached as entries of the highs and the goal; 0 when they are not.
    std::size_t figures_highs_reached = 0;
};
inline std::size_t solving_bytes(const SolvingCounts& counts, int lanes, int block_highs) {
    const bool session = counts.kept == Answers::session;
    const std::size_t group = counts.highs < static_cast<std::size_t>(highs_per_group)
                                  ? counts.highs
                                  : static_cast<std::size_t>(highs_per_group);
    const std::size_t finding = finding_shared_bytes(counts.entries, counts.states);
    const std::size_t figures =
        counts.figures_highs_reached > 0
            ? shared_figures_bytes(counts.highs, counts.figures_highs_reached)
            : 0;
    const std::size_t solving = group * sizeof(HighOutcome) +
                                static_cast<std::size_t>(lanes) *
                                    lane_bytes(counts.passed_states, counts.levels, block_highs) +
                                figures;
    return compiled_bytes(counts.states, counts.highs, counts.entries, session) +
           shared_levels_bytes(counts.shared_levels, counts.entries, counts.states, session) +
           small_parts_bytes + (finding > solving ? finding : solving);
}

}  // namespace morandel::odds
