// One simulated Morandel session on random spins: the settlement rules
// applied until the next stake no longer fits above the loss floor or the
// goal is reached.
#pragma once

#include <morandel/settlement.hpp>

namespace morandel {

// The simulator's inputs: the three amounts already rounded to cents, the
// base unit as given.
struct SessionAmounts {
    Money base_unit;
    Money initial_balance;
    Money goal;
    Money max_loss;
};

// Plays one session, drawing each spin's hit from `next_hit`; true when the
// session ended with its goal reached.
template <class NextHit>
bool play_session(const SessionAmounts& amounts, NextHit&& next_hit) {
    BettingState state = opening_state(amounts.initial_balance, amounts.base_unit);
    while (bet_covered(state, amounts.initial_balance, amounts.max_loss) &&
           below_goal(state, amounts.initial_balance, amounts.goal)) {
        pay_stake(state);
        settle_spin(state, next_hit(), amounts.base_unit);
    }
    return goal_reached(state, amounts.initial_balance, amounts.goal);
}

}  // namespace morandel
