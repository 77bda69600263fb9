/*
 * Checks round2, the rounding of a double to two decimals, against a table of expected results,
 * and cents_to_double against decimal literals. Each RoundCase goes through one parameterized test
 * that compares value and zero sign; PrintTo shows a failing case in its shortest digits.
 */
#include <morandel/round2.hpp>

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace morandel {
namespace {

struct RoundCase {
    double value;
    double rounded;
};

// The shortest decimal that reads back as the same double: the cases differ
// in their last digits (0.1 + 0.2) and in the sign of zero.
std::string shortest_decimal(double value) {
    // The longest shortest form of a double has 24 characters, so 32 always suffice and the error
    // code needs no look.
    std::array<char, 32> text{};
    char* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return {text.data(), end};
}

void PrintTo(const RoundCase& c, std::ostream* out) {
    *out << shortest_decimal(c.value) << " rounds to " << shortest_decimal(c.rounded);
}

class Round2Examples : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Round2Examples, MatchesTheInterpretersRound) {
    const RoundCase c = GetParam();
    const double got = round2(c.value);
    EXPECT_EQ(got, c.rounded) << c.value;
    // -0.0 == 0.0 holds, so the line above would pass a lost sign; -0.001 must give -0.0.
    EXPECT_EQ(std::signbit(got), std::signbit(c.rounded)) << c.value;
}

constexpr double infinity = std::numeric_limits<double>::infinity();

// Only 0.125, 0.375, 0.625 and -0.125 are true ties in binary and go to the even cent; 2.675 is
// stored just below its decimal, hence 2.67.
INSTANTIATE_TEST_SUITE_P(Ties, Round2Examples,
                         ::testing::Values(RoundCase{0.125, 0.12}, RoundCase{0.375, 0.38},
                                           RoundCase{2.675, 2.67}, RoundCase{0.625, 0.62},
                                           RoundCase{-0.125, -0.12}, RoundCase{1.005, 1.0},
                                           RoundCase{0.015, 0.01}, RoundCase{0.045, 0.04}));

INSTANTIATE_TEST_SUITE_P(
    Edges, Round2Examples,
    ::testing::Values(RoundCase{0.0, 0.0}, RoundCase{-0.0, -0.0}, RoundCase{-0.001, -0.0},
                      RoundCase{0.004999, 0.0}, RoundCase{5e-324, 0.0}, RoundCase{100.0, 100.0},
                      RoundCase{1e300, 1e300}, RoundCase{4503599627370497.0, 4503599627370497.0},
                      RoundCase{123456789012.345, 123456789012.35}, RoundCase{infinity, infinity},
                      RoundCase{-infinity, -infinity}, RoundCase{92.0 - 16.0 + 0.1 * 18, 77.8},
                      RoundCase{0.1 + 0.2, 0.3}));

TEST(Round2, NotANumberStaysNotANumber) {
    EXPECT_TRUE(std::isnan(round2(std::numeric_limits<double>::quiet_NaN())));
}

TEST(CentsToDouble, IsTheNearestDoubleToTheDecimal) {
    EXPECT_EQ(cents_to_double(10), 0.1);
    EXPECT_EQ(cents_to_double(-30), -0.3);
    // Above 2^53 the cents themselves don't fit a double: converted first they become ...568, and
    // dividing by 100 then lands one double too high.
    EXPECT_EQ(cents_to_double(12345678901234567), 123456789012345.67);
}

}  // namespace
}  // namespace morandel
