/*
 * Lays out the table's entry indices, reads back the first high's answers and groups the entries
 * beyond the highs into runs.
 */
#include "entry_table.hpp"

namespace morandel::odds {

// With 3 highs, a farthest gain of 2 and a deepest stop of 4, the ladders begin at 6 and 13 and
// size() is 20. ladder_length() reads highs_ and deepest_stop_, so both must stay declared before
// limit_ladder_.
EntryTable::EntryTable(std::int64_t highs, std::int64_t farthest_gain_steps,
                       std::int64_t deepest_stop_steps)
    : highs_(highs),
      deepest_stop_(deepest_stop_steps),
      floor_ladder_(highs + farthest_gain_steps + 1),
      limit_ladder_(floor_ladder_ + ladder_length()) {}

Expectations EntryTable::start_answers() const {
    if (kept_ == Answers::session) {
        return high_answers<Answers::session>(0);
    }
    Expectations start;
    start.add<Answers::odds>(1.0, high_answers<Answers::odds>(0));
    return start;
}

std::vector<EqualEntries> EntryTable::equal_runs(const SolveStop& stop) const {
    std::vector<EqualEntries> runs;
    const auto count = static_cast<std::int64_t>(size());
    for (std::int64_t begin = highs_; begin < count && !stop.requested();) {
        std::int64_t end = begin + 1;
        const Outcome outcome = ending(begin);
        while (end < count && ending(end) == outcome &&
               !stop.requested_at(static_cast<std::size_t>(end))) {
            ++end;
        }
        // `end` is exclusive, and a run may cross from one ladder into the next where the outcomes
        // match.
        runs.push_back({begin, end, outcome});
        begin = end;
    }
    return runs;
}

}  // namespace morandel::odds
