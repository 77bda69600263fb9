// One simulated session on its own, as Morandel_Simulator plays it: most
// sessions of a short call end within a few spins, sooner than a plan in
// cents would pay for itself, so the first spins are played in the
// settlement's own arithmetic and only a session still going on after them
// moves to the plan.
#pragma once

#include <morandel/simulation/cents_plan.hpp>

#include <limits>

namespace morandel {

inline constexpr std::int64_t spins_before_plan = 2;

// True when the session ended with its goal reached; `next_number` gives
// each spin's winning number.
template <class NextNumber>
bool play_single_session(const SessionAmounts& amounts, NextNumber&& next_number) {
    BettingState state = opening_state(amounts.initial_balance, amounts.base_unit);
    const auto next_hit = [&] { return hit_for_number(next_number()); };
    play_spins(amounts, state, next_hit, spins_before_plan);
    if (session_goes_on(state, amounts)) {
        if (const auto plan = plan_in_cents(amounts)) {
            if (const auto session = cents_session_of(*plan, state)) {
                return final_balance_in_cents(*plan, *session, next_number) >= plan->goal_line;
            }
        }
        play_spins(amounts, state, next_hit, std::numeric_limits<std::int64_t>::max());
    }
    return goal_reached(state, amounts.initial_balance, amounts.goal);
}

}  // namespace morandel
