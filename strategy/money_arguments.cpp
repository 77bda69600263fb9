#include "money_arguments.hpp"

#include <morandel/settlement.hpp>

#include <pyapi/containers.hpp>
#include <pyapi/imports.hpp>

#include <algorithm>
#include <array>

namespace morandel {

namespace {

// Exactly an int, a bool or a float: a value whose rounding, arithmetic and
// comparisons run no Python code and raise nothing.
bool is_plain_number(pyapi::handle value) {
    return pyapi::is_exact_int(value) || pyapi::is_bool(value) || pyapi::is_exact_float(value);
}

// An int or a float, subclasses included: what the system computes with.
bool is_number(pyapi::handle value) { return pyapi::is_int(value) || pyapi::is_float(value); }

// What the system does to an amount: round(amount, 2), 8 * base_unit and
// the comparisons of a candidate with the amounts.
constexpr std::array<const char*, 4> amount_methods = {"__round__", "__rmul__", "__le__",
                                                       "__ge__"};

// The core's amount of an int or a float, subclasses included, read
// without calling any of its methods; TypeError naming the type of `given`
// (the argument that `value` came from) for anything else.
Money number_value(pyapi::handle value, pyapi::handle given) {
    if (pyapi::is_int(value)) {
        return Money::whole(pyapi::whole_value(value));
    }
    if (pyapi::is_float(value)) {
        return Money::real(pyapi::real_value(value));
    }
    pyapi::raise_format(PyExc_TypeError, "amounts must be int or float, not %U",
                        pyapi::type_name(given));
}

// round(value, 2) through the interpreter, which calls the value's own
// __round__.
pyapi::object interpreter_round2(pyapi::handle value) {
    const pyapi::object builtins = pyapi::import("builtins");
    const pyapi::object two = pyapi::integer(2);
    return pyapi::call(pyapi::attr(builtins, "round"), value, two);
}

// The simulator's reading of its four arguments, in its order.
SessionAmounts converted(pyapi::handle base_unit, pyapi::handle initial_balance,
                         pyapi::handle goal, pyapi::handle max_loss) {
    SessionAmounts amounts = rounded_session_amounts(initial_balance, goal, max_loss);
    amounts.base_unit = playable_base_unit(base_unit);
    return amounts;
}

}  // namespace

SessionAmounts rounded_session_amounts(pyapi::handle initial_balance, pyapi::handle goal,
                                       pyapi::handle max_loss) {
    const Money initial = rounded_amount(initial_balance);
    const Money loss = rounded_amount(max_loss);
    const Money profit = rounded_amount(goal);
    return {Money::whole(0), initial, profit, loss};
}

bool computes_natively(pyapi::handle value) {
    if (is_plain_number(value)) {
        return true;
    }
    if (!is_number(value)) {
        return false;
    }
    const pyapi::object type = pyapi::type_of(value);
    return std::all_of(amount_methods.begin(), amount_methods.end(), [&](const char* name) {
        return pyapi::is_built_in_method(pyapi::attr(type, name));
    });
}

Money rounded_amount(pyapi::handle value) {
    if (is_plain_number(value)) {
        return round2(number_value(value, value));
    }
    return number_value(interpreter_round2(value), value);
}

Money playable_base_unit(pyapi::handle value) {
    if (!is_plain_number(value)) {
        interpreter_round2(pyapi::multiply(pyapi::integer(8), value));
    }
    const Money unit = number_value(value, value);
    if (!first_stake_positive(unit)) {
        pyapi::raise_format(PyExc_ValueError,
                            "base_unit %R gives a first stake round(8 * base_unit, 2) of %R; "
                            "it must be greater than 0",
                            value, to_python(first_stake(unit)));
    }
    return unit;
}

Money amount_as_given(pyapi::handle value) { return number_value(value, value); }

SessionArguments::SessionArguments(pyapi::handle base_unit, pyapi::handle initial_balance,
                                   pyapi::handle goal, pyapi::handle max_loss)
    : base_unit_(base_unit),
      initial_balance_(initial_balance),
      goal_(goal),
      max_loss_(max_loss),
      amounts_(converted(base_unit, initial_balance, goal, max_loss)) {}

bool SessionArguments::per_session() const {
    return !(computes_natively(base_unit_) && computes_natively(initial_balance_) &&
             computes_natively(goal_) && computes_natively(max_loss_));
}

void SessionArguments::convert_again() {
    amounts_ = converted(base_unit_, initial_balance_, goal_, max_loss_);
}

bool table_computes_natively(pyapi::handle base_units, pyapi::handle initial_balance,
                             pyapi::handle goal, pyapi::handle max_loss) {
    if (!pyapi::is_exact_list(base_units) && !pyapi::is_exact_tuple(base_units)) {
        return false;
    }
    const Py_ssize_t count = pyapi::size(base_units);
    for (Py_ssize_t index = 0; index < count; ++index) {
        if (!computes_natively(pyapi::item(base_units, index))) {
            return false;
        }
    }
    return computes_natively(initial_balance) && computes_natively(goal) &&
           computes_natively(max_loss);
}

pyapi::object to_python(Money value) {
    return value.is_whole() ? pyapi::integer(value.whole_value())
                            : pyapi::real(value.real_value());
}

}  // namespace morandel
