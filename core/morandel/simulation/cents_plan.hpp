// The simulated session in whole cents. Every balance is a round2 result,
// so its cent count identifies it; the stakes and payouts depend on the
// level alone and are taken once per level from the same double arithmetic
// as the settlement rules; the two bounds are mapped to the smallest cent
// count that passes the double comparison. Within the magnitudes the plan
// accepts, a session in cents makes exactly the moves of the session in
// doubles, with one table load and no branch on the spin's result.
#pragma once

#include <morandel/simulation/simulated_session.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace morandel {

// One cache line a level: the loop's next row is then a shift away from the
// level, which is on the loop's critical path.
struct alignas(64) CentsLevel {
    // Smallest balance from which this level's stake can be played.
    std::int64_t floor;
    // What a spin adds to the deficit below the high-water mark, by hit:
    // the stake less the payout.
    std::array<std::int64_t, 5> deficit_change;
};

struct CentsPlan {
    static constexpr int max_levels = 64;
    // The floor of a level that no balance below the goal can play.
    static constexpr std::int64_t unplayable = std::numeric_limits<std::int64_t>::max();
    std::int64_t initial_balance = 0;
    std::int64_t goal_line = 0;  // smallest balance that reaches the goal
    // levels[0] is level 1; the last entry can never be played.
    std::array<CentsLevel, max_levels> levels{};
};

// The plan for these amounts, or nothing when they fall outside the range
// in which cents are exact (non-finite, too large, too many levels).
std::optional<CentsPlan> plan_in_cents(const SessionAmounts& amounts);

// Where a session in cents stands: its high-water mark, the deficit below
// it and the index of its level.
struct CentsSession {
    std::int64_t high = 0;
    std::int64_t deficit = 0;
    std::int64_t level = 0;
};

// The session in doubles `state` as it stands in cents, or nothing when a
// balance is not a cent count of the plan's range.
std::optional<CentsSession> cents_session_of(const CentsPlan& plan, const BettingState& state);

// Plays on from `session` on the numbers of `next_number`; the balance in
// cents at its end.
template <class NextNumber>
std::int64_t final_balance_in_cents(const CentsPlan& plan, CentsSession session,
                                    NextNumber&& next_number);

// The same for a session from its start.
template <class NextNumber>
std::int64_t final_balance_in_cents(const CentsPlan& plan, NextNumber&& next_number) {
    return final_balance_in_cents(plan, CentsSession{plan.initial_balance, 0, 0}, next_number);
}

// True when the session ended with its goal reached.
template <class NextNumber>
bool play_session_in_cents(const CentsPlan& plan, NextNumber&& next_number) {
    return final_balance_in_cents(plan, next_number) >= plan.goal_line;
}

namespace detail {
inline constexpr std::array<std::uint8_t, 37> hit_of_number = [] {
    std::array<std::uint8_t, 37> table{};
    for (int number = 0; number < 37; ++number) {
        table[number] = static_cast<std::uint8_t>(hit_for_number(number));
    }
    return table;
}();
}  // namespace detail

template <class NextNumber>
std::int64_t final_balance_in_cents(const CentsPlan& plan, CentsSession session,
                                    NextNumber&& next_number) {
    auto [high, deficit, level] = session;
    constexpr auto uncovered = static_cast<std::uint8_t>(Hit::uncovered);
    while (high - deficit >= plan.levels[level].floor && high - deficit < plan.goal_line) {
        const std::uint8_t hit = detail::hit_of_number[next_number()];
        const std::int64_t after = deficit + plan.levels[level].deficit_change[hit];
        // All ones when the spin is back at the high (after <= 0): masks,
        // not branches, since the outcome is a coin toss for the predictor.
        const std::int64_t back_at_high = (after - 1) >> 63;
        high -= after & back_at_high;
        deficit = after & ~back_at_high;
        level = (level + (hit == uncovered ? 1 : 0)) & ~back_at_high;
    }
    return high - deficit;
}

}  // namespace morandel
