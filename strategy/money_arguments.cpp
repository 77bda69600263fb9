#include "money_arguments.hpp"

#include <morandel/settlement.hpp>

#include <pyapi/imports.hpp>

#include <algorithm>
#include <array>

namespace morandel {

namespace {

// An int or a float, subclasses included: what the system computes with.
bool is_number(pyapi::handle value) {
    return pyapi::is_int(value) || pyapi::is_float(value);
}

pyapi::object python_round2(pyapi::handle value) {
    const pyapi::object builtins = pyapi::import("builtins");
    const pyapi::object two = pyapi::integer(2);
    return pyapi::call(pyapi::attr(builtins, "round"), value, two);
}

// What the system does to an amount: round(amount, 2), 8 * base_unit and
// the comparisons of a candidate with the amounts.
constexpr std::array<const char*, 4> amount_methods = {"__round__", "__rmul__", "__le__",
                                                       "__ge__"};

[[noreturn]] void raise_not_plain(pyapi::handle value) {
    pyapi::raise_format(PyExc_TypeError, "amounts must be int or float, not %U",
                        pyapi::type_name(value));
}

}  // namespace

bool is_plain_number(pyapi::handle value) {
    return pyapi::is_exact_int(value) || pyapi::is_bool(value) || pyapi::is_exact_float(value);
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

Money money_of(pyapi::handle value) {
    if (pyapi::is_int(value)) {
        return Money::whole(pyapi::whole_value(value));
    }
    if (pyapi::is_float(value)) {
        return Money::real(pyapi::real_value(value));
    }
    raise_not_plain(value);
}

Money rounded_amount(pyapi::handle value) {
    if (is_plain_number(value)) {
        return round2(money_of(value));
    }
    const pyapi::object rounded = python_round2(value);
    if (!is_number(rounded)) {
        raise_not_plain(value);
    }
    return money_of(rounded);
}

Money base_unit_amount(pyapi::handle value) {
    if (!is_plain_number(value)) {
        python_round2(pyapi::multiply(pyapi::integer(8), value));
        if (!is_number(value)) {
            raise_not_plain(value);
        }
    }
    return money_of(value);
}

Money playable_base_unit(pyapi::handle value) {
    const Money unit = base_unit_amount(value);
    if (!first_stake_positive(unit)) {
        pyapi::raise_format(PyExc_ValueError,
                            "base_unit %R gives a first stake round(8 * base_unit, 2) of %R; "
                            "it must be greater than 0",
                            value, to_python(round2(unit.times(8))));
    }
    return unit;
}

pyapi::object to_python(Money value) {
    return value.is_whole() ? pyapi::integer(value.whole_value())
                            : pyapi::real(value.real_value());
}

}  // namespace morandel
