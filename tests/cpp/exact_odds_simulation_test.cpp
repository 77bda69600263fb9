// The exact odds against ten million simulated sessions of the simulator's
// own loop, for the benchmark amounts and a table of others: the chance of
// the goal, the mean number of spins and the mean final balance each within
// four standard errors. The seeds are fixed, so the outcome is too.
#include <morandel/odds/exact_odds.hpp>
#include <morandel/simulation/simulated_estimate.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace morandel {
namespace {

struct Amounts {
    double base_unit, initial_balance, goal, max_loss;
};

void PrintTo(const Amounts& a, std::ostream* out) {
    *out << a.base_unit << ", " << a.initial_balance << ", " << a.goal << ", " << a.max_loss;
}

class ExactOddsAgainstSimulation : public testing::TestWithParam<Amounts> {};

TEST_P(ExactOddsAgainstSimulation, WithinFourStandardErrors) {
    const Amounts& a = GetParam();
    const auto plan =
        plan_in_cents({Money::real(a.base_unit), round2(Money::real(a.initial_balance)),
                       round2(Money::real(a.goal)), round2(Money::real(a.max_loss))});
    ASSERT_TRUE(plan);
    const ExactSolution solution = solve_exact_odds(*plan);
    ASSERT_TRUE(solution.odds) << solution.refusal;
    const ExactOdds& exact = *solution.odds;
    const SimulatedEstimate simulated = simulate_sessions(*plan, 10'000'000, 20261223U);
    ASSERT_GT(simulated.goal_standard_error(), 0);
    // The differences in standard errors, kept in the test's record.
    const double goal_errors =
        (simulated.goal_probability() - exact.goal_probability) / simulated.goal_standard_error();
    const double spins_errors =
        (simulated.mean_spins - exact.expected_spins) / simulated.spins_standard_error();
    const double final_errors = (simulated.mean_final_cents - exact.expected_final_cents) /
                                simulated.final_standard_error();
    RecordProperty("goal_standard_errors", std::to_string(goal_errors));
    RecordProperty("spins_standard_errors", std::to_string(spins_errors));
    RecordProperty("final_standard_errors", std::to_string(final_errors));
    EXPECT_LT(std::abs(goal_errors), 4);
    EXPECT_LT(std::abs(spins_errors), 4);
    EXPECT_LT(std::abs(final_errors), 4);
}

INSTANTIATE_TEST_SUITE_P(BenchmarkAmounts, ExactOddsAgainstSimulation,
                         testing::Values(Amounts{1, 100, 20, 50}, Amounts{0.1, 1000, 200, 500},
                                         Amounts{0.1, 1000, 100, 400}, Amounts{0.2, 1000, 100, 400},
                                         Amounts{0.5, 1000, 100, 400}, Amounts{1, 1000, 100, 400},
                                         Amounts{2, 1000, 100, 400}, Amounts{5, 1000, 100, 400},
                                         Amounts{10, 1000, 100, 400}, Amounts{25, 1000, 100, 400}));

// One case a line, with why it is there.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    OtherAmounts, ExactOddsAgainstSimulation,
    testing::Values(Amounts{0.125, 10, 3, 9},          // units rounded down to 0.12
                    Amounts{2.5, 500.004, 100.5, 250.123},
                    Amounts{0.3, 50, 7, 31},
                    Amounts{0.01125, 5, 1, 3},         // a square hit pays the stake back
                    Amounts{0.015, 10, 1, 5},          // a square hit deepens the deficit
                    Amounts{0.0025, 2, 0.3, 1},
                    Amounts{1, 1000, 300, 900},
                    Amounts{7.77, 2000, 50, 1500},
                    Amounts{0.1, 100, 20, 400},        // max loss beyond the balance
                    Amounts{0.2, 37.65, 12.5, 1000}));
// clang-format on

}  // namespace
}  // namespace morandel
