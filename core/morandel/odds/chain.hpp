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
    Answers kept = Answers::odds;
    Progression progression;
    CompiledMoves moves;
    EntryTable entries;
    SharedPlay shared;
};

// The progression explored and the chain sized from it exactly: its
// states over all highs, its lanes (`lanes` asked for, as
// ChainBudget::lanes gives them) and the solver's peak holding on them;
// nothing when it passes a limit of the budget (which then says which).
std::optional<Progression> explore_chain(const CentsPlan& plan, TableLimit table_limit,
                                         ChainBudget& budget, int lanes);

// Explored, compiled and its shared levels found; nothing when it passes a
// limit of the budget (which then says which).
std::optional<Chain> build_chain(const CentsPlan& plan, TableLimit table_limit, ChainBudget& budget,
                                 int lanes);

// The odds from the start; nothing once a stop is requested (by the
// caller, or by `progress`, which then requests it). The highs of a group
// are solved on the chain's lanes.
std::optional<ExactOdds> solve_chain(Chain& chain, const SolveProgress& progress, SolveStop& stop);

}  // namespace morandel::odds
