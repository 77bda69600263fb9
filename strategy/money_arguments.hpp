// Money values crossing the module's surface: the host's ints and floats
// in, the same kinds out.
#pragma once

#include "money.hpp"

#include <pyapi/object.hpp>

namespace morandel {

// The value of an int (bool included) or a float argument.
Money money_of(pyapi::handle value);

// round(value, 2), the first arithmetic that the system does on an amount:
// an argument that is not a number fails there with the interpreter's own
// error.
Money rounded_amount(pyapi::handle value);

// The base unit, used unrounded in every stake. A value that is not an int
// or a float fails as round(8 * base_unit, 2) fails on it.
Money base_unit_amount(pyapi::handle value);

// The base unit of a session, refused with ValueError naming `base_unit`
// when its first stake round(8 * base_unit, 2) is not greater than 0.
Money playable_base_unit(pyapi::handle value);

pyapi::object to_python(Money value);

}  // namespace morandel
