// The parallel schedule of the solve: the highs from the top down in
// groups, the highs of a group at once on all lanes, then the group
// settled in order on the calling thread before the next.
#pragma once

#include <cstdint>
#include <functional>

namespace morandel::odds {

// Highs solved together: each is solved with the answers of the highs
// above its group, and the group's own answers follow from the top down.
// A fixed number, so that the answers do not depend on the lanes.
inline constexpr std::int64_t highs_per_group = 120;

// Solves the highs from `group_top - place` down of the group topped by
// `group_top` (as many as solve_in_groups says: fewer at the group's end)
// on lane `lane` (0 is the calling thread).
using SolveInGroup = std::function<void(int lane, std::int64_t place, std::int64_t group_top)>;
// After a group of `group_size` highs, on the calling thread: false stops
// the schedule.
using SettleGroup = std::function<bool(std::int64_t group_top, std::int64_t group_size)>;

// The highs below `highs` in groups of `group_highs` (the last one fewer)
// on `lanes` threads, `at_once` of a group's highs a call of `solve` (its
// places are multiples of it); false when `settle` stopped it. An exception on any lane or in `settle` ends the
// schedule with it: the other lanes take no further high, every helper
// thread joins, and the first exception is rethrown.
bool solve_in_groups(std::int64_t highs, int lanes, std::int64_t at_once, const SolveInGroup& solve,
                     const SettleGroup& settle, std::int64_t group_highs = highs_per_group);

}  // namespace morandel::odds
