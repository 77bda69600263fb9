// One level of a progression at the highs of a block (slots.hpp), the inner
// loop of the solve: the chances of the level's states passed on to the
// states, the level above and the entries, slot by slot.
#pragma once

#include "chain.hpp"
#include "group_schedule.hpp"
#include "slots.hpp"
#include "solve_stop.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

MORANDEL_SLOTS_BY_VALUE_BEGIN

namespace morandel::odds {

// One high's progression, from its start: what its ends bring (with the
// answers of the highs above its group), how often it comes back to exactly
// its high, and how often it reaches each high of its group above it, whose
// answers are not known yet.
struct HighOutcome {
    Expectations known;
    double same_high = 0;
    std::array<double, highs_per_group> group_high{};  // by how many highs above
};

// The first two of HighOutcome as a block sums them, a slot a high.
template <class Slots>
struct BlockOutcome {
    Sums<Slots> known;
    Slots same_high{};
};

// The highs of a block in cents, by slot.
template <class Slots>
using BlockHighs = std::array<std::int64_t, static_cast<std::size_t>(slot_count<Slots>)>;

// What one thread works in: the chance of reaching each state of the
// progression (the chance not yet passed on) at each high of the block,
// per level where each high's playing states end, and the end of those
// reached beyond them at any.
template <class SlotsOf>
struct Workspace {
    using Slots = SlotsOf;
    static constexpr auto slots = static_cast<std::size_t>(slot_count<Slots>);
    // The chances from this state on, a state's at the block's highs side by
    // side: a block passes no level below the shared levels of the first
    // high (first_state_passed).
    std::size_t first_state = 0;
    std::vector<double> reached;
    Slots chance(std::size_t state) const { return slots_from<Slots>(&reached[at(state)]); }
    void set_chance(std::size_t state, const Slots& chances) {
        store_slots(&reached[at(state)], chances);
    }
    double& chance_at(std::size_t state, std::size_t slot) { return reached[at(state) + slot]; }
    std::size_t at(std::size_t state) const { return (state - first_state) * slots; }

    std::vector<std::array<std::size_t, static_cast<std::size_t>(slot_count<Slots>)>> live_end;
    std::vector<std::size_t> reached_end;
};

// Slot `index` of `sums`, and `one` in every slot.
template <class Slots>
Expectations slot_of(Sums<Slots> sums, int index) {
    std::array<double, kept_fields(Answers::session)> values{};
    std::size_t field = 0;
    sums.each([&](const Slots& value) { values[field++] = slot_value(value, index); });
    Expectations one;
    field = 0;
    one.each([&](double& value) { value = values[field++]; });
    return one;
}
template <class Slots>
Sums<Slots> sums_in_every_slot(Expectations one) {
    std::array<double, kept_fields(Answers::session)> values{};
    std::size_t field = 0;
    one.each([&](const double& value) { values[field++] = value; });
    Sums<Slots> sums;
    field = 0;
    sums.each([&](Slots& value) { value = in_every_slot<Slots>(values[field++]); });
    return sums;
}

template <class Slots>
using BlockEndings = std::array<Outcome, static_cast<std::size_t>(slot_count<Slots>)>;

// The one_hot rows of each slot's outcome, slot by slot.
template <class Slots>
std::array<Slots, 4> slots_one_hot(const BlockEndings<Slots>& outcomes) {
    std::array<Slots, 4> is{};
    for (std::size_t slot = 0; slot < outcomes.size(); ++slot) {
        const auto& row = Expectations::one_hot[static_cast<std::size_t>(outcomes[slot])];
        for (std::size_t end = 0; end < row.size(); ++end) {
            set_slot(is[end], static_cast<int>(slot), row[end]);
        }
    }
    return is;
}

// The sessions of the slots ended by `outcomes`, `share` of each with
// `jump_sum` (Sums::end_moved); one row for all when they agree.
template <Answers kept, class Slots>
void end_in_slots(Sums<Slots>& known, const BlockEndings<Slots>& outcomes, Slots share,
                  Slots jump_sum) {
    if (std::all_of(outcomes.begin(), outcomes.end(),
                    [&](Outcome outcome) { return outcome == outcomes[0]; })) {
        known.template end_moved<kept>(outcomes[0], share, jump_sum);
    } else {
        known.template end_as<kept>(slots_one_hot<Slots>(outcomes), share, jump_sum);
    }
}

// The states from `from` to `reached_end` of a level that a slot does not
// play at its high (from its live end on: the others of its slot are
// passed on already) stop the session there: the next stake no longer
// fits above the loss floor.
template <Answers kept, class Slots>
void stop_too_deep(const Chain& chain, Workspace<Slots>& work, Sums<Slots>& known,
                   std::size_t from, std::size_t reached_end, const BlockHighs<Slots>& highs) {
    for (std::size_t index = from; index < reached_end; ++index) {
        const Slots reached = work.chance(index);
        if (!any_slot_nonzero(reached)) {
            continue;
        }
        work.set_chance(index, Slots{});
        const std::int64_t deficit = chain.progression.states[index].deficit;
        BlockEndings<Slots> outcomes{};
        for (std::size_t slot = 0; slot < outcomes.size(); ++slot) {
            const bool at_start = highs[slot] - deficit == chain.plan.initial_balance;
            outcomes[slot] = outcome_of(SessionEnd{false, true, at_start}, [] { return false; });
        }
        known.template stop_below<kept>(slots_one_hot<Slots>(outcomes), reached,
                                        static_cast<double>(deficit));
    }
}

// The chances of a level's states at the block's highs passed on, in the
// order of the moves (wins lower the deficit): to the states, into
// `outcome`, and to the entries by `to_entry(entry as seen from the first
// high, chances, the move's jump in cents, outcome's sums)`, the jump and
// its square counted here (with the session's figures when `kept` says
// so); then the states too deep for a high stop. Left unfinished once
// `stop` is requested (the solve then ends): a high at the top of a large
// chain takes tens of milliseconds.
template <Answers kept, class Slots, class ToEntry>
void pass_level(const Chain& chain, Workspace<Slots>& work, BlockOutcome<Slots>& outcome, int level,
                const BlockHighs<Slots>& highs, const ToEntry& to_entry, const SolveStop& stop) {
    // A level whose wins can deepen the deficit has cycles: it is passed
    // over again until what is left in it is negligible at every high
    // (every pass leaves at most 20/37 of it, the chance of not leaving the
    // level on a losing number).
    constexpr double negligible = 1e-18;
    constexpr int most_passes = 10000;
    const Progression& progression = chain.progression;
    const int levels = progression.levels.count;
    const std::int64_t first_entry = chain.moves.first_entry;
    const auto high_step = static_cast<double>(chain.size.high_step);
    const std::size_t begin = progression.level_begin[level];
    const auto& live_end = work.live_end[static_cast<std::size_t>(level)];
    // Below this every slot plays the state, from it to the last one some.
    const std::size_t all_live_end = *std::min_element(live_end.begin(), live_end.end());
    const std::size_t any_live_end = *std::max_element(live_end.begin(), live_end.end());
    // Sums kept apart from `outcome` so that they stay in registers.
    Sums<Slots> known = outcome.known;
    Slots same_high = outcome.same_high;
    // The session's figures: the spins at the level (each stakes the
    // level's stake) and the squares of the exits' jumps, on their own.
    Slots spins_at_level{};
    Slots jump_squares{};
    std::size_t reached_end = work.reached_end[level];
    std::size_t next_reached_end = level + 1 < levels ? work.reached_end[level + 1] : 0;
    SlotFlags<Slots> passing{};
    passing.fill(true);
    for (int passes = 0;; ++passes) {
        // A state has all its chance when the deeper ones have passed theirs on.
        for (std::size_t index = any_live_end; index-- > begin;) {
            if (stop.requested_at(index)) {
                return;
            }
            Slots reached = work.chance(index);
            if (index >= all_live_end) {
                // A slot whose high does not play the state keeps its chance
                // for stop_too_deep.
                SlotFlags<Slots> live{};
                SlotFlags<Slots> kept_back{};
                for (std::size_t slot = 0; slot < live.size(); ++slot) {
                    live[slot] = index < live_end[slot];
                    kept_back[slot] = !live[slot];
                }
                reached = slots_where(live, reached);
                if (!any_slot_nonzero(reached)) {
                    continue;
                }
                work.set_chance(index, slots_where(kept_back, work.chance(index)));
            } else {
                if (!any_slot_nonzero(reached)) {
                    continue;
                }
                work.set_chance(index, Slots{});
            }
            const CompiledState& state = chain.moves.states[index];
            const MoveShares& shares = chain.moves.shares[state.shares];
            known.spins += reached * shares.spin;
            if constexpr (kept == Answers::session) {
                spins_at_level += reached * shares.spin;
            }
            same_high += reached * shares.same_high;
            for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
                const double weight = shares.weight[kind];
                if (weight == 0) {
                    continue;
                }
                const Slots share = reached * weight;
                const std::int64_t target = state.target[kind];
                if (target >= first_entry) {
                    const auto gain_steps = static_cast<double>(state.gain_steps[kind]);
                    known.gain += share * gain_steps * high_step;
                    const double jump = gain_steps * high_step;
                    if constexpr (kept == Answers::session) {
                        jump_squares += share * jump * jump;
                    }
                    to_entry(target - first_entry, share, jump, known);
                    continue;
                }
                const auto to_state = static_cast<std::size_t>(target);
                work.set_chance(to_state, work.chance(to_state) + share);
                // Only a losing number leads to the next level.
                const std::size_t reached_to = to_state + 1;
                if (kind + 1 == wheel_hits.size()) {
                    next_reached_end = std::max(next_reached_end, reached_to);
                } else {
                    reached_end = std::max(reached_end, reached_to);
                }
            }
        }
        if (!progression.cyclic[level]) {
            break;
        }
        // What is left at each high, summed in the order of the states.
        Slots left{};
        for (std::size_t index = begin; index < all_live_end; ++index) {
            left += work.chance(index);
        }
        bool passing_on = false;
        for (std::size_t slot = 0; slot < passing.size(); ++slot) {
            double left_at = slot_value(left, static_cast<int>(slot));
            for (std::size_t index = all_live_end; index < live_end[slot]; ++index) {
                left_at += work.chance_at(index, slot);
            }
            if (!passing[slot]) {
                continue;
            }
            if (left_at <= negligible || passes == most_passes) {
                passing[slot] = false;
                for (std::size_t index = begin; index < live_end[slot]; ++index) {
                    work.chance_at(index, slot) = 0;
                }
            }
            passing_on = passing_on || passing[slot];
        }
        if (!passing_on) {
            break;
        }
    }
    if (level + 1 < levels) {
        work.reached_end[level + 1] = next_reached_end;
    }
    if constexpr (kept == Answers::session) {
        known.gain_square += jump_squares;
        known.wagered += spins_at_level * static_cast<double>(stake_cents(chain.plan, level));
    }
    outcome.known = known;
    outcome.same_high = same_high;
    stop_too_deep<kept>(chain, work, outcome.known, all_live_end, reached_end, highs);
}

}  // namespace morandel::odds

MORANDEL_SLOTS_BY_VALUE_END
