#include "chain_sizing.hpp"

#include "chain_memory.hpp"
#include "level_pass.hpp"
#include "progression.hpp"

#include <algorithm>

namespace morandel::odds {

namespace {

// sum over k in [0, slots) of max(highs - max(0, k + offset), 0): the
// states that the deficits k steps deep play over all highs, the first
// high at which such a state plays being k + offset.
std::int64_t states_over_highs(std::int64_t slots, std::int64_t highs, std::int64_t offset) {
    // Slots whose state plays at every high.
    const std::int64_t everywhere = std::clamp<std::int64_t>(-offset + 1, 0, slots);
    std::int64_t total = everywhere * highs;
    // Then highs - k - offset for k from `everywhere` while it is positive.
    const std::int64_t last = std::min(slots, highs - offset);  // exclusive
    if (last > everywhere) {
        const std::int64_t first_term = highs - everywhere - offset;
        const std::int64_t last_term = highs - (last - 1) - offset;
        total += (first_term + last_term) * (last - everywhere) / 2;
    }
    return total;
}

// The most a deficit changes by in one spin, either way, over the levels.
std::int64_t largest_change(const CentsPlan& plan, int levels, bool gain) {
    std::int64_t largest = 0;
    for (int level = 0; level < levels; ++level) {
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            const std::int64_t change = deficit_change(plan, level, kind);
            largest = std::max(largest, gain ? -change : change);
        }
    }
    return largest;
}

}  // namespace

ChainSize predict_chain(const CentsPlan& plan, TableLimit table_limit, bool session_figures) {
    ChainSize size;
    const PlayableLevels levels = playable_levels(plan, table_limit);
    size_highs(plan, levels, size);
    if (size.highs == 0 || size.high_step == 0) {
        return size;
    }
    const std::int64_t step = size.high_step;
    Progression bounds;
    bounds.levels = levels;
    bounds.top_high = plan.initial_balance + (size.highs - 1) * step;
    const std::vector<std::int64_t> deepest = deepest_deficits(plan, bounds);
    std::int64_t slots_total = 0;
    std::int64_t deepest_of_all = 0;
    for (int level = 0; level < levels.count; ++level) {
        const std::int64_t slots = deepest[level] / step + 1;
        slots_total += slots;
        if (deepest[level] < 0) {
            continue;
        }
        deepest_of_all = std::max(deepest_of_all, deepest[level]);
        // Level 0 starts at deficit 0; a higher one is entered deeper.
        const std::int64_t from = level == 0 ? 0 : 1;
        size.progression_states += slots - from;
        // The first high at which the deficit k steps deep plays:
        // max(0, k + lowest), as count_states finds it state by state.
        const std::int64_t room = plan.initial_balance - plan.levels[level].floor;
        const std::int64_t lowest = room >= 0 ? -(room / step) : ceil_div(-room, step);
        size.states += states_over_highs(slots - from, size.highs, lowest + from);
    }
    const auto states = static_cast<std::size_t>(size.progression_states);
    const auto entries = static_cast<std::size_t>(
        size.highs + largest_change(plan, levels.count, true) / step + 1 +
        2 * ((deepest_of_all + largest_change(plan, levels.count, false)) / step + 1 +
             size.highs));
    const std::size_t ordering = ordering_bytes(static_cast<std::size_t>(slots_total), states);
    const SolvingCounts counts{states, static_cast<std::size_t>(size.highs), entries,
                               static_cast<std::size_t>(levels.count),
                               static_cast<std::size_t>(levels.count)};
    size.memory_bytes = std::max(ordering, solving_bytes(counts, session_figures, 1));
    return size;
}

}  // namespace morandel::odds
