#include "evaluation_callables.hpp"

#include "../module_state.hpp"
#include "../money_arguments.hpp"
#include "../output.hpp"
#include "session_runs.hpp"

#include <pyapi/arguments.hpp>
#include <pyapi/call.hpp>
#include <pyapi/module.hpp>

#include <vector>

namespace morandel {

namespace {

constexpr std::int64_t repetitions = 1000;

const pyapi::parameters simulator_parameters{
    "Morandel_Simulator", std::array{"base_unit", "initial_balance", "goal", "max_loss"}};
const pyapi::parameters percentage_parameters{
    "Morandel_Percentage",
    std::array{"base_unit", "initial_balance", "goal", "max_loss", "extra_1", "extra_2"}};
const pyapi::parameters optimal_parameters{
    "Morandel_Optimal_Base_Unit",
    std::array{"casino", "table", "currency", "initial_balance", "goal", "max_loss", "extra"}};

// The simulator's rounding of its inputs, in its order, then the base unit.
SessionAmounts session_amounts(pyapi::handle base_unit, pyapi::handle initial_balance,
                               pyapi::handle goal, pyapi::handle max_loss) {
    const Money initial = rounded_amount(initial_balance);
    const Money loss = rounded_amount(max_loss);
    const Money profit = rounded_amount(goal);
    const Money unit = playable_base_unit(base_unit);
    return {unit, initial, profit, loss};
}

// The estimate in per cent from 1000 sessions of Morandel_Simulator as the
// module's namespace holds it.
double goal_probability(pyapi::handle module, pyapi::handle base_unit,
                        pyapi::handle initial_balance, pyapi::handle goal,
                        pyapi::handle max_loss) {
    const pyapi::object simulator = pyapi::attr(module, "Morandel_Simulator");
    std::int64_t reached = 0;
    if (simulator.is(state_of(module).own_simulator)) {
        reached = sessions_reaching_goal(
            module, session_amounts(base_unit, initial_balance, goal, max_loss), repetitions);
    } else {
        const pyapi::object yes = pyapi::text("yes");
        for (std::int64_t session = 0; session < repetitions; ++session) {
            const pyapi::object answer =
                pyapi::call(simulator, base_unit, initial_balance, goal, max_loss);
            reached += pyapi::equals(answer, yes) ? 1 : 0;
        }
    }
    return round2(Money::whole(reached * 100).ratio(1, repetitions)).as_double();
}

}  // namespace

const char morandel_simulator_doc[] =
    "Morandel_Simulator($module, /, base_unit, initial_balance, goal, max_loss)\n--\n\n"
    "Play one Morandel session on random spins of the interpreter's shared\n"
    "generator; return \"yes\" when it reached its goal, else \"no\".";

const char morandel_percentage_doc[] =
    "Morandel_Percentage($module, /, base_unit, initial_balance, goal, max_loss, extra_1, "
    "extra_2)\n--\n\n"
    "Estimate in per cent the probability of reaching the goal from 1000\n"
    "simulated sessions. The last two arguments are accepted and not used.";

const char morandel_optimal_base_unit_doc[] =
    "Morandel_Optimal_Base_Unit($module, /, casino, table, currency, initial_balance, goal, "
    "max_loss, extra)\n--\n\n"
    "Return (base_unit, per_cent): the table's chip value with the best\n"
    "estimated probability of reaching the goal, the first of equal ones.\n"
    "The last argument is accepted and not used.";

PyObject* morandel_simulator(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                             PyObject* kwnames) noexcept {
    return pyapi::guarded([&] {
        const auto [base_unit, initial_balance, goal, max_loss] =
            pyapi::bind(simulator_parameters, args, nargs, kwnames);
        const SessionAmounts amounts = session_amounts(base_unit, initial_balance, goal, max_loss);
        return pyapi::text(sessions_reaching_goal(module, amounts, 1) == 1 ? "yes" : "no");
    });
}

PyObject* morandel_percentage(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                              PyObject* kwnames) noexcept {
    return pyapi::guarded([&] {
        const auto bound = pyapi::bind(percentage_parameters, args, nargs, kwnames);
        print_line(module, "Please wait while calculating the probability ...");
        return pyapi::real(goal_probability(module, bound[0], bound[1], bound[2], bound[3]));
    });
}

PyObject* morandel_optimal_base_unit(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                                     PyObject* kwnames) noexcept {
    return pyapi::guarded([&] {
        const auto [casino, table, currency, initial_balance, goal, max_loss, extra] =
            pyapi::bind(optimal_parameters, args, nargs, kwnames);
        print_line(module, "Please wait while calculating the optimal base unit ...");
        const pyapi::object tessivar = pyapi::attr(module, "Tessivar");
        const pyapi::object base_units =
            pyapi::call_method(tessivar, "get_base_units", casino, table, currency);
        std::vector<double> percentages;
        const pyapi::object candidates = pyapi::checked(PyObject_GetIter(base_units.ptr()));
        while (pyapi::object base_unit = pyapi::object::steal(PyIter_Next(candidates.ptr()))) {
            const bool admissible = pyapi::compare(base_unit, goal, Py_LE) &&
                                    pyapi::compare(base_unit, initial_balance, Py_LE) &&
                                    pyapi::compare(base_unit, max_loss, Py_LE);
            percentages.push_back(
                admissible ? goal_probability(module, base_unit, initial_balance, goal, max_loss)
                           : 0.0);
        }
        pyapi::throw_if_error();
        if (percentages.empty()) {
            pyapi::raise(PyExc_ValueError, "max() arg is an empty sequence");
        }
        std::size_t best = 0;
        for (std::size_t index = 1; index < percentages.size(); ++index) {
            if (percentages[index] > percentages[best]) {
                best = index;
            }
        }
        const pyapi::object chosen =
            pyapi::item(base_units, static_cast<Py_ssize_t>(best));
        const pyapi::object estimate = pyapi::real(percentages[best]);
        return pyapi::checked(PyTuple_Pack(2, chosen.ptr(), estimate.ptr()));
    });
}

}  // namespace morandel
