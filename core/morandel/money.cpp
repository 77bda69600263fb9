/*
 * Carries out Money's arithmetic and ordering by the kinds of its operands. Two whole numbers go
 * through the checked helpers, which throw instead of wrapping around; a double on either side
 * turns a sum or difference into a double. Comparisons do not convert in this way: order keeps
 * whole numbers exact, and the comparison operators read its sign.
 */
#include <morandel/money.hpp>

#include <morandel/exact_arithmetic.hpp>
#include <morandel/round2.hpp>

#include <cmath>
#include <numeric>

namespace morandel {

namespace {

[[noreturn]] void whole_overflow() {
    throw std::overflow_error("whole-number amount does not fit in 64 bits");
}

std::int64_t checked_sum(std::int64_t left, std::int64_t right) {
    std::int64_t sum = 0;
    if (!add_fits(left, right, sum)) {
        whole_overflow();
    }
    return sum;
}

std::int64_t checked_difference(std::int64_t left, std::int64_t right) {
    std::int64_t difference = 0;
    if (!subtract_fits(left, right, difference)) {
        whole_overflow();
    }
    return difference;
}

std::int64_t checked_product(std::int64_t left, std::int64_t right) {
    std::int64_t product = 0;
    if (!multiply_fits(left, right, product)) {
        whole_overflow();
    }
    return product;
}

}  // namespace

// Beyond 2**53 a whole number may be rounded here, which is why order does not use this for mixed
// kinds.
double Money::as_double() const { return is_whole_ ? static_cast<double>(whole_) : real_; }

Money operator+(Money left, Money right) {
    if (left.is_whole_ && right.is_whole_) {
        return Money::whole(checked_sum(left.whole_, right.whole_));
    }
    return Money::real(left.as_double() + right.as_double());
}

Money operator-(Money left, Money right) {
    if (left.is_whole_ && right.is_whole_) {
        return Money::whole(checked_difference(left.whole_, right.whole_));
    }
    return Money::real(left.as_double() - right.as_double());
}

Money Money::times(std::int64_t factor) const {
    if (is_whole_) {
        return whole(checked_product(factor, whole_));
    }
    return real(static_cast<double>(factor) * real_);
}

// The result is a double even when the division comes out even. For a whole value the reduced
// denominator must be non-zero and at most 1024 in magnitude, the limit of
// correctly_rounded_ratio.
Money Money::ratio(std::int64_t numerator, std::int64_t denominator) const {
    if (!is_whole_) {
        return real(static_cast<double>(numerator) * real_ / static_cast<double>(denominator));
    }
    // numerator * whole / denominator with the fraction in lowest terms, so
    // that 2 * whole / 8 needs no product of the whole number.
    const std::int64_t common = std::gcd(numerator, denominator);
    // With 2 * 5 / 8 the common factor is 2, so this is 1 * 5 and the divisor 4, giving 1.25. The
    // product can still overflow when the reduced numerator is above 1.
    const Money scaled = whole(whole_).times(numerator / common);
    const std::int64_t divisor = denominator / common;
    // The division works on magnitudes, so the sign is put back afterwards: negative when exactly
    // one of the two is.
    const double quotient =
        correctly_rounded_ratio(magnitude(scaled.whole_), magnitude(divisor));
    return real((scaled.whole_ < 0) != (divisor < 0) ? -quotient : quotient);
}

Money Money::times_power_of_two(std::int64_t exponent) const {
    if (is_whole_) {
        // 2**63 itself does not fit in 64 signed bits, so the shift below must not see it; zero
        // stays zero at such powers. A whole value needs an exponent of at least 0, as a negative
        // shift is undefined.
        if (exponent >= 63) {
            if (whole_ == 0) {
                return whole(0);
            }
            whole_overflow();
        }
        return whole(checked_product(std::int64_t{1} << exponent, whole_));
    }
    // float(2 ** exponent) exists only below 2 ** 1024.
    if (exponent >= 1024) {
        throw std::overflow_error("int too large to convert to float");
    }
    // Only the power is checked: the product can still become infinite without an exception.
    return real(std::ldexp(1.0, static_cast<int>(exponent)) * real_);
}

int Money::order(Money left, Money right) {
    if (left.is_whole_ && right.is_whole_) {
        return (left.whole_ > right.whole_) - (left.whole_ < right.whole_);
    }
    // Comparing as doubles would call 9007199254740993 equal to 9007199254740992.0; compare_exact
    // gives 1. With the whole number on the right the operands are swapped, so the sign is turned
    // round, but the 2 for NaN is kept.
    if (left.is_whole_) {
        return compare_exact(left.whole_, right.real_);
    }
    if (right.is_whole_) {
        const int sign = compare_exact(right.whole_, left.real_);
        return sign == 2 ? 2 : -sign;
    }
    // Needed before the subtraction below, where both comparisons with NaN are false and would
    // give 0, meaning equal.
    if (std::isnan(left.real_) || std::isnan(right.real_)) {
        return 2;
    }
    return (left.real_ > right.real_) - (left.real_ < right.real_);
}

Money round2(Money value) {
    return value.is_whole() ? value : Money::real(round2(value.real_value()));
}

}  // namespace morandel
