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

// Slot of each (level, deficit) state, dense in the deficit's steps: while
// exploring, whether the state is reached (0) or not (-1); then its index in
// the order of the slots, by level and then by deficit.
using StateSlots = std::vector<std::vector<std::int32_t>>;

// A state found and not yet followed: exploring keeps only these, a fifth
// of a state with its moves, so that its peak is the ordered states'.
struct FoundState {
    std::int64_t deficit = 0;
    int level = 0;
};

bool fits_while_exploring(ChainBudget& budget, std::size_t slots, std::size_t found) {
    // The ordered states that the found ones become: the least the build needs.
    return budget.fits_in_memory(ordering_bytes(slots, found));
}

// Every state that the first level's start at the top high reaches, marked in
// `slot`; how many.
std::optional<std::size_t> explore(const CentsPlan& plan, Progression& progression,
                                   const std::vector<std::int64_t>& deepest,
                                   ChainBudget& budget, StateSlots& slot) {
    const std::int64_t step = budget.size().high_step;
    std::size_t slots = 0;
    for (const std::int64_t level_deepest : deepest) {
        slots += static_cast<std::size_t>(level_deepest / step + 1);
    }
    const std::size_t high_bytes =
        static_cast<std::size_t>(budget.size().highs) * sizeof(OddsAnswers);
    if (!fits_while_exploring(budget, slots, 1) || !budget.fits_in_memory(high_bytes)) {
        return std::nullopt;
    }
    slot.resize(deepest.size());
    for (std::size_t level = 0; level < deepest.size(); ++level) {
        if (!assign_unless_stopped(slot[level], static_cast<std::size_t>(deepest[level] / step + 1),
                                   std::int32_t{-1}, budget.stop())) {
            return std::nullopt;
        }
    }
    std::vector<FoundState> found;
    const auto state_at = [&](std::int64_t deficit, int level) {
        std::int32_t& mark = slot[level][static_cast<std::size_t>(deficit / step)];
        if (mark < 0) {
            mark = 0;
            found.push_back({deficit, level});
        }
        return 0;
    };
    state_at(0, 0);
    constexpr std::size_t most_states = std::numeric_limits<std::int32_t>::max() - 4;
    for (std::size_t next = 0; next < found.size(); ++next) {
        if (!budget.keep_building_at(next) || !fits_while_exploring(budget, slots, found.size())) {
            return std::nullopt;
        }
        if (found.size() > most_states) {
            budget.refuse("a progression has more than " + std::to_string(most_states) +
                          " states");
            return std::nullopt;
        }
        const FoundState from = found[next];
        const ProgressionState state{from.deficit, from.level, {}};
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            move_of(plan, progression, deepest, state, kind, state_at);
        }
    }
    return found.size();
}

// The states in the order of their slots (no sort: the slots are that
// order), each with its moves.
bool order_by_level(const CentsPlan& plan, Progression& progression,
                    const std::vector<std::int64_t>& deepest, std::size_t state_count,
                    ChainBudget& budget, StateSlots& slot) {
    const std::int64_t step = budget.size().high_step;
    std::vector<ProgressionState>& states = progression.states;
    states.reserve(state_count);
    std::size_t looked = 0;
    for (std::size_t level = 0; level < slot.size(); ++level) {
        progression.level_begin.push_back(states.size());
        for (std::size_t place = 0; place < slot[level].size(); ++place) {
            if (!budget.keep_building_at(looked++)) {
                return false;
            }
            if (slot[level][place] >= 0) {
                slot[level][place] = static_cast<std::int32_t>(states.size());
                states.push_back(
                    {static_cast<std::int64_t>(place) * step, static_cast<int>(level), {}});
            }
        }
    }
    progression.level_begin.push_back(states.size());
    const auto state_at = [&](std::int64_t deficit, int level) {
        return slot[level][static_cast<std::size_t>(deficit / step)];
    };
    for (std::size_t index = 0; index < states.size(); ++index) {
        if (!budget.keep_building_at(index)) {
            return false;
        }
        ProgressionState& state = states[index];
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            state.moves[kind] = move_of(plan, progression, deepest, state, kind, state_at);
        }
    }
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
    progression.top_high = plan.initial_balance + (size.highs - 1) * size.high_step;
    const std::vector<std::int64_t> deepest = deepest_deficits(plan, progression);
    StateSlots slot;
    const std::optional<std::size_t> state_count =
        explore(plan, progression, deepest, budget, slot);
    if (!state_count ||
        !order_by_level(plan, progression, deepest, *state_count, budget, slot)) {
        return std::nullopt;
    }
    return progression;
}

}  // namespace morandel::odds
