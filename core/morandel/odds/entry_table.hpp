// The answers that the exits of a progression take, one entry each, as seen
// from the first high: an exit from the high `h` steps above it takes the
// entry `h` further on. In order: the highs from the start up, whose
// answers the solve fills in from the top down; the goal entries, as many
// as a gain can pass the top high by; and two ladders of stops by the final
// balance, one for a stake beyond the loss floor and one for a stake beyond
// the table limit, from the deepest stop below the first high to the top
// high.
#pragma once

#include "expectations.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morandel::odds {

// Entries in a row whose answers are equal.
struct EqualEntries {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    Expectations answers;
};

class EntryTable {
public:
    EntryTable() = default;
    // The layout alone; `fill` makes the entries.
    EntryTable(std::int64_t highs, std::int64_t farthest_gain_steps,
               std::int64_t deepest_stop_steps);

    std::size_t size() const { return static_cast<std::size_t>(limit_ladder_ + ladder_length()); }
    std::int64_t highs() const { return highs_; }

    // A gain of `steps` spacings of highs over the first high: a high, or
    // the goal.
    static std::int64_t gain_entry(std::int64_t steps) { return steps; }
    // A stop `deficit_steps` spacings below the first high.
    std::int64_t stop_entry(bool over_table_limit, std::int64_t deficit_steps) const {
        return (over_table_limit ? limit_ladder_ : floor_ladder_) + deepest_stop_ - deficit_steps;
    }

    // The highs unsolved, the goal entries won, and each stop as
    // `stop_answers(balance_steps, over_table_limit)` names it (its final
    // balance `balance_steps` spacings above the start).
    template <class StopAnswers>
    void fill(const StopAnswers& stop_answers);

    Expectations& operator[](std::int64_t entry) {
        return entries_[static_cast<std::size_t>(entry)];
    }
    const Expectations& operator[](std::int64_t entry) const {
        return entries_[static_cast<std::size_t>(entry)];
    }
    const Expectations* data() const { return entries_.data(); }

    // The entries beyond the highs, in runs of equal answers.
    std::vector<EqualEntries> equal_runs() const;

private:
    std::int64_t ladder_length() const { return deepest_stop_ + highs_; }

    std::int64_t highs_ = 0;
    std::int64_t deepest_stop_ = 0;  // steps of the deepest stop below the first high
    std::int64_t floor_ladder_ = 0;
    std::int64_t limit_ladder_ = 0;
    std::vector<Expectations> entries_;
};

template <class StopAnswers>
void EntryTable::fill(const StopAnswers& stop_answers) {
    entries_.assign(static_cast<std::size_t>(highs_), {});
    entries_.resize(static_cast<std::size_t>(floor_ladder_), ended(Outcome::won));
    entries_.resize(size());
    for (std::int64_t steps = 0; steps < ladder_length(); ++steps) {
        const std::int64_t balance_steps = steps - deepest_stop_;
        (*this)[floor_ladder_ + steps] = stop_answers(balance_steps, false);
        (*this)[limit_ladder_ + steps] = stop_answers(balance_steps, true);
    }
}

}  // namespace morandel::odds
