#include <morandel/exact_arithmetic.hpp>

#include <bit>
#include <cmath>
#include <limits>

namespace morandel {

namespace {
constexpr int mantissa_bits = 53;
constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
}  // namespace

double correctly_rounded_ratio(std::uint64_t numerator, std::uint64_t denominator) {
    if (numerator <= (std::uint64_t{1} << mantissa_bits)) {
        // Both operands are exact doubles: one IEEE division rounds once.
        return static_cast<double>(numerator) / static_cast<double>(denominator);
    }
    // Scale the numerator to 64 bits: with a denominator of at most 2**10
    // the quotient keeps more than 53 bits, and the remainder is the sticky
    // bit of the rounding by hand.
    const int scale = std::countl_zero(numerator);
    const std::uint64_t scaled = numerator << scale;
    const std::uint64_t quotient = scaled / denominator;
    const bool inexact = scaled % denominator != 0;
    // scaled >= 2**63 and denominator <= 2**10: the quotient has at least 54
    // bits, so at least one is dropped.
    const int drop = static_cast<int>(std::bit_width(quotient)) - mantissa_bits;
    std::uint64_t kept = quotient >> drop;  // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult)
    const std::uint64_t rest = quotient & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (inexact || (kept & 1U) != 0))) {
        ++kept;
    }
    return std::ldexp(static_cast<double>(kept), drop - scale);
}

int compare_exact(std::int64_t whole, double real) {
    if (std::isnan(real)) {
        return 2;
    }
    constexpr double two_to_63 = 9223372036854775808.0;
    if (real >= two_to_63) {
        return -1;
    }
    if (real < -two_to_63) {
        return 1;
    }
    const double truncated = std::trunc(real);
    const auto truncated_whole = static_cast<std::int64_t>(truncated);
    if (whole != truncated_whole) {
        return whole < truncated_whole ? -1 : 1;
    }
    const double fraction = real - truncated;
    return fraction > 0 ? -1 : (fraction < 0 ? 1 : 0);
}

bool add_fits(std::int64_t left, std::int64_t right, std::int64_t& sum) {
    if ((right > 0 && left > largest - right) || (right < 0 && left < smallest - right)) {
        return false;
    }
    sum = left + right;
    return true;
}

bool subtract_fits(std::int64_t left, std::int64_t right, std::int64_t& difference) {
    if ((right < 0 && left > largest + right) || (right > 0 && left < smallest + right)) {
        return false;
    }
    difference = left - right;
    return true;
}

bool multiply_fits(std::int64_t left, std::int64_t right, std::int64_t& product) {
    const bool overflows =
        left > 0 ? (right > 0 ? left > largest / right : right < smallest / left)
                 : (right > 0 ? left < smallest / right : (left != 0 && right < largest / left));
    if (overflows) {
        return false;
    }
    product = left * right;
    return true;
}

}  // namespace morandel
