// Exact arithmetic between whole numbers and doubles, as the interpreter
// does it: true division correctly rounded, comparisons without rounding.
#pragma once

#include <cstdint>

namespace morandel {

// 128-bit integers hold the exact products and scaled quotients.
__extension__ typedef unsigned __int128 uint128;
__extension__ typedef __int128 int128;

// The double nearest to numerator / denominator (ties to even), for any
// numerator below 2**127 and a denominator from 1 to 2**32.
double correctly_rounded_ratio(uint128 numerator, std::uint64_t denominator);

// Sign of (whole - real): -1, 0 or 1; 2 when `real` is NaN (unordered).
int compare_exact(std::int64_t whole, double real);

}  // namespace morandel
