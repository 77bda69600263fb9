// Money values crossing the module's surface: the host's ints and floats
// in, the same kinds out.
#pragma once

#include <morandel/money.hpp>

#include <pyapi/object.hpp>

namespace morandel {

// Exactly an int, a bool or a float: a value whose rounding, arithmetic and
// comparisons run no Python code and raise nothing.
bool is_plain_number(pyapi::handle value);

// A plain number, or an int or float subclass (a host's own number type)
// whose rounding, multiplication and comparisons are all built-in methods
// rather than Python code: rounding it once stands for rounding it at every
// session, and nothing it does can draw from the shared generator.
bool computes_natively(pyapi::handle value);

// The value of an int (bool included) or a float argument, subclasses
// included.
Money money_of(pyapi::handle value);

// round(value, 2), the first arithmetic that the system does on an amount.
// Any value but a plain number goes through the interpreter's round(), with
// whatever its own __round__ raises; the result must be an int or a float.
Money rounded_amount(pyapi::handle value);

// The base unit, used unrounded in every stake. Any value but a plain
// number first goes through round(8 * base_unit, 2), as the first stake
// does, with whatever that raises; then an int or a float subclass counts
// by its value, and anything else fails.
Money base_unit_amount(pyapi::handle value);

// The base unit of a session, refused with ValueError naming `base_unit`
// when its first stake round(8 * base_unit, 2) is not greater than 0.
Money playable_base_unit(pyapi::handle value);

pyapi::object to_python(Money value);

}  // namespace morandel
