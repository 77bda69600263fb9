// The band of the host's 1000-session estimate against the binomial
// distribution computed in exact rational arithmetic (fractions of the
// probability's double value, offline).
#include <morandel/simulation/estimate_band.hpp>

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

namespace morandel {
namespace {

struct BandCase {
    // A fraction from 0 to 1, unlike the percentages that estimate_for_count gives.
    double probability;
    // Both counts belong to the band: at probability 0.0001, no hit (about 0.9048) and one hit
    // (about 0.0905) add up to the coverage of 0.9953.
    EstimateBand expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BandCase's namespace. Six
// default digits would shorten 0.511167457230406.
void PrintTo(const BandCase& band_case, std::ostream* out) {
    *out << "probability " << std::setprecision(15) << band_case.probability;
}

class EstimateBandOfProbability : public testing::TestWithParam<BandCase> {};

TEST_P(EstimateBandOfProbability, IsTheCentralInterval) {
    const BandCase& band_case = GetParam();
    const EstimateBand band = estimate_band(band_case.probability);
    EXPECT_EQ(band.low_count, band_case.expected.low_count);
    EXPECT_EQ(band.high_count, band_case.expected.high_count);
    // The counts must match exactly; the coverage, a floating-point figure, may differ by
    // rounding.
    EXPECT_NEAR(band.coverage, band_case.expected.coverage, 1e-12);
}

// Whole counts can't cover exactly 0.95, so each row covers more, most visibly where few counts
// carry the mass.
INSTANTIATE_TEST_SUITE_P(
    Probabilities, EstimateBandOfProbability,
    testing::Values(BandCase{0.5, {469, 531, 0.9537088026395019}},
                    BandCase{0.511167457230406, {480, 542, 0.9537516142063277}},
                    BandCase{0.9, {881, 918, 0.9549071811148258}},
                    BandCase{0.01, {4, 17, 0.9760947634979771}},
                    BandCase{0.999, {997, 1000, 0.9810731665496395}},
                    BandCase{0.0001, {0, 1, 0.9953252321482599}},
                    BandCase{0.0, {0, 0, 1.0}},  // the goal never reached: always 0.0
                    BandCase{1.0, {1000, 1000, 1.0}}));

// Compared without tolerance: 743 of 1000 must give the very double written 74.3.
TEST(EstimateForCount, IsTheHostsRoundedShare) {
    EXPECT_EQ(estimate_for_count(743), 74.3);
    EXPECT_EQ(estimate_for_count(0), 0.0);
    EXPECT_EQ(estimate_for_count(1000), 100.0);
    EXPECT_EQ(estimate_for_count(1), 0.1);
}

}  // namespace
}  // namespace morandel
