// The answers that the exits of a progression take, one entry each, as seen
// from the first high: an exit from the high `h` steps above it takes the
// entry `h` further on. In order: the highs from the start up, whose
// answers the solve fills in from the top down; the goal entries, as many
// as a gain can pass the top high by; and two ladders of stops by the final
// balance, one for a stake beyond the loss floor and one for a stake beyond
// the table limit, from the deepest stop below the first high to the top
// high. An entry beyond the highs ends the session: it holds only how.
#pragma once

#include "expectations.hpp"
#include "slots.hpp"
#include "solve_stop.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

MORANDEL_SLOTS_BY_VALUE_BEGIN

namespace morandel::odds {

// Entries in a row beyond the highs that end the session alike.
struct EqualEntries {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    Outcome outcome = Outcome::won;
};

class EntryTable {
public:
    EntryTable() = default;
    // The layout alone; `fill` makes the entries.
    EntryTable(std::int64_t highs, std::int64_t farthest_gain_steps,
               std::int64_t deepest_stop_steps);

    std::size_t size() const { return static_cast<std::size_t>(limit_ladder_ + ladder_length()); }
    std::int64_t highs() const { return highs_; }
    // The entries of the highs and of the goal, before the ladders.
    std::int64_t gains_end() const { return floor_ladder_; }

    // A gain of `steps` spacings of highs over the first high: a high, or
    // the goal.
    static std::int64_t gain_entry(std::int64_t steps) { return steps; }
    // A stop `deficit_steps` spacings below the first high.
    std::int64_t stop_entry(bool over_table_limit, std::int64_t deficit_steps) const {
        return (over_table_limit ? limit_ladder_ : floor_ladder_) + deepest_stop_ - deficit_steps;
    }
    // The spacings by which an exit to an entry beyond the highs moves the
    // balance, as seen from the first high: the gain, or less the deficit.
    std::int64_t jump_steps(std::int64_t entry) const {
        const std::int64_t ladder = entry >= limit_ladder_   ? limit_ladder_
                                    : entry >= floor_ladder_ ? floor_ladder_
                                                             : 0;
        return entry - ladder - (ladder > 0 ? deepest_stop_ : 0);
    }

    // The highs unsolved, the goal entries won, and each stop as
    // `stop_outcome(balance_steps, over_table_limit)` names it (its final
    // balance `balance_steps` spacings above the start); false, unfilled,
    // once `stop` is requested.
    // The highs keep what `kept` says.
    template <class StopOutcome>
    bool fill(const StopOutcome& stop_outcome, Answers kept, const SolveStop& stop);

    // The answers at the start of a high's progression, as the table was
    // filled to keep them.
    template <Answers kept>
    KeptAnswers<kept> high_answers(std::int64_t high) const {
        KeptAnswers<kept> answers;
        const double* field = columns_.data() + high;
        answers.each([&](double& value) {
            value = *field;
            field += column_length_;
        });
        return answers;
    }
    template <Answers kept>
    void set_high_answers(std::int64_t high, KeptAnswers<kept> answers) {
        double* field = columns_.data() + high;
        answers.each([&](const double& value) {
            *field = value;
            field += column_length_;
        });
    }
    // The answers of the highs from `first` on in slots, slot k those of
    // `first` + k: beyond the highs, those of the goal.
    template <Answers kept, class Slots>
    KeptSums<kept, Slots> slots_of_highs(std::int64_t first) const {
        KeptSums<kept, Slots> answers;
        const double* field = columns_.data() + first;
        answers.each([&](Slots& value) {
            value = slots_from<Slots>(field);
            field += column_length_;
        });
        return answers;
    }
    // The first high's answers, the session's figures zero when not kept.
    Expectations start_answers() const;
    // How an entry beyond the highs ends the session.
    Outcome ending(std::int64_t entry) const {
        return endings_[static_cast<std::size_t>(entry - highs_)];
    }
    // The same for the entries from `first` on, one a slot (as
    // slots_of_highs).
    template <std::size_t slots>
    std::array<Outcome, slots> slots_ending(std::int64_t first) const {
        std::array<Outcome, slots> endings{};
        std::copy_n(endings_.begin() + (first - highs_), slots, endings.begin());
        return endings;
    }

    // The entries beyond the highs, in runs that end alike; cut short once
    // `stop` is requested.
    std::vector<EqualEntries> equal_runs(const SolveStop& stop) const;

private:
    std::int64_t ladder_length() const { return deepest_stop_ + highs_; }

    std::int64_t highs_ = 0;
    std::int64_t deepest_stop_ = 0;  // steps of the deepest stop below the first high
    std::int64_t floor_ladder_ = 0;
    std::int64_t limit_ladder_ = 0;
    Answers kept_ = Answers::odds;
    // A column of each kept field by high, from the goal's answers on for
    // the slots that look past the top high.
    std::vector<double> columns_;
    std::size_t column_length_ = 0;
    std::vector<Outcome> endings_;  // from the first entry beyond the highs, the same
};

template <class StopOutcome>
bool EntryTable::fill(const StopOutcome& stop_outcome, Answers kept, const SolveStop& stop) {
    kept_ = kept;
    columns_.clear();
    endings_.clear();
    const auto highs = static_cast<std::size_t>(highs_);
    const std::size_t beyond = most_slots - 1;
    const int fields = kept_fields(kept);
    column_length_ = highs + beyond;
    if (!assign_unless_stopped(columns_, static_cast<std::size_t>(fields) * column_length_, 0.0,
                               stop)) {
        return false;
    }
    std::fill_n(columns_.begin() + static_cast<std::ptrdiff_t>(highs), beyond, 1.0);  // won
    endings_.reserve(size() - highs + beyond);
    const auto append = [&](std::int64_t count, const auto& outcome_at) {
        for (std::int64_t step = 0; step < count; ++step) {
            if (stop.requested_at(static_cast<std::size_t>(step))) {
                return false;
            }
            endings_.push_back(outcome_at(step));
        }
        return true;
    };
    const auto stops = [&](bool over_table_limit) {
        return [&, over_table_limit](std::int64_t steps) {
            return stop_outcome(steps - deepest_stop_, over_table_limit);
        };
    };
    return append(floor_ladder_ - highs_, [](std::int64_t) { return Outcome::won; }) &&
           append(ladder_length(), stops(false)) && append(ladder_length(), stops(true)) &&
           append(static_cast<std::int64_t>(beyond), [&](std::int64_t) { return endings_.back(); });
}

}  // namespace morandel::odds

MORANDEL_SLOTS_BY_VALUE_END
