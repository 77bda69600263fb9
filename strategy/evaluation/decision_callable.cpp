/*
 * Weighs a grid of goals, max losses and base units and answers a flat Python list of dicts, one
 * per cell. The arguments and the host's limits and chips are read first, then one question per
 * goal and max loss, with a shared list of converted base units, goes to decide_exact_base_units
 * in a single call. The answers are matched to the questions by position alone, so the loops that
 * ask and the loops that write rows must run in the same order. Cents and probabilities become
 * money and per cent only as the rows are written.
 */
#include "decision_callable.hpp"

#include "../host_contract.hpp"
#include "../money_arguments.hpp"
#include "../observation/uncovered_run.hpp"
#include "evaluation_rules.hpp"
#include "exact_solve.hpp"

#include <morandel/odds/decision_grid.hpp>
#include <morandel/odds/session_costs.hpp>

#include <pyapi/containers.hpp>
#include <pyapi/values.hpp>

#include <cmath>
#include <optional>
#include <vector>

namespace morandel {

namespace {

// Walks the argument once into a vector. The goals and max losses are looped over twice later, to
// ask and to write rows, and both loops must see the same items.
std::vector<pyapi::object> items_of(pyapi::handle sequence) {
    std::vector<pyapi::object> items;
    pyapi::for_each(
        sequence, [&](pyapi::handle item) { items.push_back(pyapi::object::borrow(item.ptr())); });
    return items;
}

// A base unit the player names: a whole number of cents above 0.
pyapi::object whole_cent_base_unit(pyapi::handle base_unit) {
    const Money unit = amount_as_given(base_unit);
    // With cents as the unit, 0.05 passes, 0 and -1 fail the first test, and 0.015 fails the
    // second because rounding changes it.
    if (!(Money::whole(0) < unit) || !(round2(unit) == unit)) {
        pyapi::raise(PyExc_ValueError, "base_units must be whole cents above 0");
    }
    // The player's own object goes back, not the Money, so that "base_unit" in a row shows the
    // value as it was given.
    return pyapi::object::borrow(base_unit.ptr());
}

// The wait count (None: 2) and the seconds a spin takes (None: 20).
TableTime table_time_of(pyapi::handle casino, pyapi::handle wait, pyapi::handle spin_seconds) {
    const bool waits_by_default = wait.is(pyapi::none());
    // A Python bool is also an int, so without the second test True would be taken as a wait of 1.
    if (!waits_by_default && (!pyapi::is_int(wait) || pyapi::is_bool(wait))) {
        pyapi::raise(PyExc_TypeError, "wait must be an int");
    }
    // The defaults come from a default-made TableTime, so they are not written a second time here.
    const long long wait_count =
        waits_by_default ? TableTime{}.wait_count : pyapi::whole_value(wait);
    // Tested while the count is still a long long: 4294967297 is refused here, where the cast to
    // int below would have made it 1.
    if (wait_count > 1000) {
        pyapi::raise(PyExc_ValueError, "wait must be at most 1000");
    }
    const double seconds = spin_seconds.is(pyapi::none())
                               ? TableTime{}.spin_seconds
                               : amount_as_given(spin_seconds).as_double();
    // The negated form also refuses NaN, for which every ordered comparison is false; isfinite
    // refuses infinity.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        pyapi::raise(PyExc_ValueError, "spin_seconds must be a finite number above 0");
    }
    return {static_cast<int>(wait_count),
            reads_only_changes(casino) ? HistoryRead::latest_result : HistoryRead::latest_run,
            seconds};
}

void set_real(pyapi::handle dict, const char* key, double value) {
    pyapi::set_key(dict, key, pyapi::real(value));
}

// An empty value is stored as None rather than left out, so the key is there in either case.
void set_optional(pyapi::handle dict, const char* key, const std::optional<double>& value) {
    pyapi::set_key(dict, key, value ? pyapi::real(*value) : pyapi::none());
}

// The figures of one cell, in money and per cent; None where a simulation
// does not tell them.
void set_figures(pyapi::handle row, const SessionFigures& figures, const SessionAmounts& amounts,
                 const TableTime& time) {
    const std::optional<ExactOdds>& exact = figures.exact;
    for (const Outcome outcome : outcomes) {
        // Without exact odds only the Won share is known. The other outcomes still get their key,
        // and a probability of 0.25 is written as 25.0.
        const bool told = exact || outcome == Outcome::won;
        pyapi::set_key(row, outcome_name(outcome),
                       told ? pyapi::real(100 * (exact ? exact->probability(outcome)
                                                       : figures.goal_probability()))
                            : pyapi::none());
    }
    pyapi::set_key(row, "method", pyapi::text(exact ? "exact" : "simulated"));
    // The wait and the spin time enter a row only here. The solver never receives them, so
    // changing them changes the costs and not the odds.
    const SessionCosts costs = session_costs(figures, amounts.initial_balance, time);
    set_real(row, "expected_final_balance", costs.expected_final_balance);
    set_real(row, "expected_loss", costs.expected_loss);
    set_optional(row, "expected_wagered", costs.expected_wagered);
    set_real(row, "expected_spins", figures.expected_spins());
    set_optional(row, "expected_progressions", costs.expected_progressions);
    set_optional(row, "expected_waiting_spins", costs.expected_waiting_spins);
    set_optional(row, "expected_hours", costs.expected_hours);
    set_real(row, "final_balance_sd", costs.final_balance_sd);
    pyapi::object by_end = pyapi::new_dict();
    for (const Outcome outcome : outcomes) {
        // Empty for a simulated cell, for exact odds without detail, and for an end with no figure
        // of its own; each of these becomes None below.
        const std::optional<double> given =
            exact && exact->detail ? exact->detail->final_cents_given(outcome) : std::nullopt;
        // Cents to money: 12345 is written as 123.45.
        set_optional(by_end, outcome_name(outcome),
                     given ? std::optional(*given / 100) : std::nullopt);
    }
    pyapi::set_key(row, "final_balance_by_end", by_end);
}

}  // namespace

// The row for goal g, max loss m and unit u stands at (g * M + m) * U + u: with 2 goals, 3 max
// losses and 4 units, the last row is (1 * 3 + 2) * 4 + 3 = 23.
pyapi::object morandel_exact_decision(pyapi::handle module, pyapi::handle casino,
                                      pyapi::handle table, pyapi::handle currency,
                                      pyapi::handle initial_balance, pyapi::handle goals,
                                      pyapi::handle max_losses, pyapi::handle base_units,
                                      pyapi::handle wait, pyapi::handle spin_seconds,
                                      pyapi::handle position_limits, pyapi::handle max_memory_mib,
                                      pyapi::handle progress) {
    const std::vector<pyapi::object> goal_list = items_of(goals);
    const std::vector<pyapi::object> max_loss_list = items_of(max_losses);
    const TableTime time = table_time_of(casino, wait, spin_seconds);
    const std::size_t memory_bound = memory_bound_of(max_memory_mib);
    check_progress_argument(progress);
    // The host's answers are checked before any cell is solved, as the
    // best base unit checks them.
    const TableHost host(module, casino, table);
    pyapi::object units = pyapi::new_list();
    if (base_units.is(pyapi::none())) {
        // The host's chips are taken as it names them; the whole-cent check is only for units the
        // player names.
        units = pyapi::object::borrow(chip_values(host, currency).ptr());
    } else {
        for (const pyapi::object& unit : items_of(base_units)) {
            pyapi::append(units, whole_cent_base_unit(unit));
        }
    }
    const std::vector<pyapi::object> unit_list = items_of(units);
    const TableLimits table_limits{amount_as_given(corner_limit(host)),
                                   position_stops_at(host, position_limits)};
    std::vector<DecisionAsked> asked;
    std::vector<Money> played;
    played.reserve(unit_list.size());
    for (const pyapi::object& goal : goal_list) {
        for (const pyapi::object& max_loss : max_loss_list) {
            DecisionAsked pair{rounded_session_amounts(initial_balance, goal, max_loss), {}};
            for (const pyapi::object& unit : unit_list) {
                // One flag per unit, in unit_list order, from the values as given rather than the
                // rounded amounts. With goal 5, max loss 10 and balance 100, units 1, 5 and 20
                // give true, true, false.
                pair.counts.push_back(admissible(unit, initial_balance, goal, max_loss));
            }
            asked.push_back(std::move(pair));
        }
    }
    for (const pyapi::object& unit : unit_list) {
        // Converted once for the whole grid, and also when a unit counts for no pair, so that
        // played[i] belongs to unit_list[i].
        played.push_back(playable_base_unit(unit));
    }
    // The work runs on another thread without the interpreter's lock, so it is given converted
    // amounts and flags, not the Python values.
    const std::vector<DecisionPair> pairs =
        decide_exact_base_units(asked, played, table_limits, memory_bound, progress);
    pyapi::object rows = pyapi::new_list();
    std::size_t pair = 0;
    for (const pyapi::object& goal : goal_list) {
        for (const pyapi::object& max_loss : max_loss_list) {
            const DecisionPair& cells = pairs[pair];
            for (std::size_t unit = 0; unit < unit_list.size(); ++unit) {
                pyapi::object row = pyapi::new_dict();
                pyapi::set_key(row, "goal", goal);
                pyapi::set_key(row, "max_loss", max_loss);
                pyapi::set_key(row, "base_unit", unit_list[unit]);
                set_figures(row, *cells.cells[unit].figures, asked[pair].amounts, time);
                // Compared by index, so at most one row of a pair is marked, even when two units
                // have equal figures.
                pyapi::set_key(row, "best", pyapi::boolean(unit == cells.best));
                pyapi::append(rows, row);
            }
            // Advances once per max loss, in step with the push_back on `asked` above.
            ++pair;
        }
    }
    return rows;
}

}  // namespace morandel
