// The stake progression and the settlement of one spin, shared by the live
// session and the simulator. Every stored amount goes through round2 at the
// points where the system rounds, so both session kinds agree to the cent.
#pragma once

#include <morandel/bet_layout.hpp>
#include <morandel/money.hpp>
#include <morandel/outcome.hpp>

#include <cstdint>

namespace morandel {

struct BettingState {
    Money balance;
    Money last_balance;  // the high-water mark
    std::int64_t level = 1;
    Money bet_amount;  // the stake of the next spin
};

enum class SpinOutcome : std::uint8_t { losing_number, back_at_high, still_below_high };

// round2(2 ** (level - 1) * 8 * base_unit).
Money stake_for_level(std::int64_t level, Money base_unit);

// A group's chips, from the stake itself: round2(eighths * bet_amount / 8).
Money group_chips(const PayoutGroup& group, Money bet_amount);

// The chip on the square and on each cheval: round2(bet_amount / 8).
Money unit_amount(Money bet_amount);

// The six-line's chips: round2(2 * bet_amount / 8).
Money six_line_amount(Money bet_amount);

// What the chips of the bet make up: the unit amount on the square and on
// each cheval, and the six-line amount.
Money chips_laid(Money bet_amount);

// The chips make up round2(bet_amount) to the cent, so the table holds the
// stake that the session pays (always so for a whole number of cents).
bool bet_laid_exactly(Money bet_amount);

// What a table's corner-bet limit is held against: round2(bet_amount / 6).
Money corner_share(Money bet_amount);

// The first stake of a session, round2(8 * base_unit): level 1's, as the
// session's opening state holds it.
Money first_stake(Money base_unit);

// A first stake of 0 or less never moves the balance towards either
// limit, so a session with it would never end: such a base unit is refused.
bool first_stake_positive(Money base_unit);

// A base unit that a live session plays: a positive first stake that its
// chips lay exactly.
bool base_unit_playable(Money base_unit);

// The state at the start of a session from the rounded starting balance.
BettingState opening_state(Money initial_balance, Money base_unit);

// Takes the coming spin's stake off the balance, before its number is known.
void pay_stake(BettingState& state);

// Pays the hit, moves the level and the high-water mark, sets the next stake.
SpinOutcome settle_spin(BettingState& state, Hit hit, Money base_unit);

// The lowest balance a session may fall to: initial_balance - max_loss,
// but never below 0, so that every stake is paid out of the balance. A NaN
// difference stays NaN, and every test against it stays false.
Money loss_floor(Money initial_balance, Money max_loss);

// loss_floor + round2(bet_amount): the smallest balance from which the
// stake can be paid without falling below the loss floor.
Money balance_covering(Money bet_amount, Money initial_balance, Money max_loss);

// balance >= balance_covering(bet_amount): the next stake can be paid.
bool bet_covered(const BettingState& state, Money initial_balance, Money max_loss);

// balance < balance_covering(bet_amount): the outcome's own test, which
// differs from `!bet_covered` when an amount is NaN.
bool below_loss_floor(const BettingState& state, Money initial_balance, Money max_loss);

// balance >= initial_balance + goal.
bool goal_reached(const BettingState& state, Money initial_balance, Money goal);

// balance < initial_balance + goal: the session's own test, which differs
// from `!goal_reached` when an amount is NaN.
bool below_goal(const BettingState& state, Money initial_balance, Money goal);

// What the outcome rule reads from a session in money values.
SessionEnd session_end_of(const BettingState& state, Money initial_balance, Money goal,
                          Money max_loss);

}  // namespace morandel
