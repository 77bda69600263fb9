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
#include "solve_stop.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

    // A gain of `steps` spacings of highs over the first high: a high, or
    // the goal.
    static std::int64_t gain_entry(std::int64_t steps) { return steps; }
    // A stop `deficit_steps` spacings below the first high.
    std::int64_t stop_entry(bool over_table_limit, std::int64_t deficit_steps) const {
        return (over_table_limit ? limit_ladder_ : floor_ladder_) + deepest_stop_ - deficit_steps;
    }

    // The highs unsolved, the goal entries won, and each stop as
    // `stop_outcome(balance_steps, over_table_limit)` names it (its final
    // balance `balance_steps` spacings above the start); false, unfilled,
    // once `stop` is requested.
    // The highs keep what `kept` says.
    template <class StopOutcome>
    bool fill(const StopOutcome& stop_outcome, Answers kept, const SolveStop& stop);

    // The answers at the start of each high's progression, as the table
    // was filled to keep them.
    template <Answers kept>
    KeptAnswers<kept>* highs_answers() {
        if constexpr (kept == Answers::odds) {
            return highs_odds_.data();
        } else {
            return highs_answers_.data();
        }
    }
    template <Answers kept>
    const KeptAnswers<kept>* highs_answers() const {
        if constexpr (kept == Answers::odds) {
            return highs_odds_.data();
        } else {
            return highs_answers_.data();
        }
    }
    // The first high's answers, the session's figures zero when not kept.
    Expectations start_answers() const;
    // How an entry beyond the highs ends the session.
    Outcome ending(std::int64_t entry) const {
        return endings_[static_cast<std::size_t>(entry - highs_)];
    }

    // The answers at any entry as kept: a high's, or those of how the
    // entry ends. Chosen by a select, not a branch: the solve's inner loop
    // ends sessions at every other move, which no branch predicts.
    template <Answers kept>
    const KeptAnswers<kept>& answers_at(std::int64_t entry) const {
        const bool at_high = entry < highs_;
        const KeptAnswers<kept>* const high = highs_answers<kept>() + (at_high ? entry : 0);
        const auto ending = static_cast<std::size_t>(
            endings_[static_cast<std::size_t>(at_high ? 0 : entry - highs_)]);
        return *(at_high ? high : &ended_as<kept>()[ending]);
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
    std::vector<Expectations> highs_answers_;  // with the session's figures
    std::vector<OddsAnswers> highs_odds_;      // else
    std::vector<Outcome> endings_;             // from the first entry beyond the highs
    template <Answers kept>
    static const std::array<KeptAnswers<kept>, 4>& ended_as() {
        if constexpr (kept == Answers::odds) {
            return ended_odds;
        } else {
            return ended_answers;
        }
    }
    // ended(outcome) by Outcome, and its odds.
    static inline const std::array<Expectations, 4> ended_answers = {
        ended(Outcome::won), ended(Outcome::lost), ended(Outcome::table_limit),
        ended(Outcome::tied)};
    static inline const std::array<OddsAnswers, 4> ended_odds = {
        kept_part<Answers::odds>(ended(Outcome::won)),
        kept_part<Answers::odds>(ended(Outcome::lost)),
        kept_part<Answers::odds>(ended(Outcome::table_limit)),
        kept_part<Answers::odds>(ended(Outcome::tied))};
};

template <class StopOutcome>
bool EntryTable::fill(const StopOutcome& stop_outcome, Answers kept, const SolveStop& stop) {
    highs_answers_.clear();
    highs_odds_.clear();
    endings_.clear();
    const auto highs = static_cast<std::size_t>(highs_);
    if (!(kept == Answers::session
              ? assign_unless_stopped(highs_answers_, highs, Expectations{}, stop)
              : assign_unless_stopped(highs_odds_, highs, OddsAnswers{}, stop))) {
        return false;
    }
    endings_.reserve(size() - static_cast<std::size_t>(highs_));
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
           append(ladder_length(), stops(false)) && append(ladder_length(), stops(true));
}

}  // namespace morandel::odds
