// A winning number as the interpreter compares it: `result in
// winning_numbers`, then the payout groups in their order.
#pragma once

#include "bet_layout.hpp"
#include "module_state.hpp"

#include <pyapi/object.hpp>

namespace morandel {

// The hit of a winning number given as any Python value: a plain int by
// its value, anything else through the interpreter's equality with the
// covered numbers.
Hit hit_of_winning_number(pyapi::handle number, const ModuleState& state);

}  // namespace morandel
