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

// The progression explored and the chain sized from it exactly: its
// states over all highs, its lanes (`lanes` asked for, as
// ChainBudget::lanes gives them), the highs each lane solves in step and
// the solver's peak holding on them; nothing when it passes a limit of the
// budget (which then says which). `entries`: the entry table's layout;
// `kept`: what each high's answers hold.
struct ExploredChain {
    Progression progression;
    EntryTable entries;
    Answers kept = Answers::odds;
};
std::optional<ExploredChain> explore_chain(const CentsPlan& plan, TableLimit table_limit,
                                           ChainBudget& budget, int lanes);

// Explored, compiled and its shared levels found; nothing when it passes a
// limit of the budget (which then says which).
std::optional<Chain> build_chain(const CentsPlan& plan, TableLimit table_limit, ChainBudget& budget,
                                 int lanes);

// The odds from the start; nothing once a stop is requested (by the
// caller, or by `progress`, which then requests it). The highs of a group
// are solved on the chain's lanes, or on the threads that `limits` shares
// with other solves.
std::optional<ExactOdds> solve_chain(Chain& chain, const ExactOddsLimits& limits,
                                     const SolveProgress& progress, SolveStop& stop);

}  // namespace morandel::odds
