/*
 * Takes in what the host offers and answers, and either hands it on as checked values or raises a
 * Python error that shows the answer. The functions given a TableHost ask the host and check its
 * reply; the checkers that take a source text serve the host's answers and callers' arguments
 * alike, with the source opening the message. Number tests come before conversions to Money, so
 * that only numbers are converted. Nothing is remembered between calls, so asking twice puts the
 * question to the host twice.
 */
#include "host_contract.hpp"

#include "money_arguments.hpp"

#include <morandel/bet_layout.hpp>
#include <morandel/settlement.hpp>

#include <pyapi/attributes.hpp>
#include <pyapi/containers.hpp>
#include <pyapi/imports.hpp>

#include <array>
#include <cmath>
#include <string>

namespace morandel {

namespace {

// The operations of Tessivar that a session calls, its wait for a run of
// uncovered numbers included.
constexpr std::array<const char*, 23> session_operations = {
    "max_bets",          "is_light",           "mute",
    "speak_message",     "can_I_bet",          "bet_time_closed",
    "save_last_results", "is_there_a_difference", "result_check",
    "get_base_units",    "find_best_combination", "click_at_base_unit",
    "click_on_square",   "click_on_cheval",    "click_on_six",
    "click_on_black",    "click_at_undo",      "click_at_repeat",
    "click_at_double",   "format_time",        "save_balance",
    "save_data",         "send_email"};

constexpr long long highest_number = 36;

// A number as the host gives an amount: an int or a float (subclasses
// included), not a truth value.
bool is_amount(pyapi::handle value) {
    // Python's bool is a subclass of int, so without the last test True would count as an amount
    // of 1.
    return (pyapi::is_int(value) || pyapi::is_float(value)) && !pyapi::is_bool(value);
}

// reprlib.repr(value): the answer shortened, whatever its own repr does.
pyapi::object shortened(pyapi::handle value) {
    return pyapi::call_method(pyapi::import("reprlib"), "repr", value);
}

// "Tessivar.<operation> answered <answer><asked>: <reason>".
[[noreturn]] void refuse_answer(PyObject* type, const char* operation, pyapi::handle asked,
                                pyapi::handle answer, pyapi::handle reason) {
    // The question follows the answer with no space in the format, so it must be empty or start
    // with its own space: " for position 3" gives "Tessivar.result_check answered 40 for position
    // 3: ...".
    pyapi::raise_format(type, "Tessivar.%s answered %U%U: %U", operation, shortened(answer),
                        asked, reason);
}

// Adds to the list instead of raising, so that one error can name every gap, as in "Tessivar.mute,
// Live_Graph.LiveGraph". An attribute that exists but cannot be called is listed like an absent
// one.
void check_operation(pyapi::handle owner, const char* owner_name, const char* name,
                     std::string& missing) {
    const pyapi::object operation = pyapi::attr_if_present(owner, name);
    if (operation && pyapi::is_callable(operation)) {
        return;
    }
    missing += missing.empty() ? "" : ", ";
    missing += std::string(owner_name) + "." + name;
}

// A chip value as get_base_units and find_best_combination answer it: an
// int or a float, finite and above 0; else `refuse(type, reason)`, which
// does not return.
template <class Refuse>
double checked_chip_value(pyapi::handle chip, const Refuse& refuse) {
    // The type is settled first because real_value below expects a number; this relies on `refuse`
    // leaving by an exception.
    if (!is_amount(chip)) {
        refuse(PyExc_TypeError, pyapi::text_format("chip value %R is not an int or float", chip));
    }
    const double value = pyapi::real_value(chip);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well. Infinity is above 0 and needs the second test.
    if (!(value > 0) || !std::isfinite(value)) {
        refuse(PyExc_ValueError,
               pyapi::text_format("chip value %R is not a finite number above 0", chip));
    }
    return value;
}

// What find_best_combination was asked and answered.
struct CombinationAnswer {
    // Held for the whole walk over the items, so that a refusal at a late entry can still show the
    // complete answer.
    pyapi::object answer;
    pyapi::object asked;  // " for amount <amount>"

    [[noreturn]] void refuse(PyObject* type, pyapi::handle reason) const {
        refuse_answer(type, "find_best_combination", asked, answer, reason);
    }
};

// One entry of a combination as (chip, count), checked; `total` gains its
// chips' value.
ChipCount checked_entry(const CombinationAnswer& given, pyapi::handle entry, double& total) {
    // The size is asked only of a sequence, and exactly two items are needed before the pair is
    // unpacked.
    if (!pyapi::is_sequence(entry) || pyapi::size(entry) != 2) {
        given.refuse(PyExc_TypeError, pyapi::text_format("item %R is not a (chip, count) pair",
                                                         entry));
    }
    auto [chip, count] = pyapi::unpack_pair(entry);
    const double value = checked_chip_value(chip, [&](PyObject* type, pyapi::handle reason) {
        given.refuse(type, reason);
    });
    // Any whole-number type (__index__), but not a truth value.
    if (!pyapi::is_index(count) || pyapi::is_bool(count)) {
        given.refuse(PyExc_TypeError,
                     pyapi::text_format("count %R of chip %R is not a whole number", count, chip));
    }
    long whole = 0;
    // A count too large for a C long is refused along with a negative one. A count of 0 passes:
    // its entry stays in the combination and adds nothing to the total.
    if (!pyapi::fits_long(pyapi::index_of(count), whole) || whole < 0) {
        given.refuse(PyExc_ValueError,
                     pyapi::text_format("count %R of chip %R is not from 0 to any amount", count,
                                        chip));
    }
    // The sum is kept in binary floating point, so it may be off by a tiny fraction;
    // chip_combination rounds it to cents before comparing.
    total += value * static_cast<double>(whole);
    return {std::move(chip), whole};
}

}  // namespace

// The test is made on the first stake, not on the base unit, because the stake is what the chips
// must make up. `given` is the caller's own object and serves only to show the value in the
// message as it was passed.
void require_bet_laid_exactly(Money base_unit, pyapi::handle given) {
    const Money stake = first_stake(base_unit);
    if (!bet_laid_exactly(stake)) {
        pyapi::raise_format(PyExc_ValueError,
                            "base_unit %R gives a first stake of %R that the table cannot lay "
                            "exactly: six chips of %R and a six-line of %R make up %R; use a "
                            "base unit of whole cents",
                            given, to_python(stake), to_python(unit_amount(stake)),
                            to_python(six_line_amount(stake)),
                            to_python(round2(chips_laid(stake))));
    }
}

// The optional table_balance and position_limits are not in the list walked here, so a host
// without them passes. The chart's class is looked up only when a chart is wanted.
void require_host_operations(pyapi::handle module, bool with_chart) {
    std::string missing;
    const pyapi::object tessivar = pyapi::attr(module, "Tessivar");
    for (const char* name : session_operations) {
        check_operation(tessivar, "Tessivar", name, missing);
    }
    if (with_chart) {
        check_operation(pyapi::attr(module, "Live_Graph"), "Live_Graph", "LiveGraph", missing);
    }
    if (!missing.empty()) {
        pyapi::raise_format(PyExc_AttributeError,
                            "the host lacks operations that the session calls (missing or not "
                            "callable): %s",
                            missing.c_str());
    }
}

// Infinity passes as a limit, though a chip value may not be infinite. An int is never converted
// for the NaN test, since only a float can be NaN.
bool is_table_limit(pyapi::handle value) {
    return is_amount(value) && !(pyapi::is_float(value) && std::isnan(pyapi::real_value(value)));
}

MaxBetsLimits checked_max_bets(pyapi::handle max_bets, const char* source) {
    MaxBetsLimits limits;
    for (const PayoutGroup& group : payout_groups) {
        // The number behind the kind of bet serves twice: as the index into max_bets and as the
        // index into the positions. Renumbering the kinds would therefore read other elements of
        // the host's answer.
        const auto element = static_cast<std::size_t>(group.limit);
        const bool corner = group.limit == TableBet::corner;
        pyapi::object limit = pyapi::item_if_present(max_bets, static_cast<Py_ssize_t>(element));
        // The corner is kept out of this early exit, so that a missing or None corner limit falls
        // through to the check below and raises. For the other kinds the same values just leave
        // the position without a limit.
        if (!corner && (!limit || limit.is(pyapi::none()))) {
            continue;  // not reported
        }
        if (!limit || !is_table_limit(limit)) {
            pyapi::raise_format(PyExc_TypeError,
                                "%s %U: its element %zu, the %s limit, is not a number: an int "
                                "or a float, not NaN",
                                source, shortened(max_bets), element, table_bet_name(group.limit));
        }
        // Converted before the corner branch moves `limit` away, after which the object could no
        // longer be read.
        const Money value = amount_as_given(limit);
        if (corner) {
            limits.corner = std::move(limit);
        } else if (value == Money::whole(0)) {
            // A 0 counts as not reported for the other kinds only; a corner limit of 0 is stored
            // as a real limit.
            continue;  // not reported
        }
        limits.positions.at(element) = value;
    }
    return limits;
}

MaxBetsLimits max_bets_limits(const TableHost& host) {
    return checked_max_bets(host.call("max_bets"), "Tessivar.max_bets answered");
}

// The whole max_bets answer is checked even though one element is returned, so a malformed split
// or six-line limit raises here too.
pyapi::object corner_limit(const TableHost& host) { return max_bets_limits(host).corner; }

bool offers(const TableHost& host, const char* operation) {
    // This only looks the operation up; a caller that gets true makes the call itself, with a
    // second lookup.
    const pyapi::object found =
        pyapi::attr_if_present(pyapi::attr(host.module(), "Tessivar"), operation);
    if (!found || found.is(pyapi::none())) {
        return false;
    }
    if (!pyapi::is_callable(found)) {
        pyapi::raise_format(PyExc_AttributeError,
                            "the host's Tessivar.%s is not callable (None: not offered)",
                            operation);
    }
    return true;
}

PositionLimits checked_position_limits(pyapi::handle answer, const char* source) {
    const auto refuse = [&](PyObject* type, pyapi::handle reason) {
        pyapi::raise_format(type, "%s %U: %U", source, shortened(answer), reason);
    };
    if (!pyapi::is_mapping(answer)) {
        refuse(PyExc_TypeError, pyapi::text("not a mapping of a position to its limit"));
    }
    PositionLimits limits;
    for (const TableBet kind : {TableBet::split, TableBet::six_line}) {
        const char* name = table_bet_name(kind);
        const pyapi::object limit = pyapi::value_if_present(answer, name);
        if (!limit || limit.is(pyapi::none())) {
            continue;  // no limit there
        }
        // Kept in a variable because it decides two things: whether the value may be converted to
        // Money, and which error is raised. A "split" of "5" gives TypeError, while 0 gives
        // ValueError, since 0 does not mean unreported here as it does in max_bets.
        const bool number = is_table_limit(limit);
        if (!number || !(amount_as_given(limit) > Money::whole(0))) {
            refuse(number ? PyExc_ValueError : PyExc_TypeError,
                   pyapi::text_format("its \"%s\" limit %R is not a number above 0", name,
                                      limit));
        }
        limits.at(static_cast<std::size_t>(kind)) = amount_as_given(limit);
    }
    return limits;
}

// An empty optional means that the host has no such operation, whereas limits with nothing set
// mean that it answered and named none.
std::optional<PositionLimits> reported_position_limits(const TableHost& host) {
    if (!offers(host, "position_limits")) {
        return std::nullopt;
    }
    return checked_position_limits(host.call("position_limits"),
                                   "Tessivar.position_limits answered");
}

std::optional<Money> reported_table_balance(const TableHost& host) {
    if (!offers(host, "table_balance")) {
        return std::nullopt;
    }
    const pyapi::object answer = host.call("table_balance");
    // The type test stands first so that real_value is given only numbers. NaN and the infinities
    // are refused with the same TypeError as a value of the wrong type.
    if (!is_amount(answer) || !std::isfinite(pyapi::real_value(answer))) {
        refuse_answer(PyExc_TypeError, "table_balance", pyapi::text(""), answer,
                      pyapi::text("not the table's account: an int or a finite float"));
    }
    return amount_as_given(answer);
}

pyapi::object winning_number(const TableHost& host, long long position) {
    const pyapi::object position_value = pyapi::integer(position);
    pyapi::object answer = host.call("result_check", position_value);
    long plain = 0;
    // A plain int is compared in C, without calls to Python comparisons: 17 is returned at once
    // and 37 goes straight to the refusal. An int too large for a C long takes the other branch,
    // equals none of the numbers there and is refused as well.
    if (pyapi::is_exact_int(answer) && pyapi::fits_long(answer, plain)) {
        if (plain >= 0 && plain <= highest_number) {
            return answer;
        }
    } else {
        for (long long number = 0; number <= highest_number; ++number) {
            // The host's object is returned as it came, not the number it matched: an answer of
            // 17.0 stays a float for the caller.
            if (pyapi::equals(answer, pyapi::integer(number))) {
                return answer;
            }
        }
    }
    refuse_answer(PyExc_ValueError, "result_check",
                  pyapi::text_format(" for position %R", position_value), answer,
                  pyapi::text("not a winning number from 0 to 36"));
}

pyapi::object chip_values(const TableHost& host, pyapi::handle currency) {
    pyapi::object answer = host.call("get_base_units", currency);
    const pyapi::object asked = pyapi::text_format(" for currency %R", currency);
    if (!pyapi::is_sequence(answer)) {
        refuse_answer(PyExc_TypeError, "get_base_units", asked, answer,
                      pyapi::text("not a sequence of chip values"));
    }
    // An empty sequence would pass the loop below without a single check, so it is refused here.
    if (pyapi::size(answer) == 0) {
        refuse_answer(PyExc_ValueError, "get_base_units", asked, answer,
                      pyapi::text("no chip values"));
    }
    pyapi::for_each(answer, [&](pyapi::handle chip) {
        checked_chip_value(chip, [&](PyObject* type, pyapi::handle reason) {
            refuse_answer(type, "get_base_units", asked, answer, reason);
        });
        const Money base_unit = amount_as_given(chip);
        // Being above 0 is not enough: a chip of 0.0001 passes the check before, but its first
        // stake, 8 * 0.0001 = 0.0008, rounds to 0.00 and cannot be played.
        if (!base_unit_playable(base_unit)) {
            refuse_answer(PyExc_ValueError, "get_base_units", asked, answer,
                          pyapi::text_format("chip value %R is no base unit that a session "
                                             "plays: its first stake round(8 * chip, 2) is %R, "
                                             "which must be above 0 and laid exactly by its chips",
                                             chip, to_python(first_stake(base_unit))));
        }
    });
    return answer;
}

std::vector<ChipCount> chip_combination(const TableHost& host, pyapi::handle currency,
                                        Money amount, pyapi::handle version) {
    // Converted once, so that the host is asked for the very object that the error messages later
    // show.
    const pyapi::object amount_value = to_python(amount);
    const CombinationAnswer given{
        host.call("find_best_combination", currency, amount_value, version),
        pyapi::text_format(" for amount %R", amount_value)};
    // Having a callable `items` is all that is asked of the mapping, so it need not be a dict.
    const pyapi::object items = pyapi::attr_if_present(given.answer, "items");
    if (!items || !pyapi::is_callable(items)) {
        given.refuse(PyExc_TypeError, pyapi::text("not a mapping of chip value to count"));
    }
    std::vector<ChipCount> chips;
    double total = 0;
    pyapi::for_each(pyapi::call(items), [&](pyapi::handle entry) {
        // Entries are appended in the order the host's mapping yields them. A refused entry leaves
        // by an exception, so a partly filled list is never returned.
        chips.push_back(checked_entry(given, entry, total));
    });
    const Money laid = round2(Money::real(total));
    // Both sides are rounded to cents first: three chips of 0.1 sum to 0.30000000000000004 in
    // doubles, which still matches an amount of 0.3. An empty mapping totals 0 and so passes only
    // for an amount that rounds to 0.
    if (!(laid == round2(amount))) {
        given.refuse(PyExc_ValueError, pyapi::text_format("its chips make up %R, not %R",
                                                          to_python(laid), amount_value));
    }
    return chips;
}

PositionLimits position_stops_given(pyapi::handle position_limits) {
    if (position_limits.is(pyapi::none())) {
        return {};
    }
    return checked_position_limits(position_limits, "position_limits");
}

PositionLimits position_stops_at(const TableHost& host, pyapi::handle position_limits) {
    // Only None hands the question to the host. An empty mapping is an answer in itself: it means
    // no limits, and the host is not asked.
    if (!position_limits.is(pyapi::none())) {
        return position_stops_given(position_limits);
    }
    return reported_position_limits(host).value_or(PositionLimits{});
}

}  // namespace morandel
