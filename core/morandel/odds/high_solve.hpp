// Solving one high: its progression followed forward from its start, and
// the start's answers once those of the highs above it are known.
#pragma once

#include "level_pass.hpp"

#include <cstdint>

namespace morandel::odds {

// The progression of the high `high_index` from its start, in the group
// topped by `group_top`: the shared levels it plays in full, then level by
// level. Reads the answers of the highs above the group only. Left
// unfinished once `stop` is requested.
void solve_high(const Chain& chain, Workspace& work, HighOutcome& outcome,
                std::int64_t high_index, std::int64_t group_top, const SolveStop& stop);

// The start's answers at a high of the group, from those above it.
void settle_high(Chain& chain, const HighOutcome& outcome, std::int64_t high_index,
                 std::int64_t group_top);

}  // namespace morandel::odds
