/*
 * Checks the arithmetic and ordering of Money, which holds either a 64-bit whole number or a
 * double. The tests fix when a value stays whole, how the two kinds compare, and that results out
 * of range throw instead of wrapping or turning infinite.
 */
#include <morandel/money.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morandel {
namespace {

TEST(Money, WholeNumbersStayWholeUntilTrueDivision) {
    const Money sum = Money::whole(100) - Money::whole(8);
    ASSERT_TRUE(sum.is_whole());
    EXPECT_EQ(sum.whole_value(), 92);
    EXPECT_TRUE(round2(sum).is_whole());
    EXPECT_TRUE(Money::whole(16).times(9).is_whole());
    // ratio gives a real even when the division comes out even, as 16 / 8 does here.
    const Money eighth = Money::whole(16).ratio(1, 8);
    EXPECT_FALSE(eighth.is_whole());
    EXPECT_EQ(eighth.real_value(), 2.0);
    EXPECT_FALSE((Money::whole(1) + Money::real(0.5)).is_whole());
}

TEST(Money, WholeTrueDivisionIsCorrectlyRounded) {
    // 2**53 + 1 is not a double: converting first and dividing would round twice.
    const std::int64_t big = (std::int64_t{1} << 53) + 3;
    // The sixth is 1501199875790165.83..., where doubles lie 0.25 apart, so .75 is nearest.
    // Converted first, 2**53 + 3 becomes 2**53 + 4, whose sixth ends in 166.
    EXPECT_EQ(Money::whole(big).ratio(1, 6).real_value(), 1501199875790165.75);
    EXPECT_EQ(Money::whole(big * 3).ratio(2, 8).real_value(), 6755399441055746.0);
}

TEST(Money, ComparisonsBetweenKindsAreExact) {
    const std::int64_t big = (std::int64_t{1} << 53) + 1;
    const Money as_double = Money::real(static_cast<double>(big));  // 2**53
    EXPECT_TRUE(Money::whole(big) > as_double);
    EXPECT_FALSE(Money::whole(big) == as_double);
    EXPECT_TRUE(Money::whole(3) >= Money::real(2.999999));
    EXPECT_TRUE(Money::whole(-3) < Money::real(-2.5));
    const Money nan = Money::real(std::numeric_limits<double>::quiet_NaN());
    // Both orderings fail on NaN, so neither may be written as the negation of the other.
    EXPECT_FALSE(Money::whole(1) >= nan);
    EXPECT_FALSE(Money::whole(1) < nan);
    EXPECT_FALSE(nan == nan);
}

TEST(Money, WholeOverflowIsReported) {
    const Money largest = Money::whole(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW((void)(largest + Money::whole(1)), std::overflow_error);
    EXPECT_THROW((void)Money::whole(3).times_power_of_two(62), std::overflow_error);
    EXPECT_EQ(Money::whole(3).times_power_of_two(4).whole_value(), 48);
}

TEST(Money, PowerOfTwoBeyondTheDoubleRangeOverflowsLikeIntToFloat) {
    EXPECT_EQ(Money::real(0.5).times_power_of_two(1023).real_value(), std::ldexp(1.0, 1022));
    // The product, 2**1023, would fit a double; it is the factor 2**1024 that does not.
    EXPECT_THROW((void)Money::real(0.5).times_power_of_two(1024), std::overflow_error);
}

}  // namespace
}  // namespace morandel
