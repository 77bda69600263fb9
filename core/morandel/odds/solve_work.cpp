/*
 * Estimates the cost of a solve by counting, for each high, the states and highs it has to handle,
 * and weighting the counts into nanoseconds. The count skips the levels that the high shares, and
 * the chain's total is the sum over its highs.
 */
#include "solve_work.hpp"

#include "chain.hpp"

#include <algorithm>
#include <cmath>

namespace morandel::odds {

std::int64_t HighWork::nanoseconds() const {
    // For 10000 swept states, 1000 stopped and 100 looped highs: 1790 + 1490 + 14.9 + 2.24,
    // rounded to 3297.
    return std::llround(work_weights.per_high +
                        work_weights.per_swept_state * static_cast<double>(swept_states) +
                        work_weights.per_stopped_state * static_cast<double>(stopped_states) +
                        work_weights.per_looped_high * static_cast<double>(looped_highs));
}

HighWork high_work(const Chain& chain, std::int64_t high_index) {
    const Progression& progression = chain.progression;
    const std::int64_t high = chain.plan.initial_balance + high_index * chain.size.high_step;
    HighWork work;
    int first_level = 0;
    if (const SharedLevels* const shared = chain.shared.at_high(high_index)) {
        first_level = shared->level;
        // Capped at the highs that exist from this one up: with 100 highs, index 95 and a reach of
        // 8, it is 5.
        work.looped_highs = std::min(chain.size.highs - high_index, shared->highs_reached);
    }
    const auto states = progression.states.begin();
    for (int level = first_level; level < progression.levels.count; ++level) {
        // A level's states are in the order of their deficits: those that
        // play at the high come first.
        const auto begin = states + static_cast<std::ptrdiff_t>(progression.level_begin[level]);
        const auto end = states + static_cast<std::ptrdiff_t>(progression.level_begin[level + 1]);
        const std::int64_t deepest_playing = high - chain.plan.levels[level].floor;
        const auto playing = std::partition_point(begin, end, [&](const ProgressionState& state) {
            return state.deficit <= deepest_playing;
        });
        work.swept_states += playing - begin;
        // Without shared levels nothing enters the first level from below, so its deeper states
        // cost nothing here.
        if (level == first_level && first_level > 0) {
            work.stopped_states = end - playing;
        }
    }
    return work;
}

// A stop already requested is seen at the first high, before anything is counted.
std::optional<std::int64_t> chain_work(const Chain& chain, const SolveStop& stop) {
    std::int64_t total = 0;
    for (std::int64_t high_index = 0; high_index < chain.size.highs; ++high_index) {
        if (stop.requested_at(static_cast<std::size_t>(high_index))) {
            return std::nullopt;
        }
        total += high_work(chain, high_index).nanoseconds();
    }
    return total;
}

}  // namespace morandel::odds
