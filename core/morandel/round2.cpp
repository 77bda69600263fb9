/*
 * Rounds in whole-number arithmetic: round2 splits the double into mantissa and shift, rounds to
 * whole cents, and has correctly_rounded_ratio turn those into a double, as cents_to_double does
 * directly.
 */
#include <morandel/round2.hpp>

#include <morandel/exact_arithmetic.hpp>

#include <cmath>
#include <cstdlib>

namespace morandel {

double cents_to_double(std::int64_t cents) {
    const double value = correctly_rounded_ratio(magnitude(cents), 100);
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
    const std::uint64_t hundredfold = mantissa * 100U;  // below 2**60
    std::uint64_t cents = 0;
    if (shift <= 60) {
        const std::uint64_t whole = hundredfold >> shift;
        const std::uint64_t rest = hundredfold & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        // 0.125 gives 12.5 hundredths, a tie with an even whole part, and stays 0.12; 0.375 gives
        // 37.5 and goes up to 0.38.
        cents = whole + ((rest > half || (rest == half && (whole & 1U) != 0)) ? 1U : 0U);
    }  // else below half a cent: 0
    // Restores the sign dropped by fabs, for a zero result too.
    return std::copysign(correctly_rounded_ratio(cents, 100), value);
}

}  // namespace morandel
