// The simulated session in whole cents. Every balance is a round2 result,
// so its cent count identifies it; the stakes and payouts depend on the
// level alone and are taken once per level from the same double arithmetic
// as the settlement rules; the two bounds are mapped to the smallest cent
// count that passes the double comparison. Within the magnitudes the plan
// accepts, a session in cents makes exactly the moves of the session in
// doubles, with one table load and no branch on the spin's result.
#pragma once

#include <morandel/simulation/simulated_session.hpp>
#include <morandel/simulation/wheel_draws.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace morandel {

// One cache line a level: the loop's next row is then a shift away from the
// level, which is on the loop's critical path.
struct alignas(64) CentsLevel {
    // Smallest balance from which this level's stake can be played: the
    // cents form of bet_covered (kept equal by the CentsPlan tests).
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
    std::int64_t goal_line = 0;  // smallest balance that passes goal_reached
    // levels[0] is level 1; the last entry can never be played.
    std::array<CentsLevel, max_levels> levels{};
};

// Below this many cents (2^40) a double balance is exact to far below half a
// cent, so each rounded sum of the session lands on the cent sum.
inline constexpr std::int64_t cents_bound = std::int64_t{1} << 40;

// The plan for these amounts, or nothing when they fall outside the range
// in which cents are exact (non-finite, too large, too many levels).
std::optional<CentsPlan> plan_in_cents(const SessionAmounts& amounts);

// Why there is no plan, for the module and the command alike: "the amounts
// cannot be followed to the cent: ..." with the range.
std::string outside_cents_range_text();

// Why a base unit cannot be played with the amounts: its first stake
// round2(8 * base_unit) is not above 0, so that the balance would never
// move, or the amounts have no plan in cents.
enum class Unplayable : std::uint8_t { first_stake, outside_cents };

// The plan for these amounts, or why there is none.
std::variant<CentsPlan, Unplayable> playable_plan(const SessionAmounts& amounts);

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

inline constexpr std::array<std::uint8_t, wheel_numbers> hit_of_number = [] {
    std::array<std::uint8_t, wheel_numbers> table{};
    for (int number = 0; number < wheel_numbers; ++number) {
        table[number] = static_cast<std::uint8_t>(hit_for_number(number));
    }
    return table;
}();

// How far a number moves the level, in bytes of the plan's rows: one row
// for an uncovered number, none for a covered one.
inline constexpr std::array<std::uint8_t, wheel_numbers> row_step_of_number = [] {
    std::array<std::uint8_t, wheel_numbers> table{};
    for (int number = 0; number < wheel_numbers; ++number) {
        table[number] = hit_for_number(number) == Hit::uncovered ? sizeof(CentsLevel) : 0;
    }
    return table;
}();

// A session in cents spin by spin, for the loops below to keep in
// registers. A spin moves the balance by its level's change; the high is
// the largest balance so far, and a spin that reaches it starts the first
// level again. The coming spin's level is the one grown from the level
// before (`grown_`) unless the last spin reached the high: each spin reads
// its change from both rows before it is known which applies, so that no
// load stands between one spin's balance and the next. Masks, not
// branches: whether a spin reaches the high is a coin toss for the
// predictor. Levels are held as byte offsets of their rows.
class CentsSpins {
public:
    CentsSpins(const CentsPlan& plan, CentsSession session)
        : rows_(reinterpret_cast<const char*>(plan.levels.data())),
          goal_line_(plan.goal_line),
          high_(session.high),
          balance_(session.high - session.deficit),
          grown_(session.level * static_cast<std::int64_t>(sizeof(CentsLevel))) {}

    std::int64_t balance() const { return balance_; }
    bool go_on() const {
        return balance_ >= row(grown_ & ~reached_high_).floor && balance_ < goal_line_;
    }

    void spin(int number) {
        const std::uint8_t hit = hit_of_number[number];
        const std::int64_t from_first = row(0).deficit_change[hit];
        const std::int64_t from_grown = row(grown_).deficit_change[hit];
        const std::int64_t level = grown_ & ~reached_high_;
        balance_ -= from_grown ^ ((from_grown ^ from_first) & reached_high_);
        // It mirrors settle_spin's `balance >= high`; the CentsPlan test
        // PlaysExactlyAsTheSessionInDoubles keeps the two equal.
        reached_high_ = (high_ - balance_ - 1) >> 63;  // balance >= high
        high_ += (balance_ - high_) & reached_high_;
        grown_ = level + row_step_of_number[number];
    }

private:
    const CentsLevel& row(std::int64_t offset) const {
        return *reinterpret_cast<const CentsLevel*>(rows_ + offset);
    }

    const char* rows_;
    std::int64_t goal_line_;
    std::int64_t high_;
    std::int64_t balance_;
    std::int64_t grown_;
    std::int64_t reached_high_ = 0;  // all ones after a spin that reached the high
};

}  // namespace detail

template <class NextNumber>
std::int64_t final_balance_in_cents(const CentsPlan& plan, CentsSession session,
                                    NextNumber&& next_number) {
    detail::CentsSpins spins(plan, session);
    while (spins.go_on()) {
        spins.spin(next_number());
    }
    return spins.balance();
}

// Plays `sessions` sessions one after another on the wheel's draws and
// counts those that reached the goal. The sessions follow one another
// within each batch of draws, so that the count taken stays in a register
// instead of a store and a reload per spin, and a new session costs no
// more than its opening state.
std::int64_t sessions_reaching_goal(const CentsPlan& plan, std::int64_t sessions,
                                    WheelDraws& draws);

}  // namespace morandel
