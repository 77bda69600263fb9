#include "session_runs.hpp"

#include "../module_state.hpp"
#include "../winning_number.hpp"
#include "cents_plan.hpp"
#include "shared_generator.hpp"

#include <pyapi/call.hpp>

namespace morandel {

namespace {

std::int64_t sessions_with_replaced_draws(pyapi::handle module, const SessionAmounts& amounts,
                                          std::int64_t sessions) {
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
    const auto next_number = [&] { return draws.next_number(); };
    std::int64_t reached = 0;
    if (const auto plan = plan_in_cents(amounts)) {
        for (std::int64_t session = 0; session < sessions; ++session) {
            reached += play_session_in_cents(*plan, next_number) ? 1 : 0;
        }
        return reached;
    }
    const auto next_hit = [&] { return hit_for_number(draws.next_number()); };
    for (std::int64_t session = 0; session < sessions; ++session) {
        reached += play_session(amounts, next_hit) ? 1 : 0;
    }
    return reached;
}

}  // namespace

std::int64_t sessions_reaching_goal(pyapi::handle module, const SessionAmounts& amounts,
                                    std::int64_t sessions) {
    pyapi::object instance = SharedGenerator::original_instance(module);
    if (!instance) {
        return sessions_with_replaced_draws(module, amounts, sessions);
    }
    SharedGenerator generator(state_of(module), std::move(instance));
    std::int64_t reached = 0;
    try {
        reached = sessions_with_native_draws(generator.draws(), amounts, sessions);
    } catch (...) {
        generator.write_back();  // the draws made so far stay drawn
        throw;
    }
    generator.write_back();
    return reached;
}

}  // namespace morandel
