#include "exact_solve.hpp"

#include "../money_arguments.hpp"

#include <pyapi/threads.hpp>

#include <string>

namespace morandel {

namespace {

[[noreturn]] void raise_value_error(const std::string& message) {
    pyapi::raise(PyExc_ValueError, message.c_str());
}

}  // namespace

ExactOdds solve_exact_session(const SessionAmounts& amounts, std::optional<Money> max_corner) {
    const CentsPlan plan = session_plan(amounts);
    return solve_exact_plan(plan, table_limit_for(plan, amounts.base_unit, max_corner));
}

CentsPlan session_plan(const SessionAmounts& amounts) {
    std::optional<CentsPlan> plan = plan_in_cents(amounts);
    if (!plan) {
        raise_value_error(outside_cents_range_text());
    }
    return *plan;
}

ExactOdds solve_exact_plan(const CentsPlan& plan, TableLimit table_limit) {
    const ExactOddsLimits limits;
    ExactSolution solution;
    {
        pyapi::released_interpreter released;
        solution = solve_exact_odds(plan, limits, table_limit, [&](std::int64_t, std::int64_t) {
            return !released.interrupted();
        });
    }
    if (solution.stopped) {
        throw pyapi::error_already_set{};
    }
    if (!solution.odds) {
        raise_value_error("the exact odds are not computed: " + solution.refusal +
                          ", beyond the limits of " + std::to_string(limits.max_states) +
                          " states and " + std::to_string(limits.max_memory_bytes >> 20) +
                          " MiB");
    }
    return *solution.odds;
}

}  // namespace morandel
