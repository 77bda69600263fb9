// Sizing the chain from the amounts alone, before anything large is held:
// a few loops over its levels, for the build's progress report and for a
// chain whose exploring alone is beyond the memory bound.
#pragma once

#include "chain_budget.hpp"

namespace morandel::odds {

// The highs, the progression's states (at most one per level and step of
// the deficit up to the level's bound), the states that play a spin over
// all highs, and the solver's peak holding on one lane. Upper bounds of
// what a build holds: every step of the deficit up to a level's bound
// counted, of which a build reaches about half (the exact count needs the
// exploration itself, explore_chain).
ChainSize predict_chain(const CentsPlan& plan, TableLimit table_limit, bool session_figures);

}  // namespace morandel::odds
