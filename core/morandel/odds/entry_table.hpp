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
#include "solve_stop.hpp"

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
    // balance `balance_steps` spacings above the start); false, unfilled,
    // once `stop` is requested.
    template <class StopAnswers>
    bool fill(const StopAnswers& stop_answers, const SolveStop& stop);

    Expectations& operator[](std::int64_t entry) {
        return entries_[static_cast<std::size_t>(entry)];
    }
    const Expectations& operator[](std::int64_t entry) const {
        return entries_[static_cast<std::size_t>(entry)];
    }
    const Expectations* data() const { return entries_.data(); }

    // The entries beyond the highs, in runs of equal answers; cut short
    // once `stop` is requested.
    std::vector<EqualEntries> equal_runs(const SolveStop& stop) const;

private:
    std::int64_t ladder_length() const { return deepest_stop_ + highs_; }

    std::int64_t highs_ = 0;
    std::int64_t deepest_stop_ = 0;  // steps of the deepest stop below the first high
    std::int64_t floor_ladder_ = 0;
    std::int64_t limit_ladder_ = 0;
    std::vector<Expectations> entries_;
};

template <class StopAnswers>
bool EntryTable::fill(const StopAnswers& stop_answers, const SolveStop& stop) {
    entries_.clear();
    entries_.reserve(size());
    const auto append = [&](std::int64_t count, const auto& answers_at) {
        for (std::int64_t step = 0; step < count; ++step) {
            if (stop.requested_at(static_cast<std::size_t>(step))) {
                return false;
            }
            entries_.push_back(answers_at(step));
        }
        return true;
    };
    const auto stops = [&](bool over_table_limit) {
        return [&, over_table_limit](std::int64_t steps) {
            return stop_answers(steps - deepest_stop_, over_table_limit);
        };
    };
    return append(highs_, [](std::int64_t) { return Expectations{}; }) &&
           append(floor_ladder_ - highs_, [](std::int64_t) { return ended(Outcome::won); }) &&
           append(ladder_length(), stops(false)) && append(ladder_length(), stops(true));
}

}  // namespace morandel::odds
