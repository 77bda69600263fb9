#include "money_arguments.hpp"

#include <morandel/settlement.hpp>

#include <pyapi/call.hpp>

#include <algorithm>
#include <array>

namespace morandel {

namespace {

// An int or a float, subclasses included: what the system computes with.
bool is_number(pyapi::handle value) {
    return PyLong_Check(value.ptr()) || PyFloat_Check(value.ptr());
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

pyapi::object type_of(pyapi::handle value) {
    return pyapi::call(reinterpret_cast<PyObject*>(&PyType_Type), value);
}

// A method of a built-in or extension type (float.__round__, float.__le__),
// not a function written in Python.
bool built_in_method(pyapi::handle type, const char* name) {
    const pyapi::object kind = type_of(pyapi::attr(type, name));
    return kind.is(reinterpret_cast<PyObject*>(&PyMethodDescr_Type)) ||
           kind.is(reinterpret_cast<PyObject*>(&PyWrapperDescr_Type));
}

[[noreturn]] void raise_not_plain(pyapi::handle value) {
    const pyapi::object type_name =
        pyapi::checked(PyType_GetName(Py_TYPE(value.ptr())));
    PyErr_Format(PyExc_TypeError, "amounts must be int or float, not %U", type_name.ptr());
    throw pyapi::error_already_set{};
}

}  // namespace

bool is_plain_number(pyapi::handle value) {
    return PyLong_CheckExact(value.ptr()) || PyBool_Check(value.ptr()) ||
           PyFloat_CheckExact(value.ptr());
}

bool computes_natively(pyapi::handle value) {
    if (is_plain_number(value)) {
        return true;
    }
    if (!is_number(value)) {
        return false;
    }
    const pyapi::object type = type_of(value);
    return std::all_of(amount_methods.begin(), amount_methods.end(),
                       [&](const char* name) { return built_in_method(type, name); });
}

Money money_of(pyapi::handle value) {
    if (PyLong_Check(value.ptr())) {
        const long long whole = PyLong_AsLongLong(value.ptr());
        pyapi::throw_if_error();
        return Money::whole(whole);
    }
    if (PyFloat_Check(value.ptr())) {
        const double real = PyFloat_AsDouble(value.ptr());
        pyapi::throw_if_error();
        return Money::real(real);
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
        const pyapi::object eight = pyapi::integer(8);
        python_round2(pyapi::checked(PyNumber_Multiply(eight.ptr(), value.ptr())));
        if (!is_number(value)) {
            raise_not_plain(value);
        }
    }
    return money_of(value);
}

Money playable_base_unit(pyapi::handle value) {
    const Money unit = base_unit_amount(value);
    if (!first_stake_positive(unit)) {
        PyErr_Format(PyExc_ValueError,
                     "base_unit %R gives a first stake round(8 * base_unit, 2) of %R; "
                     "it must be greater than 0",
                     value.ptr(), to_python(round2(unit.times(8))).ptr());
        throw pyapi::error_already_set{};
    }
    return unit;
}

pyapi::object to_python(Money value) {
    return value.is_whole() ? pyapi::integer(value.whole_value())
                            : pyapi::real(value.real_value());
}

}  // namespace morandel
