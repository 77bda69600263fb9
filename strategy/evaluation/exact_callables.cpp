#include "exact_callables.hpp"

#include "../host_calls.hpp"
#include "../money_arguments.hpp"
#include "evaluation_rules.hpp"
#include "exact_solve.hpp"

#include <pyapi/call.hpp>
#include <pyapi/containers.hpp>
#include <pyapi/values.hpp>

#include <optional>
#include <vector>

namespace morandel {

namespace {

// The table limit as an amount; None for no limit.
std::optional<Money> table_limit_amount(pyapi::handle max_corner) {
    if (max_corner.is(pyapi::none())) {
        return std::nullopt;
    }
    return amount_as_given(max_corner);
}

double per_cent(double probability) { return 100 * probability; }

void set_item(pyapi::handle dict, const char* key, double value) {
    pyapi::set_key(dict, key, pyapi::real(value));
}

}  // namespace

pyapi::object morandel_exact_outcomes(pyapi::handle /*module*/, pyapi::handle base_unit,
                                      pyapi::handle initial_balance, pyapi::handle goal,
                                      pyapi::handle max_loss, pyapi::handle max_corner) {
    const SessionAmounts amounts =
        SessionArguments(base_unit, initial_balance, goal, max_loss).amounts();
    const ExactOdds odds = solve_exact_session(amounts, table_limit_amount(max_corner));
    pyapi::object outcomes = pyapi::new_dict();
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
    const std::optional<Money> max_corner = amount_as_given(pyapi::item(max_bets, 3));
    const auto exact_per_cent = [&](pyapi::handle base_unit) {
        const SessionAmounts amounts =
            SessionArguments(base_unit, initial_balance, goal, max_loss).amounts();
        return per_cent(solve_exact_session(amounts, max_corner).goal_probability);
    };
    return best_candidate(base_units, candidate_percentages(base_units, initial_balance, goal,
                                                            max_loss, exact_per_cent));
}

}  // namespace morandel
