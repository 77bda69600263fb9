// Sizing the chain from the amounts alone, before anything large is held:
// a few loops over its levels, so that a chain beyond the memory bound is
// refused in milliseconds, with its real size.
#pragma once

#include "chain_budget.hpp"

namespace morandel::odds {

// The highs, the progression's states (at most one per level and step of
// the deficit up to the level's bound), the states that play a spin over
// all highs, and the solver's peak holding on one lane plus what each
// further lane adds. Upper bounds of what a build holds: every step of the
// deficit up to a level's bound counted, of which a build reaches about
// half (the exact count would need the exploration itself).
struct PredictedChain {
    ChainSize size;
    std::size_t lane_bytes = 0;
};
PredictedChain predict_chain(const CentsPlan& plan, TableLimit table_limit, bool session_figures);

}  // namespace morandel::odds
