/*
 * Holds a chain's size against the solver's limits as the build learns it, first from upper bounds
 * and later from exact figures. The spacing and number of highs must be set first: counting states
 * divides by the spacing, and the choice of lanes reads both counts. A failed memory check leaves
 * its reason in `refusal_`, while a stopped count returns false without one, so `stopped()` tells
 * the two apart.
 */
#include "chain_budget.hpp"

#include "group_schedule.hpp"
#include "progression.hpp"

#include <algorithm>
#include <numeric>
#include <thread>

namespace morandel::odds {

// Rounds up, and gives 0 for anything at or below zero: 7 over 3 is 3, -4 over 3 is 0.
// `count_states` relies on that 0, as a state already playable at the start plays from the first
// high.
std::int64_t ceil_div(std::int64_t numerator, std::int64_t denominator) {
    // The denominator is a spacing of highs, a gcd of positive stakes.
    return numerator <= 0 ? 0 : (numerator + denominator - 1) / denominator;  // NOLINT(clang-analyzer-core.DivideZero)
}

bool ChainBudget::refuse(std::string reason) {
    refusal_ = std::move(reason);
    return false;
}

bool ChainBudget::keep_building() {
    // The report is not called again once a stop is requested, and an empty `progress_` counts as
    // a wish to go on.
    if (!stop_.requested() && progress_ &&
        !progress_({SolveReport::Phase::building, 0, predicted_.states})) {
        stop_.raise();
    }
    return !stop_.requested();
}

namespace {

constexpr std::size_t mebibyte = std::size_t{1} << 20;

std::string bound_text(std::size_t max_memory_bytes) {
    return std::to_string(max_memory_bytes / mebibyte) + " MiB";
}

}  // namespace

bool ChainBudget::fits_in_memory(std::size_t bytes) {
    size_.memory_bytes = std::max(size_.memory_bytes, bytes);
    if (bytes <= limits_.max_memory_bytes) {
        return true;
    }
    // Before the chain is explored, its states are known from the amounts
    // only, as an upper bound.
    return refuse("the chain has up to " + std::to_string(predicted_.states) +
                  " states and needs more than the bound of " +
                  bound_text(limits_.max_memory_bytes));
}

bool ChainBudget::fits_exactly(std::size_t peak_bytes) {
    // Replaces the running maximum, which may rest on upper bounds above the real need.
    size_.memory_bytes = peak_bytes;
    sized_exactly_ = true;
    if (peak_bytes <= limits_.max_memory_bytes) {
        return true;
    }
    // The need rounded up and the bound down, so that the one shown is
    // above the other as the bytes are.
    return refuse("the chain has " + std::to_string(size_.states) + " states and needs " +
                  std::to_string((peak_bytes + mebibyte - 1) / mebibyte) +
                  " MiB, beyond the bound of " + bound_text(limits_.max_memory_bytes));
}

bool ChainBudget::count_states(const CentsPlan& plan, const Progression& progression) {
    size_.progression_states = static_cast<std::int64_t>(progression.states.size());
    std::int64_t states = 0;
    for (std::size_t index = 0; index < progression.states.size(); ++index) {
        if (!keep_building_at(index)) {
            return false;
        }
        const ProgressionState& state = progression.states[index];
        const std::int64_t lowest_balance = state.deficit + plan.levels[state.level].floor;
        const std::int64_t first = ceil_div(lowest_balance - plan.initial_balance, size_.high_step);
        // With 10 highs, a state first played at high 3 adds 7, and one first played at high 12
        // adds 0, not -2.
        states += std::max<std::int64_t>(size_.highs - first, 0);
    }
    size_.states = states;
    return true;
}

int ChainBudget::lanes(int requested, const std::function<std::size_t(int)>& peak_on) const {
    // The library may report 0 when the number of cores is unknown.
    const int available = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    int threads = requested > 0                                ? requested
                  : size_.states >= chain_states_for_all_cores ? available
                                                               : 1;
    threads = static_cast<int>(std::min<std::int64_t>({threads, highs_per_group, size_.highs}));
    // One lane is returned whatever it needs; only larger counts are held to the memory limit
    // here.
    while (threads > 1 && peak_on(threads) > limits_.max_memory_bytes) {
        --threads;
    }
    return threads;
}

PlayableLevels playable_levels(const CentsPlan& plan, TableLimit table_limit) {
    PlayableLevels levels;
    while (levels.count < table_limit.first_refused_level &&
           plan.levels[levels.count].floor != CentsPlan::unplayable) {
        ++levels.count;
    }
    // With level 5 the first refused and levels 0 to 4 playable, the count is 5 and this is true;
    // if level 3 is already unplayable, the count is 3 and it is false.
    levels.next_refused = table_limit.first_refused_level != TableLimit::none &&
                          levels.count == table_limit.first_refused_level;
    levels.table_limit = table_limit;
    return levels;
}

void size_highs(const CentsPlan& plan, PlayableLevels levels, ChainSize& size) {
    std::int64_t step = 0;
    for (int level = 0; level < levels.count; ++level) {
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            // Starting from 0 takes the first change whole, and signs do not matter: changes of 4,
            // -6 and 10 give 2.
            step = std::gcd(step, deficit_change(plan, level, kind));
        }
    }
    size.high_step = step;
    // The goal line itself is not counted: 1000 above the start at a spacing of 300 gives 4 highs,
    // at 0, 300, 600 and 900.
    size.highs = ceil_div(plan.goal_line - plan.initial_balance, step);
}

}  // namespace morandel::odds
