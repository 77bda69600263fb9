#include "exact_callables.hpp"

#include "../host_calls.hpp"
#include "../money_arguments.hpp"
#include "evaluation_rules.hpp"
#include "exact_solve.hpp"
#include "position_limit_entry.hpp"

#include <morandel/simulation/estimate_band.hpp>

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

// Where a 1000-session estimate of this session falls 95 % of the time, as
// per cent: the band of Morandel_Percentage for the simulator's session.
pyapi::object estimate_band_of(double goal_probability) {
    const EstimateBand band = estimate_band(goal_probability);
    pyapi::object figures = pyapi::new_dict();
    set_item(figures, "low", estimate_for_count(band.low_count));
    set_item(figures, "high", estimate_for_count(band.high_count));
    set_item(figures, "coverage", per_cent(band.coverage));
    return figures;
}

}  // namespace

pyapi::object morandel_exact_outcomes(pyapi::handle /*module*/, pyapi::handle base_unit,
                                      pyapi::handle initial_balance, pyapi::handle goal,
                                      pyapi::handle max_loss, pyapi::handle max_corner,
                                      pyapi::handle max_bets) {
    const SessionAmounts amounts =
        SessionArguments(base_unit, initial_balance, goal, max_loss).amounts();
    const std::optional<Money> table_limit = table_limit_amount(max_corner);
    const std::optional<PositionLimits> position_limits = position_limits_argument(max_bets);
    const ExactOdds odds = solve_exact_session(amounts, table_limit);
    pyapi::object result = pyapi::new_dict();
    for (const Outcome outcome : outcomes) {
        set_item(result, outcome_name(outcome), per_cent(odds.probability(outcome)));
    }
    set_item(result, "expected_spins", odds.expected_spins);
    set_item(result, "expected_final_balance", odds.expected_final_cents / 100);
    pyapi::set_key(result, "estimate_band", estimate_band_of(odds.goal_probability));
    if (position_limits) {
        pyapi::set_key(result, "position_limit",
                       position_limit_entry(amounts, table_limit, *position_limits));
    }
    return result;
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
