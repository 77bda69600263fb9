/*
 * Works out the chips of a bet, the stake of each level and what one spin does to a session's
 * balance, high-water mark and level. A spin is two calls in a fixed order: pay_stake takes the
 * stake held in the state off the balance, then settle_spin adds the payout on that same stake and
 * only afterwards replaces it with the next one. The limit tests compare the state with bounds
 * rebuilt from the starting balance and leave it unchanged.
 */
#include <morandel/settlement.hpp>

namespace morandel {

Money stake_for_level(std::int64_t level, Money base_unit) {
    // (2 ** (level - 1) * 8) is the whole number 2 ** (level + 2).
    return round2(base_unit.times_power_of_two(level + 2));
}

Money group_chips(const PayoutGroup& group, Money bet_amount) {
    return round2(bet_amount.ratio(group.stake_eighths, 8));
}

Money unit_amount(Money bet_amount) {
    return group_chips(*payout_group(Hit::square), bet_amount);
}

Money six_line_amount(Money bet_amount) {
    return group_chips(*payout_group(Hit::six_line), bet_amount);
}

Money chips_laid(Money bet_amount) {
    const auto unit_positions = static_cast<std::int64_t>(1 + cheval_pairs.size());
    // Each chip is rounded before it is multiplied, so its rounding error counts once per
    // position. A stake of 8.05 gives unit chips of 1.01 and six-line chips of 2.01.
    return unit_amount(bet_amount).times(unit_positions) + six_line_amount(bet_amount);
}

bool bet_laid_exactly(Money bet_amount) {
    return round2(chips_laid(bet_amount)) == round2(bet_amount);
}

Money corner_share(Money bet_amount) { return round2(bet_amount.ratio(1, 6)); }

Money first_stake(Money base_unit) { return round2(base_unit.times(8)); }

bool first_stake_positive(Money base_unit) { return first_stake(base_unit) > Money::whole(0); }

bool base_unit_playable(Money base_unit) {
    return first_stake_positive(base_unit) && bet_laid_exactly(first_stake(base_unit));
}

BettingState opening_state(Money initial_balance, Money base_unit) {
    return {initial_balance, initial_balance, 1, first_stake(base_unit)};
}

void pay_stake(BettingState& state) {
    state.balance = round2(state.balance - round2(state.bet_amount));
}

SpinOutcome settle_spin(BettingState& state, Hit hit, Money base_unit) {
    SpinOutcome outcome = SpinOutcome::losing_number;
    if (hit == Hit::uncovered) {
        state.level += 1;
    } else {
        if (const PayoutGroup* group = payout_group(hit)) {
            // The stake has already left the balance, so this product is all that comes back. A
            // covered hit without a group adds nothing, yet does not raise the level.
            state.balance = round2(state.balance + group_chips(*group, state.bet_amount)
                                                       .times(group->return_per_chip));
        }
        // Back at the high: the cents plan and the exact chain restate this
        // test on the deficit below the high (deficit <= 0).
        if (state.balance >= round2(state.last_balance)) {
            state.last_balance = round2(state.balance);
            state.level = 1;
            outcome = SpinOutcome::back_at_high;
        } else {
            outcome = SpinOutcome::still_below_high;
        }
    }
    // With a base unit of 1, level 1 stakes 8 and a losing number makes the next stake 16. A
    // covered hit that stays below the high keeps the level, so the same stake is played again.
    state.bet_amount = stake_for_level(state.level, base_unit);
    return outcome;
}

Money loss_floor(Money initial_balance, Money max_loss) {
    const Money floor = initial_balance - max_loss;
    const Money empty_purse = Money::whole(0);
    // A balance of 100 with a maximum loss of 150 gives -50, which becomes 0.
    return floor < empty_purse ? empty_purse : floor;
}

Money balance_covering(Money bet_amount, Money initial_balance, Money max_loss) {
    return loss_floor(initial_balance, max_loss) + round2(bet_amount);
}

bool bet_covered(const BettingState& state, Money initial_balance, Money max_loss) {
    // Equality passes: with a floor of 50 and a stake of 8, a balance of 58 is still played and
    // may land on 50.
    return state.balance >= balance_covering(state.bet_amount, initial_balance, max_loss);
}

bool below_loss_floor(const BettingState& state, Money initial_balance, Money max_loss) {
    return state.balance < balance_covering(state.bet_amount, initial_balance, max_loss);
}

bool goal_reached(const BettingState& state, Money initial_balance, Money goal) {
    return state.balance >= initial_balance + goal;
}

bool below_goal(const BettingState& state, Money initial_balance, Money goal) {
    return state.balance < initial_balance + goal;
}

SessionEnd session_end_of(const BettingState& state, Money initial_balance, Money goal,
                          Money max_loss) {
    // Past the goal the rule reads nothing else, and the session made no
    // other test.
    if (goal_reached(state, initial_balance, goal)) {
        return {true, false, false};
    }
    // The last two values can both be true: starting at 100 with a maximum loss of 5 and a stake
    // of 8, the bound is 103 while the balance still equals its start.
    return {false, below_loss_floor(state, initial_balance, max_loss),
            state.balance == initial_balance};
}

}  // namespace morandel
