/*
 * Gives Python the odds of a single session as a dict, and the chip value with the best chance at
 * a host's table as a tuple. Both entry points read their arguments and limits, hand them to the
 * solver and turn probabilities into per cent on the way out. The solver answers with exact odds
 * or with a simulation, and the figures carry which it was, so the results can name the method and
 * leave untold outcomes as None. In the choice of a chip, the host's list, the converted
 * candidates and the solver's answers share one index.
 */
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

#include <optional>
#include <string>
#include <vector>

namespace morandel {

namespace {

// The table limit as an amount, checked as the host's is; None for no limit.
std::optional<Money> table_limit_amount(pyapi::handle max_corner) {
    // No limit is an empty optional, which keeps it apart from any number, 0 included.
    if (max_corner.is(pyapi::none())) {
        return std::nullopt;
    }
    // Tested before the conversion, so that the error can show the value exactly as the caller
    // gave it.
    if (!is_table_limit(max_corner)) {
        pyapi::raise_format(PyExc_TypeError,
                            "max_corner must be None or an int or float, not NaN; got %R",
                            max_corner);
    }
    return amount_as_given(max_corner);
}

double per_cent(double probability) { return 100 * probability; }

// The name of the work on this base unit in its progress line.
std::string work_name(pyapi::handle base_unit) {
    const pyapi::object shown = pyapi::formatted(base_unit);
    // The text is copied into a string of its own: `shown` ends with this function, while the name
    // is read later on the work's thread.
    return "base unit " + std::string(pyapi::utf8(shown));
}

// The name of each candidate's work, in the table's order.
std::vector<std::string> work_names(pyapi::handle base_units) {
    // Candidates that are not admissible get a name too, because the work looks its name up by
    // candidate index.
    std::vector<std::string> names;
    pyapi::for_each(base_units,
                    [&](pyapi::handle base_unit) { names.push_back(work_name(base_unit)); });
    return names;
}

void set_item(pyapi::handle dict, const char* key, double value) {
    pyapi::set_key(dict, key, pyapi::real(value));
}

// Where a 1000-session estimate of this session falls 95 % of the time, as
// per cent: the band of Morandel_Percentage for the simulator's session.
pyapi::object estimate_band_of(double goal_probability) {
    const EstimateBand band = estimate_band(goal_probability);
    pyapi::object figures = pyapi::new_dict();
    // The band's ends are counts, which estimate_for_count turns into the estimate's figure; the
    // coverage is a probability and takes the factor of 100 instead.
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
pyapi::object candidate_details(pyapi::handle base_units, const BaseUnitChoice& choice) {
    pyapi::object list = pyapi::new_list();
    // Runs over all candidates, so entry i describes item i of base_units whether or not it was
    // solved.
    for (std::size_t index = 0; index < choice.candidates.size(); ++index) {
        const CandidateOdds& candidate = choice.candidates[index];
        pyapi::object entry = pyapi::new_dict();
        pyapi::set_key(entry, "base_unit", pyapi::item(base_units, static_cast<Py_ssize_t>(index)));
        set_item(entry, outcome_name(Outcome::won), per_cent(candidate.goal_probability()));
        // A candidate without figures was never solved; it is labelled so here and gets a standard
        // error of 0.0 below.
        pyapi::set_key(
            entry, "method",
            pyapi::text(candidate.figures ? method_name(*candidate.figures) : "not admissible"));
        set_item(entry, "standard_error",
                 candidate.figures ? per_cent(candidate.figures->goal_standard_error()) : 0.0);
        pyapi::set_key(entry, "near_best", pyapi::boolean(candidate.near_best));
        pyapi::append(list, entry);
    }
    return list;
}

}  // namespace

pyapi::object morandel_exact_outcomes(pyapi::handle /*module*/, pyapi::handle base_unit,
                                      pyapi::handle initial_balance, pyapi::handle goal,
                                      pyapi::handle max_loss, pyapi::handle max_corner,
                                      pyapi::handle max_memory_mib, pyapi::handle max_bets,
                                      pyapi::handle progress, pyapi::handle position_limits) {
    const SessionAmounts amounts =
        SessionArguments(base_unit, initial_balance, goal, max_loss).amounts();
    // These limits change the session itself, which stops at them. The max_bets read next leave
    // the odds alone and only add an entry to the result.
    const TableLimits table{table_limit_amount(max_corner), position_stops_given(position_limits)};
    const std::optional<PositionLimits> listed_limits = position_limits_argument(max_bets);
    const std::size_t memory_bound = memory_bound_of(max_memory_mib);
    // Checked before the solve, so that a wrong argument does not surface only after long work.
    check_progress_argument(progress);
    const ProgressShown shown{progress, work_name(base_unit)};
    const SessionFigures figures = solve_exact_session(amounts, table, memory_bound, shown);
    pyapi::object result = pyapi::new_dict();
    for (const Outcome outcome : outcomes) {
        // All outcomes get a key in both branches; a caller tests for None, not for a missing key.
        if (figures.exact) {
            set_item(result, outcome_name(outcome), per_cent(figures.exact->probability(outcome)));
        } else {
            // The simulation tells the goal from the rest only.
            pyapi::set_key(result, outcome_name(outcome),
                           outcome == Outcome::won
                               ? pyapi::real(per_cent(figures.goal_probability()))
                               : pyapi::none());
        }
    }
    set_item(result, "expected_spins", figures.expected_spins());
    // The figure is held in cents and reported in money.
    set_item(result, "expected_final_balance", figures.expected_final_cents() / 100);
    // Built from whichever chance was found, so for a simulated session the band rests on the
    // simulated chance.
    pyapi::set_key(result, "estimate_band", estimate_band_of(figures.goal_probability()));
    pyapi::set_key(result, "method", pyapi::text(method_name(figures)));
    set_item(result, "standard_error", per_cent(figures.goal_standard_error()));
    // The key is present only when max_bets gave limits. The entry is worked out under the same
    // memory bound and progress name as the session.
    if (listed_limits) {
        pyapi::set_key(result, "position_limit",
                       position_limit_entry(amounts, table, *listed_limits, memory_bound, shown));
    }
    return result;
}

pyapi::object morandel_exact_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                               pyapi::handle table, pyapi::handle currency,
                                               pyapi::handle initial_balance, pyapi::handle goal,
                                               pyapi::handle max_loss, pyapi::handle max_memory_mib,
                                               pyapi::handle details, pyapi::handle progress,
                                               pyapi::handle position_limits) {
    const std::size_t memory_bound = memory_bound_of(max_memory_mib);
    // Any object is accepted and judged by its Python truth; None counts as false.
    const bool detailed = !details.is(pyapi::none()) && pyapi::truth(details);
    check_progress_argument(progress);
    // Both answers are checked before any candidate is solved.
    const TableHost host(module, casino, table);
    const pyapi::object base_units = chip_values(host, currency);
    const std::optional<Money> max_corner = amount_as_given(corner_limit(host));
    const PositionLimits stops = position_stops_at(host, position_limits);
    // As long as base_units, with empty places for chips that do not count, so choice.best can
    // index the host's list directly.
    const ChoiceAsked counted = counting_candidates(base_units, initial_balance, goal, max_loss);
    const BaseUnitChoice choice =
        choose_exact_base_unit(counted.amounts, counted.candidates, TableLimits{max_corner, stops},
                               memory_bound, CandidatesShown{progress, work_names(base_units)});
    // `best` is an index even where the candidate it names was not solved, so its figures are
    // tested before it is recommended.
    if (!choice.candidates[choice.best].figures) {
        pyapi::raise_format(PyExc_ValueError,
                            "no chip value of Tessivar.get_base_units at %R / %R is a base unit "
                            "to recommend: each of %R is above the goal %R, the balance %R or "
                            "the max loss %R",
                            casino, table, base_units, goal, initial_balance, max_loss);
    }
    // The host's own object is returned, not the converted amount.
    const pyapi::object best = pyapi::item(base_units, static_cast<Py_ssize_t>(choice.best));
    const pyapi::object figure =
        pyapi::real(per_cent(choice.candidates[choice.best].goal_probability()));
    // `details` changes only the shape of the answer, a pair or a triple; the solving above is the
    // same for both.
    if (!detailed) {
        return pyapi::pair_of(best, figure);
    }
    return pyapi::triple_of(best, figure, candidate_details(base_units, choice));
}

}  // namespace morandel
