#include "evaluation_callables.hpp"

#include "../module_state.hpp"
#include "../money_arguments.hpp"
#include "evaluation_rules.hpp"
#include "session_runs.hpp"

#include <pyapi/containers.hpp>
#include <pyapi/imports.hpp>

#include <vector>

namespace morandel {

namespace {

constexpr std::int64_t repetitions = 1000;

double per_cent(std::int64_t reached) {
    return round2(Money::whole(reached * 100).ratio(1, repetitions)).as_double();
}

bool all_native(std::initializer_list<pyapi::handle> values) {
    for (pyapi::handle value : values) {
        if (!computes_natively(value)) {
            return false;
        }
    }
    return true;
}

// One session of Morandel_Simulator, rounding the arguments as it starts.
bool session_reaches_goal(pyapi::handle module, pyapi::handle base_unit,
                          pyapi::handle initial_balance, pyapi::handle goal,
                          pyapi::handle max_loss) {
    const SessionAmounts amounts = session_amounts(base_unit, initial_balance, goal, max_loss);
    return with_simulated_sessions(module, [&](SimulatedSessions& sessions) {
        return sessions.reaching_goal(amounts, 1) == 1;
    });
}

// The estimate in per cent from 1000 sessions of Morandel_Simulator as the
// module's namespace holds it. Amounts that compute natively round alike
// every time, so the sessions share one rounding and one transfer of the
// generator's state; any other argument is rounded afresh by each session,
// as the simulator does, with the generator's state written back before its
// Python code runs. Either way the sessions share one pause clock.
double goal_probability(pyapi::handle module, pyapi::handle base_unit,
                        pyapi::handle initial_balance, pyapi::handle goal,
                        pyapi::handle max_loss) {
    const pyapi::object simulator = pyapi::attr(module, "Morandel_Simulator");
    if (!simulator.is(state_of(module).own_simulator)) {
        const pyapi::object yes = pyapi::text("yes");
        std::int64_t reached = 0;
        for (std::int64_t session = 0; session < repetitions; ++session) {
            reached += pyapi::equals(
                           pyapi::call(simulator, base_unit, initial_balance, goal, max_loss), yes)
                           ? 1
                           : 0;
        }
        return per_cent(reached);
    }
    return with_simulated_sessions(module, [&](SimulatedSessions& sessions) {
        if (all_native({base_unit, initial_balance, goal, max_loss})) {
            return per_cent(sessions.reaching_goal(
                session_amounts(base_unit, initial_balance, goal, max_loss), repetitions));
        }
        std::int64_t reached = 0;
        for (std::int64_t session = 0; session < repetitions; ++session) {
            sessions.finish();
            reached += sessions.reaching_goal(
                session_amounts(base_unit, initial_balance, goal, max_loss), 1);
        }
        return per_cent(reached);
    });
}

// A list or a tuple of candidates, with amounts, that compute natively:
// their comparisons and conversions run no Python code, so that nothing
// else can draw while the estimates of all candidates share one transfer of
// the generator's state.
bool plain_table(pyapi::handle base_units, pyapi::handle initial_balance, pyapi::handle goal,
                 pyapi::handle max_loss) {
    if (!pyapi::is_exact_list(base_units) && !pyapi::is_exact_tuple(base_units)) {
        return false;
    }
    const Py_ssize_t count = pyapi::size(base_units);
    for (Py_ssize_t index = 0; index < count; ++index) {
        if (!computes_natively(pyapi::item(base_units, index))) {
            return false;
        }
    }
    return all_native({initial_balance, goal, max_loss});
}

std::vector<double> plain_percentages(pyapi::handle module, pyapi::handle base_units,
                                      pyapi::handle initial_balance, pyapi::handle goal,
                                      pyapi::handle max_loss) {
    return with_simulated_sessions(module, [&](SimulatedSessions& sessions) {
        std::vector<double> percentages;
        const Py_ssize_t count = pyapi::size(base_units);
        for (Py_ssize_t index = 0; index < count; ++index) {
            const pyapi::object base_unit = pyapi::item(base_units, index);
            percentages.push_back(
                admissible(base_unit, initial_balance, goal, max_loss)
                    ? per_cent(sessions.reaching_goal(
                          session_amounts(base_unit, initial_balance, goal, max_loss),
                          repetitions))
                    : 0.0);
        }
        return percentages;
    });
}

std::vector<double> percentages_of(pyapi::handle module, pyapi::handle base_units,
                                   pyapi::handle initial_balance, pyapi::handle goal,
                                   pyapi::handle max_loss) {
    const bool own_simulator =
        pyapi::attr(module, "Morandel_Simulator").is(state_of(module).own_simulator);
    if (own_simulator && plain_table(base_units, initial_balance, goal, max_loss)) {
        return plain_percentages(module, base_units, initial_balance, goal, max_loss);
    }
    std::vector<double> percentages;
    pyapi::for_each(base_units, [&](pyapi::handle base_unit) {
        percentages.push_back(
            admissible(base_unit, initial_balance, goal, max_loss)
                ? goal_probability(module, base_unit, initial_balance, goal, max_loss)
                : 0.0);
    });
    return percentages;
}

}  // namespace

pyapi::object morandel_simulator(pyapi::handle module, pyapi::handle base_unit,
                                 pyapi::handle initial_balance, pyapi::handle goal,
                                 pyapi::handle max_loss) {
    const bool reached = session_reaches_goal(module, base_unit, initial_balance, goal, max_loss);
    return pyapi::text(reached ? "yes" : "no");
}

pyapi::object morandel_percentage(pyapi::handle module, pyapi::handle base_unit,
                                  pyapi::handle initial_balance, pyapi::handle goal,
                                  pyapi::handle max_loss, pyapi::handle /*extra_1*/,
                                  pyapi::handle /*extra_2*/) {
    pyapi::print_line(module, pyapi::text("Please wait while calculating the probability ..."));
    return pyapi::real(goal_probability(module, base_unit, initial_balance, goal, max_loss));
}

pyapi::object morandel_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                         pyapi::handle table, pyapi::handle currency,
                                         pyapi::handle initial_balance, pyapi::handle goal,
                                         pyapi::handle max_loss, pyapi::handle /*extra*/) {
    pyapi::print_line(module,
                      pyapi::text("Please wait while calculating the optimal base unit ..."));
    const pyapi::object tessivar = pyapi::attr(module, "Tessivar");
    const pyapi::object base_units =
        pyapi::call_method(tessivar, "get_base_units", casino, table, currency);
    const std::vector<double> percentages =
        percentages_of(module, base_units, initial_balance, goal, max_loss);
    const std::size_t best = best_percentage(percentages);
    const pyapi::object chosen = pyapi::item(base_units, static_cast<Py_ssize_t>(best));
    return pyapi::pair_of(chosen, pyapi::real(percentages[best]));
}

}  // namespace morandel
