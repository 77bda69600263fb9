// A winning number as the host or a replaced generator gives it (any
// interpreter object), classified by the interpreter's own comparisons with
// the covered numbers and the payout groups.
#pragma once

#include <morandel/bet_layout.hpp>
#include "module_state.hpp"

namespace morandel {

// `number in covered_numbers`: one of the numbers the bet covers.
bool is_covered(pyapi::handle number, const ModuleState& state);

// What `number` pays: the covered test first, then the payout groups in order.
Hit hit_of_drawn_number(pyapi::handle number, const ModuleState& state);

}  // namespace morandel
