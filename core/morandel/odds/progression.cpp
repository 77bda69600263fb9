/*
 * Walks a worklist of (deficit, level) states from a fresh start at the top high and records where
 * each of the four hits leads from each state. build_progression fixes the levels and the top high
 * first, because deepest_deficits reads both to bound the deficit at each level. explore sizes a
 * slot table from those bounds and fills it as it finds states; order_by_level then reads the same
 * table to renumber them, so the two must run in that order. When either gives up, the result is
 * nothing.
 */
#include "progression.hpp"

#include "chain_memory.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace morandel::odds {

namespace {

// Where hit `kind` leads from `from`; `state_at` finds or adds a state.
template <class StateAt>
Move move_of(const CentsPlan& plan, const Progression& progression,
             const std::vector<std::int64_t>& deepest, const ProgressionState& from,
             std::size_t kind, const StateAt& state_at) {
    // A win normally lowers the deficit and a losing number adds the stake: from 300, a change of
    // -500 gives -200, which is an exit to the high with a gain of 200.
    const std::int64_t after = from.deficit + deficit_change(plan, from.level, kind);
    const int level = wheel_hits[kind] == Hit::uncovered ? from.level + 1 : from.level;
    const PlayableLevels levels = progression.levels;
    // Back at the high, as settle_spin decides (balance >= high);
    // the ExactOddsAgainstSimulation tests keep the two equal.
    if (after <= 0) {
        return {Move::to_high, -after};
    }
    // A win that changes nothing would lead back to the same state, so it gets its own mark
    // instead of a target index.
    if (after == from.deficit) {
        return {Move::stay, 0};
    }
    // Only a losing number can make `level` equal to the count. This test comes before the next
    // one because there is no plan level to play at that index.
    if (level == levels.count && levels.next_refused) {
        return {Move::refused, after};
    }
    // The count is tested first, as it guards both plan.levels[level] and deepest[level]. With a
    // top high of 10200 and a floor of 9000, a deficit of 1200 still plays and 1250 stops; a lower
    // high leaves even less balance, so a stop here is a stop there too.
    if (level < levels.count && progression.top_high - after >= plan.levels[level].floor) {
        // The slot table is sized from `deepest`, so a larger deficit would index past the end of
        // its level's slots.
        if (after > deepest[level]) {
            throw std::logic_error("exact odds: a deficit beyond its level's bound");
        }
        return {state_at(after, level), 0};
    }
    return {Move::stop, after};
}

// Slot of each (level, deficit) state, dense in the deficit's steps: the
// state's index in the order found, -1 where there is none.
using StateSlots = std::vector<std::vector<std::int32_t>>;

// Finds states in the order they are first reached and leaves that order in `progression.states`,
// with `slot` mapping each (level, deficit) to its index. False means the build was stopped or
// refused, and both are then incomplete.
bool explore(const CentsPlan& plan, Progression& progression, ChainBudget& budget,
             StateSlots& slot) {
    const std::int64_t step = budget.size().high_step;
    const std::vector<std::int64_t> deepest = deepest_deficits(plan, progression);
    std::size_t slots = 0;
    for (const std::int64_t level_deepest : deepest) {
        // Deficits are indexed by deficit / step, so they must be multiples of the step: a deepest
        // deficit of 200 with step 50 needs 5 slots, for 0 to 200. A level marked -1 still gets
        // one slot when the step is above 1, as -1 / step truncates to 0; that slot just stays
        // empty.
        slots += static_cast<std::size_t>(level_deepest / step + 1);
    }
    const std::size_t index_bytes = exploring_bytes(slots, 0);
    const std::size_t high_bytes =
        static_cast<std::size_t>(budget.size().highs) * sizeof(Expectations);
    // Tested before anything large is allocated. Each of the two sizes alone can rule the chain
    // out, and the message gives the larger.
    if (index_bytes > budget.limits().max_memory_bytes ||
        high_bytes > budget.limits().max_memory_bytes) {
        return budget.refuse("solving it needs more than " +
                             std::to_string(std::max(index_bytes, high_bytes)) + " bytes");
    }
    slot.resize(deepest.size());
    for (std::size_t level = 0; level < deepest.size(); ++level) {
        if (!assign_unless_stopped(slot[level], static_cast<std::size_t>(deepest[level] / step + 1),
                                   std::int32_t{-1}, budget.stop())) {
            return false;
        }
    }
    std::vector<ProgressionState>& states = progression.states;
    states.reserve(static_cast<std::size_t>(budget.predicted().progression_states) + 1);
    const auto state_at = [&](std::int64_t deficit, int level) {
        // A reference into the slot table, so writing `found` records the new index there. The
        // table does not grow during the search, while `states` may be reallocated by the push
        // below.
        std::int32_t& found = slot[level][static_cast<std::size_t>(deficit / step)];
        if (found < 0) {
            found = static_cast<std::int32_t>(states.size());
            states.push_back({deficit, level, {}});
        }
        return found;
    };
    state_at(0, 0);
    // One step adds at most four states, one for each kind of hit, so stopping four short of the
    // largest int32 keeps every index within the slots' type.
    constexpr std::size_t most_states = std::numeric_limits<std::int32_t>::max() - 4;
    // The list doubles as the work queue: state_at appends to it while the loop runs, so the size
    // must be read anew at each step. The loop ends once no state leads to a new one.
    for (std::size_t next = 0; next < states.size(); ++next) {
        if (!budget.keep_building_at(next)) {
            return false;
        }
        // Measured by capacity rather than size, since spare room in the vector takes memory too.
        if (!budget.fits_in_memory(exploring_bytes(slots, states.capacity()))) {
            return false;
        }
        if (states.size() > most_states) {
            return budget.refuse("a progression has more than " + std::to_string(most_states) +
                                 " states");
        }
        // A copy, not a reference: move_of can append to `states` and move its storage while it
        // still reads `from`.
        const ProgressionState from = states[next];
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            // The right side of an assignment is evaluated first, so states[next] is looked up
            // only after state_at may have moved the storage.
            states[next].moves[kind] = move_of(plan, progression, deepest, from, kind, state_at);
        }
    }
    return true;
}

// The states in the order of their slots, by level and then by deficit
// (no sort: the slots are that order), every move's target renumbered.
bool order_by_level(Progression& progression, const StateSlots& slot, ChainBudget& budget) {
    std::vector<ProgressionState>& states = progression.states;
    // Maps an index in the order found to the index in the new order.
    std::vector<std::int32_t> position;
    if (!assign_unless_stopped(position, states.size(), 0, budget.stop())) {
        return false;
    }
    std::vector<ProgressionState> ordered;
    ordered.reserve(states.size());
    std::size_t looked = 0;
    for (const std::vector<std::int32_t>& level_slots : slot) {
        // Pushed for an empty level too, whose bound then equals the next one; readers detect a
        // level without states that way.
        progression.level_begin.push_back(ordered.size());
        for (const std::int32_t found : level_slots) {
            // Counts slots rather than states, so a long run of empty slots still lets the budget
            // look for a stop.
            if (!budget.keep_building_at(looked++)) {
                return false;
            }
            if (found >= 0) {
                position[static_cast<std::size_t>(found)] = static_cast<std::int32_t>(ordered.size());
                ordered.push_back(states[static_cast<std::size_t>(found)]);
            }
        }
    }
    progression.level_begin.push_back(ordered.size());
    // A second pass, because a move can lead to a state that comes later in the new order and has
    // no position until the first pass is over.
    for (std::size_t index = 0; index < ordered.size(); ++index) {
        if (!budget.keep_building_at(index)) {
            return false;
        }
        for (Move& move : ordered[index].moves) {
            // Negative targets are exits, not indices, and stay as they are.
            move.target = move.target >= 0 ? position[static_cast<std::size_t>(move.target)]
                                           : move.target;
        }
    }
    states = std::move(ordered);
    return true;
}

}  // namespace

std::vector<std::int64_t> deepest_deficits(const CentsPlan& plan, Progression& progression) {
    const int levels = progression.levels.count;
    std::vector<std::int64_t> deepest(levels, -1);
    progression.cyclic.assign(levels, false);
    for (int level = 0; level < levels; ++level) {
        // Leaves out the last kind, the uncovered number, since it leads to the next level and
        // cannot deepen the deficit within this one. This relies on Hit::uncovered standing last
        // in wheel_hits.
        for (std::size_t kind = 0; kind + 1 < wheel_hits.size(); ++kind) {
            progression.cyclic[level] =
                progression.cyclic[level] || deficit_change(plan, level, kind) > 0;
        }
        // The deepest deficit at which the balance below the top high still reaches the level's
        // floor.
        const std::int64_t room = progression.top_high - plan.levels[level].floor;
        if (level == 0) {
            // Play starts at deficit 0, so without a win that deepens it the first level has no
            // other deficit.
            deepest[0] = progression.cyclic[0] ? room : std::min<std::int64_t>(room, 0);
        } else if (deepest[level - 1] >= 0) {
            const std::int64_t entered =
                deepest[level - 1] + deficit_change(plan, level - 1, wheel_hits.size() - 1);
            // With room for 1000, a previous deepest of 300 and a stake of 800, the level would be
            // entered at up to 1100 and is cut to 1000. A cyclic level can go deeper than its
            // entry, so only the room bounds it.
            deepest[level] = std::min(room, progression.cyclic[level] ? room : entered);
        }
        // Any negative bound becomes -1. The level above then skips its own calculation, so every
        // level past an unreachable one stays at -1 as well.
        deepest[level] = std::max<std::int64_t>(deepest[level], -1);
    }
    return deepest;
}

std::optional<Progression> build_progression(const CentsPlan& plan, PlayableLevels levels,
                                             ChainBudget& budget) {
    Progression progression;
    progression.levels = levels;
    const ChainSize& size = budget.size();
    // Highs lie one step apart from the initial balance up: 5 highs with step 50 from 10000 put
    // the top one at 10200.
    progression.top_high = plan.initial_balance + (size.highs - 1) * size.high_step;
    StateSlots slot;
    if (!explore(plan, progression, budget, slot) ||
        !order_by_level(progression, slot, budget)) {
        return std::nullopt;
    }
    return progression;
}

}  // namespace morandel::odds
