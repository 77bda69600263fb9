// Building the chain, its first part: the progression's (deficit, level)
// states as they stand at the top high, every one with where each hit of
// the wheel leads. A lower high plays the part of them that its balance
// allows.
#pragma once

#include "chain_budget.hpp"
#include "expectations.hpp"

#include <morandel/bet_layout.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace morandel::odds {

// The four ways a number of the wheel settles, and how many of its
// numbers settle that way.
inline constexpr std::array<Hit, 4> wheel_hits = {Hit::square, Hit::cheval, Hit::six_line,
                                                  Hit::uncovered};
inline constexpr std::array<int, 4> numbers_of_hit = [] {
    std::array<int, 4> counts{};
    for (int number = 0; number < wheel_numbers; ++number) {
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            counts[kind] += hit_for_number(number) == wheel_hits[kind] ? 1 : 0;
        }
    }
    return counts;
}();
static_assert(numbers_of_hit[0] + numbers_of_hit[1] + numbers_of_hit[2] + numbers_of_hit[3] ==
              wheel_numbers);

// What hit `kind` adds to the deficit at `level`.
inline std::int64_t deficit_change(const CentsPlan& plan, int level, std::size_t kind) {
    return plan.levels[level].deficit_change[static_cast<int>(wheel_hits[kind])];
}

// The stake played at `level`: all of it is lost on an uncovered number.
inline std::int64_t stake_cents(const CentsPlan& plan, int level) {
    return plan.levels[level].deficit_change[static_cast<int>(Hit::uncovered)];
}

// Where one hit leads from a progression state: another state (its
// index), or an exit.
struct Move {
    static constexpr std::int32_t to_high = -1;  // amount: the gain over the high
    static constexpr std::int32_t stop = -2;     // amount: the deficit, too deep at any high
    static constexpr std::int32_t stay = -3;     // a win that leaves the deficit as it was
    static constexpr std::int32_t refused = -4;  // amount: the deficit, at a level over the table limit
    std::int32_t target = stop;
    std::int64_t amount = 0;
};

struct ProgressionState {
    std::int64_t deficit = 0;
    int level = 0;
    std::array<Move, 4> moves;
};

struct Progression {
    PlayableLevels levels;
    std::int64_t top_high = 0;
    std::vector<bool> cyclic;  // a win at the level can deepen the deficit
    // By level, then by deficit.
    std::vector<ProgressionState> states;
    // levels.count + 1 bounds: the states of a level run from its bound to
    // the next.
    std::vector<std::size_t> level_begin;
};

// Each level's largest deficit, -1 for none: a level is entered only from
// the one below, on a losing number, with the deficit grown by that level's
// stake; at a level whose wins only reduce the deficit, that bounds it, and
// the balance's floor always does. From `progression.levels` and its
// `top_high`; sets its `cyclic`.
std::vector<std::int64_t> deepest_deficits(const CentsPlan& plan, Progression& progression);

// Every state that the first level's start at the top high reaches;
// nothing when it passes a limit of the budget.
std::optional<Progression> build_progression(const CentsPlan& plan, PlayableLevels levels,
                                             ChainBudget& budget);

}  // namespace morandel::odds
