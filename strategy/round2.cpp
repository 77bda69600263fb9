/*
 * Rounds amounts to the cent from the exact binary value of a double, in whole-number arithmetic,
 * so no floating-point product can shift a tie. Both functions work on the magnitude, finish in
 * correctly_rounded_ratio and put the sign back last.
 */
#include "round2.hpp"

#include "exact_arithmetic.hpp"

#include <cmath>
#include <cstdlib>

namespace morandel {

double cents_to_double(std::int64_t cents) {
    // Adding 1 before the negation and again after it keeps the lowest int64 value from
    // overflowing.
    const auto magnitude = static_cast<std::uint64_t>(cents < 0 ? -(cents + 1) : cents) +
                           (cents < 0 ? 1U : 0U);
    const double value = correctly_rounded_ratio(magnitude, 100);
    return cents < 0 ? -value : value;
}

double round2(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // |value| = mantissa / 2**shift with a 53-bit whole mantissa.
    const int shift = 53 - exponent;
    if (shift <= 0) {
        return value;  // a whole number already
    }
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const uint128 hundredfold = static_cast<uint128>(mantissa) * 100U;
    std::uint64_t cents = 0;
    // hundredfold is below 2**60, so from shift 127 on the value is far under half a cent and
    // cents stays 0.
    if (shift < 127) {
        const uint128 one = 1;
        const auto whole = static_cast<std::uint64_t>(hundredfold >> shift);
        const uint128 rest = hundredfold & ((one << shift) - 1);
        const uint128 half = one << (shift - 1);
        // Ties go to the even cent: 0.125 gives 12.5, whole is 12, and the result is 0.12; 0.375
        // gives 37.5 and becomes 0.38.
        cents = whole + ((rest > half || (rest == half && (whole & 1U) != 0)) ? 1U : 0U);
    }
    return std::copysign(correctly_rounded_ratio(cents, 100), value);
}

}  // namespace morandel
