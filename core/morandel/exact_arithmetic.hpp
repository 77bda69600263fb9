// Exact arithmetic between whole numbers and doubles, as the interpreter
// does it: true division correctly rounded, comparisons without rounding,
// overflow of 64-bit whole numbers detected.
#pragma once

#include <cstdint>

namespace morandel {

// The largest denominator that `correctly_rounded_ratio` takes.
inline constexpr std::uint64_t largest_denominator = 1024;

// The double nearest to numerator / denominator (ties to even), for a
// denominator from 1 to `largest_denominator`.
double correctly_rounded_ratio(std::uint64_t numerator, std::uint64_t denominator);

// Sign of (whole - real): -1, 0 or 1; 2 when `real` is NaN (unordered).
int compare_exact(std::int64_t whole, double real);

// left + right, left - right, left * right; false when the result does not
// fit in 64 bits.
bool add_fits(std::int64_t left, std::int64_t right, std::int64_t& sum);
bool subtract_fits(std::int64_t left, std::int64_t right, std::int64_t& difference);
bool multiply_fits(std::int64_t left, std::int64_t right, std::int64_t& product);

// |value| as an unsigned number (the most negative value included).
constexpr std::uint64_t magnitude(std::int64_t value) {
    return value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
}

}  // namespace morandel
