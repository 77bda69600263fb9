// Solving the highs of a group a block at a time (slots.hpp): their
// progressions followed forward from their starts, and each start's
// answers once those of the highs above it are known.
#pragma once

#include "level_pass.hpp"
#include "shared_lanes.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace morandel::odds {

// The first state that a block passes a level from: every state before it
// is of the levels that the first high plays alike (shared_levels.hpp).
std::size_t first_state_passed(const Chain& chain);

// The highs in a block for `requested` as ExactOddsLimits::block_highs has
// it: 1, 2, 4 or 8, at most the machine's most (its most for 0).
int block_highs_within(int requested);

// The workspaces of a solve's threads, each solving blocks of the same
// number of highs.
class BlockSolver {
public:
    // `block_highs` as ExactOddsLimits has it: 1, 2, 4 or 8 (at most the
    // machine's), 0 for the machine's most.
    explicit BlockSolver(int block_highs);

    int block_highs() const { return block_highs_; }
    // An empty workspace for each of `threads` threads (fit makes them fit).
    void for_threads(int threads);
    // A workspace for each of `threads` threads, fit for `chain`; false,
    // unfinished, once `stop` is requested.
    bool make_workspaces(const Chain& chain, int threads, const SolveStop& stop);
    // Thread `thread`'s workspace made fit for `chain` (it may have held
    // another's); false, unfinished, once `stop` is requested.
    bool fit(int thread, const Chain& chain, const SolveStop& stop);

    // On thread `thread`, the progressions of the group's places `place`
    // on, block_highs() of them (fewer at the chain's first high), into
    // `group` by place: the group is topped by `group_top`. Each plays the
    // shared levels it plays in full, then level by level, reading the
    // answers of the highs above the group only. Left unfinished once
    // `stop` is requested. How many of the group's highs it solved.
    std::int64_t solve(int thread, const Chain& chain, std::span<HighOutcome> group,
                       std::int64_t place, std::int64_t group_top, const SolveStop& stop);

private:
    std::int64_t solve_in(int thread, const Chain& chain, std::span<HighOutcome> group,
                          std::int64_t place, std::int64_t group_top, const SolveStop& stop);

    int block_highs_ = 1;
    // By thread: its workspace was left unfinished by a stop, its chances
    // not all 0.
    std::vector<std::uint8_t> stopped_in_;
#ifdef MORANDEL_VECTOR_SLOTS
    std::variant<std::vector<Workspace<double>>, std::vector<Workspace<Slots2>>,
                 std::vector<Workspace<Slots4>>, std::vector<Workspace<Slots8>>>
        workspaces_;
#else
    std::variant<std::vector<Workspace<double>>> workspaces_;
#endif
};

// Threads shared by several solves (side_by_side.hpp), each with its
// workspace, fitted to each chain that it works on.
struct SolvingTogether {
    explicit SolvingTogether(int lanes) : lanes(lanes), workspaces(0) {
        workspaces.for_threads(lanes);
    }
    SharedLanes lanes;
    BlockSolver workspaces;  // the machine's most highs in step
};

// The start's answers at a high of the group, from those above it.
void settle_high(Chain& chain, const HighOutcome& outcome, std::int64_t high_index,
                 std::int64_t group_top);

}  // namespace morandel::odds
