#include "exact_callables.hpp"

#include "../host_calls.hpp"
#include "../money_arguments.hpp"
#include "evaluation_rules.hpp"
#include "exact_solve.hpp"

#include <pyapi/call.hpp>

#include <optional>
#include <vector>

namespace morandel {

namespace {

// The table limit as an amount; None for no limit.
std::optional<Money> table_limit_amount(pyapi::handle max_corner) {
    if (max_corner.ptr() == Py_None) {
        return std::nullopt;
    }
    return money_of(max_corner);
}

double per_cent(double probability) { return 100 * probability; }

void set_item(pyapi::handle dict, const char* key, double value) {
    pyapi::check_status(PyDict_SetItemString(dict.ptr(), key, pyapi::real(value).ptr()));
}

}  // namespace

const char morandel_exact_outcomes_doc[] =
    "Morandel_Exact_Outcomes($module, /, base_unit, initial_balance, goal, max_loss, "
    "max_corner=None)\n--\n\n"
    "The exact odds of one live session with these amounts at a table whose\n"
    "corner-bet limit is max_corner (None: no table limit, the simulator's\n"
    "session): a dict of the per cent of sessions that end \"Won\", \"Lost\",\n"
    "\"Table Limit\" and \"Tied\", the \"expected_spins\" and the\n"
    "\"expected_final_balance\". ValueError when the chain is too large.";

const char morandel_exact_optimal_base_unit_doc[] =
    "Morandel_Exact_Optimal_Base_Unit($module, /, casino, table, currency, initial_balance, "
    "goal, max_loss)\n--\n\n"
    "Return (base_unit, per_cent): the table's chip value with the best exact\n"
    "probability of a \"Won\" session at that table, its corner-bet limit\n"
    "included, the first of equal ones; a chip value above the goal, the\n"
    "balance or the max loss counts 0.";

pyapi::object morandel_exact_outcomes(pyapi::handle /*module*/, pyapi::handle base_unit,
                                      pyapi::handle initial_balance, pyapi::handle goal,
                                      pyapi::handle max_loss, pyapi::handle max_corner) {
    const SessionAmounts amounts = session_amounts(base_unit, initial_balance, goal, max_loss);
    const ExactOdds odds = solve_exact_session(amounts, table_limit_amount(max_corner));
    pyapi::object outcomes = pyapi::checked(PyDict_New());
    set_item(outcomes, "Won", per_cent(odds.goal_probability));
    set_item(outcomes, "Lost", per_cent(odds.lost_probability));
    set_item(outcomes, "Table Limit", per_cent(odds.table_limit_probability));
    set_item(outcomes, "Tied", per_cent(odds.tied_probability));
    set_item(outcomes, "expected_spins", odds.expected_spins);
    set_item(outcomes, "expected_final_balance", odds.expected_final_cents / 100);
    return outcomes;
}

pyapi::object morandel_exact_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                               pyapi::handle table, pyapi::handle currency,
                                               pyapi::handle initial_balance, pyapi::handle goal,
                                               pyapi::handle max_loss) {
    const pyapi::object base_units = tessivar(module, "get_base_units", casino, table, currency);
    const pyapi::object max_bets = tessivar(module, "max_bets", casino, table);
    const std::optional<Money> max_corner = money_of(pyapi::item(max_bets, 3));
    std::vector<double> percentages;
    const pyapi::object candidates = pyapi::checked(PyObject_GetIter(base_units.ptr()));
    while (pyapi::object base_unit = pyapi::object::steal(PyIter_Next(candidates.ptr()))) {
        percentages.push_back(
            admissible(base_unit, initial_balance, goal, max_loss)
                ? per_cent(solve_exact_session(
                               session_amounts(base_unit, initial_balance, goal, max_loss),
                               max_corner)
                               .goal_probability)
                : 0.0);
    }
    pyapi::throw_if_error();
    const std::size_t best = first_of_best(percentages);
    const pyapi::object chosen = pyapi::item(base_units, static_cast<Py_ssize_t>(best));
    const pyapi::object exact = pyapi::real(percentages[best]);
    return pyapi::checked(PyTuple_Pack(2, chosen.ptr(), exact.ptr()));
}

}  // namespace morandel
