// Two-place rounding of a double exactly as the interpreter's round(x, 2):
// the exact binary value is rounded to a multiple of 0.01, exact ties to
// even, and the result is the double nearest to that decimal. NaN and the
// infinities round to themselves; the sign of a zero result is kept.
#pragma once

#include <cstdint>

namespace morandel {

double round2(double value);

// The double that the interpreter gives for the decimal cents / 100.
double cents_to_double(std::int64_t cents);

}  // namespace morandel
