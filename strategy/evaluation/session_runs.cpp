/*
 * Counts how many of a run of simulated sessions reach their goal. A request first settles the
 * case where the opening state already ends play, then spins with native draws, or through the
 * module's `random` binding when original_instance yields nothing. A generator once taken in stays
 * held from one request to the next until finish writes it back and drops it, so finish must run
 * before any Python code that may draw.
 */
#include "session_runs.hpp"

#include "../module_state.hpp"
#include "../winning_number.hpp"
#include <morandel/simulation/single_session.hpp>

#include <pyapi/call.hpp>

namespace morandel {

namespace {

// Every session starts alike: when the opening state already fails the
// stop tests, no session draws anything.
bool sessions_draw(const SessionAmounts& amounts) {
    return session_goes_on(opening_state(amounts.initial_balance, amounts.base_unit), amounts);
}

std::int64_t sessions_with_replaced_draws(pyapi::handle module, const SessionAmounts& amounts,
                                          std::int64_t sessions) {
    // Both `random` and its randint are looked up again for each spin, so a replacement made
    // during the run serves the very next draw.
    const ModuleState& state = state_of(module);
    const auto next_hit = [&] {
        const pyapi::object random = pyapi::attr(module, "random");
        const pyapi::object number =
            pyapi::call_method(random, "randint", state.zero, state.thirty_six);
        return hit_of_drawn_number(number, state);
    };
    std::int64_t reached = 0;
    for (std::int64_t session = 0; session < sessions; ++session) {
        reached += play_session(amounts, next_hit) ? 1 : 0;
    }
    return reached;
}

std::int64_t sessions_with_native_draws(WheelDraws& draws, const SessionAmounts& amounts,
                                        std::int64_t sessions) {
    // Sessions whose arguments are converted afresh come here one at a time, so they take this
    // path and not the plan in cents.
    if (sessions == 1) {
        return play_single_session(amounts, draws) ? 1 : 0;
    }
    if (const auto plan = plan_in_cents(amounts)) {
        return sessions_reaching_goal(*plan, sessions, draws);
    }
    std::int64_t reached = 0;
    const auto next_hit = [&] { return hit_for_number(draws.next_number()); };
    for (std::int64_t session = 0; session < sessions; ++session) {
        reached += play_session(amounts, next_hit) ? 1 : 0;
    }
    return reached;
}

}  // namespace

SimulatedSessions::SimulatedSessions(pyapi::handle module) : module_(module) {}

std::int64_t SimulatedSessions::reaching_goal(const SessionAmounts& amounts,
                                              std::int64_t sessions) {
    // With no draw to tell them apart, all sessions end alike: 1000 of them count as 1000 or 0,
    // and the generator is not touched.
    if (!sessions_draw(amounts)) {
        const BettingState opening = opening_state(amounts.initial_balance, amounts.base_unit);
        return goal_reached(opening, amounts.initial_balance, amounts.goal) ? sessions : 0;
    }
    // A generator already held is used without asking again whether randint is the standard one;
    // that question returns only after finish.
    if (!generator_) {
        pyapi::object instance = SharedGenerator::original_instance(module_);
        if (!instance) {
            return sessions_with_replaced_draws(module_, amounts, sessions);
        }
        generator_.emplace(state_of(module_), std::move(instance), pause_clock_);
    }
    return sessions_with_native_draws(generator_->draws(), amounts, sessions);
}

std::int64_t SimulatedSessions::reaching_goal(SessionArguments& arguments,
                                              std::int64_t sessions) {
    if (!arguments.per_session()) {
        return reaching_goal(arguments.amounts(), sessions);
    }
    std::int64_t reached = 0;
    for (std::int64_t session = 0; session < sessions; ++session) {
        // The first session plays the conversion that the arguments already hold, so three
        // sessions convert again twice.
        if (session > 0) {
            finish();
            arguments.convert_again();
        }
        reached += reaching_goal(arguments.amounts(), 1);
    }
    return reached;
}

void SimulatedSessions::finish() {
    if (generator_) {
        generator_->write_back();
        // Once dropped, a second finish does nothing.
        generator_.reset();
    }
}

}  // namespace morandel
