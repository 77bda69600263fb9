#include "exact_arithmetic.hpp"

#include <bit>
#include <cmath>

namespace morandel {

namespace {

constexpr int mantissa_bits = 53;

int bit_length(uint128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) {
        return 128 - std::countl_zero(high);
    }
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

}  // namespace

double correctly_rounded_ratio(uint128 numerator, std::uint64_t denominator) {
    constexpr uint128 exact_limit = static_cast<uint128>(1) << mantissa_bits;
    if (numerator <= exact_limit) {
        // Both operands are exact doubles: one IEEE division rounds once.
        return static_cast<double>(static_cast<std::uint64_t>(numerator)) /
               static_cast<double>(denominator);
    }
    // Scale so that the quotient keeps more than 53 bits, then round it
    // by hand with the remainder as the sticky bit.
    const int scale = 127 - bit_length(numerator);
    const uint128 scaled = numerator << scale;
    const uint128 quotient = scaled / denominator;
    const bool inexact = scaled % denominator != 0;
    // scaled >= 2**126 and denominator < 2**64: the quotient has at least
    // 63 bits, so at least 10 are dropped.
    const int drop = bit_length(quotient) - mantissa_bits;
    const uint128 one = 1;
    auto kept = static_cast<std::uint64_t>(quotient >> drop);  // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult)
    const uint128 rest = quotient & ((one << drop) - 1);
    const uint128 half = one << (drop - 1);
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

}  // namespace morandel
