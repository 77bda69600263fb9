// The session's figures of a chain whose every high plays all its levels
// alike (plays_every_level_alike), as at a table limit: every high's
// progression is then the same, shifted, so that the figures from the
// start are sums over the highs of how often the session starts a
// progression there times what that progression's ends bring, each end's
// final balance taken from the session's start. How often is summed from
// the first high up, a group of highs at a time on every lane, as the
// answers are summed from the top down: one sum a high, where keeping the
// figures at every high takes five and three more for the jumps. The odds
// are those of the highs alone.
#pragma once

#include "chain.hpp"
#include "shared_lanes.hpp"

namespace morandel::odds {

// The fields of `start` (the first high's answers, its odds solved) beyond
// the odds; false, unfinished, once `stop` is requested. On `lanes`
// threads of its own, or on `together`'s lanes from its lane `lane`.
bool sum_shared_figures(const Chain& chain, Expectations& start, SharedLanes* together, int lane,
                        int lanes, const SolveStop& stop);

}  // namespace morandel::odds
