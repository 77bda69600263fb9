#include "exact_callables.hpp"

#include "../host_contract.hpp"
#include "../money_arguments.hpp"
#include "evaluation_rules.hpp"
#include "exact_solve.hpp"
#include "position_limit_entry.hpp"

#include <morandel/simulation/estimate_band.hpp>

#include <pyapi/call.hpp>
#include <pyapi/containers.hpp>
#include <pyapi/values.hpp>

#include <morandel/best_choice.hpp>

#include <numeric>
#include <optional>
#include <vector>

namespace morandel {

namespace {

// The table limit as an amount, checked as the host's is; None for no limit.
std::optional<Money> table_limit_amount(pyapi::handle max_corner) {
    if (max_corner.is(pyapi::none())) {
        return std::nullopt;
    }
    if (!is_table_limit(max_corner)) {
        pyapi::raise_format(PyExc_TypeError,
                            "max_corner must be None or an int or float, not NaN; got %R",
                            max_corner);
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

const char* method_name(const SessionFigures& figures) {
    return figures.is_exact() ? "exact" : "simulated";
}

// Per chip value: its chance, how it was found, the standard error, and
// whether a simulated one is within two standard errors of the best.
pyapi::object candidate_details(pyapi::handle base_units, const std::vector<double>& percentages,
                                const std::vector<std::optional<SessionFigures>>& found,
                                std::size_t best) {
    const auto error = [&](std::size_t index) {
        return found[index] ? per_cent(found[index]->goal_standard_error()) : 0.0;
    };
    pyapi::object list = pyapi::new_list();
    for (std::size_t index = 0; index < percentages.size(); ++index) {
        pyapi::object entry = pyapi::new_dict();
        pyapi::set_key(entry, "base_unit", pyapi::item(base_units, static_cast<Py_ssize_t>(index)));
        set_item(entry, "Won", percentages[index]);
        pyapi::set_key(entry, "method",
                       pyapi::text(found[index] ? method_name(*found[index]) : "not admissible"));
        set_item(entry, "standard_error", error(index));
        const bool simulated = found[index] && !found[index]->is_exact();
        const bool near = index != best && simulated &&
                          near_best(percentages[best], error(best), percentages[index],
                                    error(index));
        pyapi::set_key(entry, "near_best", pyapi::boolean(near));
        pyapi::append(list, entry);
    }
    return list;
}

}  // namespace

pyapi::object morandel_exact_outcomes(pyapi::handle /*module*/, pyapi::handle base_unit,
                                      pyapi::handle initial_balance, pyapi::handle goal,
                                      pyapi::handle max_loss, pyapi::handle max_corner,
                                      pyapi::handle max_memory_mib, pyapi::handle max_bets) {
    const SessionAmounts amounts =
        SessionArguments(base_unit, initial_balance, goal, max_loss).amounts();
    const std::optional<Money> corner = table_limit_amount(max_corner);
    const std::optional<PositionLimits> position_limits = position_limits_argument(max_bets);
    const std::size_t memory_bound = memory_bound_of(max_memory_mib);
    const SessionFigures figures = solve_exact_session(amounts, corner, memory_bound);
    pyapi::object result = pyapi::new_dict();
    for (const Outcome outcome : outcomes) {
        if (figures.exact) {
            set_item(result, outcome_name(outcome), per_cent(figures.exact->probability(outcome)));
        } else {
            // The simulation tells the goal from the rest only.
            pyapi::set_key(result, outcome_name(outcome),
                           outcome == Outcome::won ? pyapi::real(per_cent(
                                                         figures.goal_probability()))
                                                   : pyapi::none());
        }
    }
    set_item(result, "expected_spins", figures.expected_spins());
    set_item(result, "expected_final_balance", figures.expected_final_cents() / 100);
    pyapi::set_key(result, "estimate_band", estimate_band_of(figures.goal_probability()));
    pyapi::set_key(result, "method", pyapi::text(method_name(figures)));
    set_item(result, "standard_error", per_cent(figures.goal_standard_error()));
    if (position_limits) {
        pyapi::set_key(result, "position_limit",
                       position_limit_entry(amounts, corner, *position_limits, memory_bound));
    }
    return result;
}

pyapi::object morandel_exact_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                               pyapi::handle table, pyapi::handle currency,
                                               pyapi::handle initial_balance, pyapi::handle goal,
                                               pyapi::handle max_loss,
                                               pyapi::handle max_memory_mib,
                                               pyapi::handle details) {
    const std::size_t memory_bound = memory_bound_of(max_memory_mib);
    const bool detailed = !details.is(pyapi::none()) && pyapi::truth(details);
    // Both answers are checked before any candidate is solved.
    const TableHost host(module, casino, table);
    const pyapi::object base_units = chip_values(host, currency);
    const std::optional<Money> max_corner = amount_as_given(corner_limit(host));
    std::vector<std::optional<SessionFigures>> found;
    const auto chance_per_cent = [&](pyapi::handle base_unit) {
        const SessionAmounts amounts =
            SessionArguments(base_unit, initial_balance, goal, max_loss).amounts();
        found.emplace_back(solve_exact_session(amounts, max_corner, memory_bound));
        return per_cent(found.back()->goal_probability());
    };
    std::vector<double> percentages;
    pyapi::for_each(base_units, [&](pyapi::handle base_unit) {
        const bool counts = admissible(base_unit, initial_balance, goal, max_loss);
        if (!counts) {
            found.emplace_back(std::nullopt);
        }
        percentages.push_back(counts ? chance_per_cent(base_unit) : 0.0);
    });
    // The first of the best among the admissible ones only: a candidate
    // that counts 0 is never recommended, even when every other one is at 0.
    const auto ranked = [&](std::size_t index) {
        return found[index] ? percentages[index] : -1.0;
    };
    std::vector<std::size_t> indices(percentages.size());
    std::iota(indices.begin(), indices.end(), std::size_t{0});
    const std::size_t best = first_of_best(indices, ranked);
    if (!found[best]) {
        pyapi::raise_format(PyExc_ValueError,
                            "no chip value of Tessivar.get_base_units at %R / %R is a base unit "
                            "to recommend: each of %R is above the goal %R, the balance %R or "
                            "the max loss %R",
                            casino, table, base_units, goal, initial_balance, max_loss);
    }
    const pyapi::object chosen = pyapi::item(base_units, static_cast<Py_ssize_t>(best));
    const pyapi::object chance = pyapi::real(percentages[best]);
    if (!detailed) {
        return pyapi::pair_of(chosen, chance);
    }
    return pyapi::triple_of(chosen, chance,
                            candidate_details(base_units, percentages, found, best));
}

}  // namespace morandel
