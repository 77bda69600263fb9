// A money value as the host passes it: a whole number or a double, with
// the interpreter's promotion rules. Whole numbers stay whole under +, -
// and multiplication by a whole number; true division and mixing with a
// double give a double; comparisons between the kinds are exact. A whole
// result beyond 64 bits raises `std::overflow_error` where the interpreter
// would keep growing.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace morandel {

class Money {
public:
    static constexpr Money whole(std::int64_t value) { return Money(value); }
    static constexpr Money real(double value) { return Money(value); }

    constexpr bool is_whole() const { return is_whole_; }
    constexpr std::int64_t whole_value() const { return whole_; }
    constexpr double real_value() const { return real_; }
    // The value as a double, as the interpreter's float() gives it.
    double as_double() const;

    friend Money operator+(Money left, Money right);
    friend Money operator-(Money left, Money right);
    // `factor * value`.
    Money times(std::int64_t factor) const;
    // `numerator * value / denominator`, the interpreter's true division.
    Money ratio(std::int64_t numerator, std::int64_t denominator) const;
    // `2 ** exponent * value` with the power a whole number.
    Money times_power_of_two(std::int64_t exponent) const;

    // Exact comparisons; any comparison with NaN is false.
    friend bool operator<(Money left, Money right) { return order(left, right) == -1; }
    friend bool operator>(Money left, Money right) { return order(left, right) == 1; }
    friend bool operator<=(Money left, Money right) {
        const int sign = order(left, right);
        return sign == -1 || sign == 0;
    }
    friend bool operator>=(Money left, Money right) {
        const int sign = order(left, right);
        return sign == 1 || sign == 0;
    }
    friend bool operator==(Money left, Money right) { return order(left, right) == 0; }

private:
    constexpr explicit Money(std::int64_t value) : is_whole_(true), whole_(value) {}
    constexpr explicit Money(double value) : real_(value) {}
    // Sign of left - right, or 2 when unordered.
    static int order(Money left, Money right);

    bool is_whole_ = false;
    std::int64_t whole_ = 0;
    double real_ = 0.0;
};

// round(value, 2): a whole number unchanged, a double by `round2`.
Money round2(Money value);

}  // namespace morandel
