#include "decision_callable.hpp"

#include "../host_contract.hpp"
#include "../money_arguments.hpp"
#include "../observation/uncovered_run.hpp"
#include "evaluation_rules.hpp"
#include "exact_solve.hpp"

#include <morandel/odds/table_waits.hpp>

#include <pyapi/containers.hpp>
#include <pyapi/values.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace morandel {

namespace {

std::vector<pyapi::object> items_of(pyapi::handle sequence) {
    std::vector<pyapi::object> items;
    pyapi::for_each(
        sequence, [&](pyapi::handle item) { items.push_back(pyapi::object::borrow(item.ptr())); });
    return items;
}

// A base unit the player names: a whole number of cents above 0.
pyapi::object whole_cent_base_unit(pyapi::handle base_unit) {
    const Money unit = amount_as_given(base_unit);
    if (!(Money::whole(0) < unit) || !(round2(unit) == unit)) {
        pyapi::raise(PyExc_ValueError, "base_units must be whole cents above 0");
    }
    return pyapi::object::borrow(base_unit.ptr());
}

struct TableTime {
    int wait_count = 0;
    HistoryRead history = HistoryRead::latest_run;
    double spin_seconds = 0;
};

constexpr int default_wait = 2;
constexpr double default_spin_seconds = 20;

// The wait count (None: 2) and the seconds a spin takes (None: 20).
TableTime table_time_of(pyapi::handle casino, pyapi::handle wait, pyapi::handle spin_seconds) {
    const bool waits_by_default = wait.is(pyapi::none());
    if (!waits_by_default && (!pyapi::is_int(wait) || pyapi::is_bool(wait))) {
        pyapi::raise(PyExc_TypeError, "wait must be an int");
    }
    const long long wait_count = waits_by_default ? default_wait : pyapi::whole_value(wait);
    if (wait_count > 1000) {
        pyapi::raise(PyExc_ValueError, "wait must be at most 1000");
    }
    const double seconds = spin_seconds.is(pyapi::none())
                               ? default_spin_seconds
                               : amount_as_given(spin_seconds).as_double();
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

// The figures of one cell, in money and per cent; None where a simulation
// does not tell them.
void set_figures(pyapi::handle row, const SessionFigures& figures, const SessionAmounts& amounts,
                 const TableTime& time) {
    const std::optional<ExactOdds>& exact = figures.exact;
    for (const Outcome outcome : outcomes) {
        const bool told = exact || outcome == Outcome::won;
        pyapi::set_key(row, outcome_name(outcome),
                       told ? pyapi::real(100 * (exact ? exact->probability(outcome)
                                                       : figures.goal_probability()))
                            : pyapi::none());
    }
    pyapi::set_key(row, "method", pyapi::text(exact ? "exact" : "simulated"));
    const double final_balance = figures.expected_final_cents() / 100;
    set_real(row, "expected_final_balance", final_balance);
    set_real(row, "expected_loss", amounts.initial_balance.as_double() - final_balance);
    // The session's figures, solved with the odds; a simulation tells none
    // but the spread.
    const std::optional<SessionDetail> detail =
        exact ? exact->detail : std::optional<SessionDetail>{};
    const auto exact_only = [&](const char* key, auto&& value) {
        pyapi::set_key(row, key, detail ? pyapi::real(value(*detail)) : pyapi::none());
    };
    exact_only("expected_wagered",
               [](const SessionDetail& session) { return session.expected_wagered_cents / 100; });
    set_real(row, "expected_spins", figures.expected_spins());
    exact_only("expected_progressions",
               [](const SessionDetail& session) { return session.expected_progressions; });
    const auto waiting = [&](const SessionDetail& session) {
        return expected_waiting_spins(session.expected_progressions, time.wait_count, time.history);
    };
    exact_only("expected_waiting_spins", waiting);
    exact_only("expected_hours", [&](const SessionDetail& session) {
        return (exact->expected_spins + waiting(session)) * time.spin_seconds / 3600;
    });
    set_real(row, "final_balance_sd",
             detail ? detail->final_sd_cents / 100
                    : std::sqrt(figures.simulated->final_variance) / 100);
    pyapi::object by_end = pyapi::new_dict();
    for (const Outcome outcome : outcomes) {
        const std::optional<double> given =
            detail ? detail->final_cents_given(outcome) : std::nullopt;
        pyapi::set_key(by_end, outcome_name(outcome),
                       given ? pyapi::real(*given / 100) : pyapi::none());
    }
    pyapi::set_key(row, "final_balance_by_end", by_end);
}

}  // namespace

// The cells of one goal and max loss: the choice among the base units that
// count (the others none), and the figures of those that do not, shown
// though the choice counts them 0.
struct PairCells {
    std::size_t choice;
    std::optional<std::size_t> uncounted;  // the choice of the base units that do not count
};

pyapi::object morandel_exact_decision(pyapi::handle module, pyapi::handle casino,
                                      pyapi::handle table, pyapi::handle currency,
                                      pyapi::handle initial_balance, pyapi::handle goals,
                                      pyapi::handle max_losses, pyapi::handle base_units,
                                      pyapi::handle wait, pyapi::handle spin_seconds,
                                      pyapi::handle position_limits, pyapi::handle max_memory_mib) {
    const std::vector<pyapi::object> goal_list = items_of(goals);
    const std::vector<pyapi::object> max_loss_list = items_of(max_losses);
    const TableTime time = table_time_of(casino, wait, spin_seconds);
    const std::size_t memory_bound = memory_bound_of(max_memory_mib);
    // The host's answers are checked before any cell is solved, as the
    // best base unit checks them.
    const TableHost host(module, casino, table);
    pyapi::object units = pyapi::new_list();
    if (base_units.is(pyapi::none())) {
        units = pyapi::object::borrow(chip_values(host, currency).ptr());
    } else {
        for (const pyapi::object& unit : items_of(base_units)) {
            pyapi::append(units, whole_cent_base_unit(unit));
        }
    }
    const std::vector<pyapi::object> unit_list = items_of(units);
    const TableLimits table_limits{amount_as_given(corner_limit(host)),
                                   position_stops_at(host, position_limits)};
    std::vector<ChoiceAsked> asked;
    std::vector<PairCells> pairs;
    for (const pyapi::object& goal : goal_list) {
        for (const pyapi::object& max_loss : max_loss_list) {
            pairs.push_back({asked.size(), std::nullopt});
            asked.push_back(counting_candidates(units, initial_balance, goal, max_loss));
            ChoiceAsked uncounted{rounded_session_amounts(initial_balance, goal, max_loss), {}};
            for (std::size_t unit = 0; unit < unit_list.size(); ++unit) {
                uncounted.candidates.push_back(
                    asked[pairs.back().choice].candidates[unit]
                        ? std::nullopt
                        : std::optional(playable_base_unit(unit_list[unit])));
            }
            if (std::ranges::any_of(uncounted.candidates,
                                    [](const auto& unit) { return unit.has_value(); })) {
                pairs.back().uncounted = asked.size();
                asked.push_back(std::move(uncounted));
            }
        }
    }
    const std::vector<BaseUnitChoice> choices =
        choose_exact_base_units(asked, table_limits, memory_bound);
    pyapi::object rows = pyapi::new_list();
    std::size_t pair = 0;
    for (const pyapi::object& goal : goal_list) {
        for (const pyapi::object& max_loss : max_loss_list) {
            const PairCells& cells = pairs[pair++];
            const BaseUnitChoice& choice = choices[cells.choice];
            for (std::size_t unit = 0; unit < unit_list.size(); ++unit) {
                const bool counted = choice.candidates[unit].figures.has_value();
                const ChoiceAsked& session = asked[counted ? cells.choice : *cells.uncounted];
                const BaseUnitChoice& solved = counted ? choice : choices[*cells.uncounted];
                pyapi::object row = pyapi::new_dict();
                pyapi::set_key(row, "goal", goal);
                pyapi::set_key(row, "max_loss", max_loss);
                pyapi::set_key(row, "base_unit", unit_list[unit]);
                set_figures(row, *solved.candidates[unit].figures, session.amounts, time);
                pyapi::set_key(row, "best", pyapi::boolean(unit == choice.best));
                pyapi::append(rows, row);
            }
        }
    }
    return rows;
}

}  // namespace morandel
