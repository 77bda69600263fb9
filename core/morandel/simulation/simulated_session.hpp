// One simulated Morandel session on random spins: the settlement rules
// applied until the next stake no longer fits above the loss floor or the
// goal is reached.
#pragma once

#include <morandel/settlement.hpp>

#include <cstdint>
#include <limits>

namespace morandel {

// The simulator's inputs: the three amounts already rounded to cents, the
// base unit as given.
struct SessionAmounts {
    Money base_unit;
    Money initial_balance;
    Money goal;
    Money max_loss;
};

// The session goes on: the next stake fits above the loss floor and the
// goal is not reached.
inline bool session_goes_on(const BettingState& state, const SessionAmounts& amounts) {
    return bet_covered(state, amounts.initial_balance, amounts.max_loss) &&
           below_goal(state, amounts.initial_balance, amounts.goal);
}

// Plays on from `state` while the session goes on, `spins` spins at most,
// drawing each spin's hit from `next_hit`.
template <class NextHit>
void play_spins(const SessionAmounts& amounts, BettingState& state, NextHit&& next_hit,
                std::int64_t spins) {
    for (; spins > 0 && session_goes_on(state, amounts); --spins) {
        pay_stake(state);
        settle_spin(state, next_hit(), amounts.base_unit);
    }
}

// Plays one session, drawing each spin's hit from `next_hit`; true when the
// session ended with its goal reached.
template <class NextHit>
bool play_session(const SessionAmounts& amounts, NextHit&& next_hit) {
    BettingState state = opening_state(amounts.initial_balance, amounts.base_unit);
    play_spins(amounts, state, next_hit, std::numeric_limits<std::int64_t>::max());
    return goal_reached(state, amounts.initial_balance, amounts.goal);
}

}  // namespace morandel
