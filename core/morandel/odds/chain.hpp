// The chain as the solve reads it: built in its parts by `build_chain`,
// solved by `solve_chain` in groups of highs on all lanes.
#pragma once

#include "compiled_moves.hpp"
#include "shared_levels.hpp"

#include <optional>

namespace morandel::odds {

struct Chain {
    // The parts filled in place by `build_chain`.
    Chain(const CentsPlan& chain_plan, ChainSize& chain_size)
        : plan(chain_plan), size(chain_size) {}

    const CentsPlan& plan;
    ChainSize& size;
    // The session's figures are asked for: kept by every high (`kept`), or
    // summed from the highs' starts where every high plays its levels
    // alike (shared_figures.hpp).
    bool figures = false;
    Answers kept = Answers::odds;
    Progression progression;
    CompiledMoves moves;
    EntryTable entries;
    SharedPlay shared;
};

// Sized, explored, compiled and its shared levels found; nothing when it
// passes a limit of the budget (which then says which).
std::optional<Chain> build_chain(const CentsPlan& plan, TableLimit table_limit,
                                 ChainBudget& budget);

// The odds from the start; nothing once a stop is requested (by the
// caller, or by `progress`, which then requests it). The highs of a group
// are solved on `lanes` threads (0: as many as the machine has, for a
// large chain; fewer when the memory would pass the budget's limit).
std::optional<ExactOdds> solve_chain(Chain& chain, ChainBudget& budget,
                                     const SolveProgress& progress, SolveStop& stop, int lanes);

}  // namespace morandel::odds
