// The session in cents against the session in doubles, side by side on the
// same numbers: the same answer and the same number of spins, over many
// random amounts and millions of spins.
#include <morandel/simulation/cents_plan.hpp>
#include <morandel/simulation/single_session.hpp>
#include <morandel/simulation/wheel_draws.hpp>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace morandel {
namespace {

struct Outcome {
    bool reached;
    std::size_t spins;
};

// The same numbers for both sessions: a generator seeded alike.
struct Numbers {
    std::mt19937 generator;
    std::size_t drawn = 0;
    int operator()() {
        ++drawn;
        return static_cast<int>(generator() % 37);
    }
};

Outcome in_doubles(const SessionAmounts& amounts, std::uint32_t seed) {
    Numbers numbers{std::mt19937(seed)};
    const bool reached = play_session(amounts, [&] { return hit_for_number(numbers()); });
    return {reached, numbers.drawn};
}

Outcome in_cents(const CentsPlan& plan, std::uint32_t seed) {
    Numbers numbers{std::mt19937(seed)};
    const bool reached = play_session_in_cents(plan, numbers);
    return {reached, numbers.drawn};
}

Outcome in_cents(const CentsPlan& plan, const std::vector<int>& numbers) {
    std::size_t spin = 0;
    const bool reached = play_session_in_cents(plan, [&] { return numbers.at(spin++); });
    return {reached, spin};
}

Outcome single(const SessionAmounts& amounts, std::uint32_t seed) {
    Numbers numbers{std::mt19937(seed)};
    const bool reached = play_single_session(amounts, numbers);
    return {reached, numbers.drawn};
}

Money cents_amount(std::mt19937_64& random, int low, int high) {
    return Money::real(std::uniform_int_distribution<int>(low, high)(random) / 100.0);
}

TEST(CentsPlan, PlaysExactlyAsTheSessionInDoubles) {
    std::mt19937_64 random(42);
    std::size_t total_spins = 0;
    int planned = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const double units[] = {0.01, 0.02, 0.05, 0.1, 0.125, 0.2, 0.25, 0.3, 0.5, 1, 2.5, 5, 7.77};
        const Money base_unit = Money::real(units[trial % 13] * (1 + trial % 3));
        const SessionAmounts amounts{base_unit, cents_amount(random, 1000, 500000),
                                     cents_amount(random, 1, 30000),
                                     cents_amount(random, 1, 100000)};
        const auto plan = plan_in_cents(amounts);
        ASSERT_TRUE(plan.has_value()) << trial;
        ++planned;
        const auto seed = static_cast<std::uint32_t>(random());
        const Outcome expected = in_doubles(amounts, seed);
        const Outcome got = in_cents(*plan, seed);
        ASSERT_EQ(got.reached, expected.reached) << trial;
        ASSERT_EQ(got.spins, expected.spins) << trial;
        total_spins += expected.spins;
    }
    EXPECT_EQ(planned, 20000);
    EXPECT_GT(total_spins, 1000000U);
}

// A max loss beyond the balance, balances near 0 and below: the same moves
// in cents and in doubles, and no stake is ever paid that the balance does
// not hold, so a session that starts with money never ends below 0.
TEST(CentsPlan, NeverStakesMoreThanTheBalance) {
    std::mt19937_64 random(7);
    for (int trial = 0; trial < 20000; ++trial) {
        const double units[] = {0.01, 0.1, 0.125, 0.2, 0.5, 1, 2.5};
        const SessionAmounts amounts{
            Money::real(units[trial % 7]), cents_amount(random, -5000, 20000),
            cents_amount(random, 1, 5000), cents_amount(random, 0, 100000)};
        const auto plan = plan_in_cents(amounts);
        ASSERT_TRUE(plan.has_value()) << trial;
        const auto seed = static_cast<std::uint32_t>(random());
        const Outcome expected = in_doubles(amounts, seed);
        const Outcome got = in_cents(*plan, seed);
        ASSERT_EQ(got.reached, expected.reached) << trial;
        ASSERT_EQ(got.spins, expected.spins) << trial;
        Numbers numbers{std::mt19937(seed)};
        const std::int64_t final_cents = final_balance_in_cents(*plan, numbers);
        if (plan->initial_balance < 0) {
            ASSERT_EQ(final_cents, plan->initial_balance) << trial;
            ASSERT_EQ(numbers.drawn, 0U) << trial;
        } else {
            ASSERT_GE(final_cents, 0) << trial;
        }
    }
}

TEST(CentsPlan, WholeNumberAmountsPlayAsWholeNumbers) {
    const SessionAmounts amounts{Money::whole(1), Money::whole(100), Money::whole(10),
                                 Money::whole(50)};
    const auto plan = plan_in_cents(amounts);
    ASSERT_TRUE(plan);
    EXPECT_EQ(in_cents(*plan, {8}).reached, true);
    const Outcome lost = in_cents(*plan, {5, 6});
    EXPECT_FALSE(lost.reached);
    EXPECT_EQ(lost.spins, 2U);  // 76 < 50 + 32
}

TEST(CentsPlan, RefusesAmountsOutsideTheExactRange) {
    const Money unit = Money::whole(1);
    EXPECT_FALSE(plan_in_cents({unit, Money::real(1e15), Money::whole(10), Money::whole(50)}));
    EXPECT_FALSE(plan_in_cents({unit, Money::real(0.0 / 0.0), Money::whole(1), Money::whole(5)}));
    EXPECT_FALSE(
        plan_in_cents({Money::real(0.0001), Money::whole(10), Money::whole(1), Money::whole(5)}));
}

// Sessions that end before, at and after the hand-over to the plan, with
// amounts in cents, whole numbers, and magnitudes that no plan takes.
TEST(SingleSession, PlaysExactlyAsTheSessionInDoubles) {
    std::mt19937_64 random(7);
    std::size_t handed_over = 0;
    for (int trial = 0; trial < 6000; ++trial) {
        const double units[] = {0.01, 0.1, 0.125, 0.3, 1, 2.5, 5};
        const Money base_unit =
            trial % 5 == 0 ? Money::whole(1 + trial % 4) : Money::real(units[trial % 7]);
        const Money initial =
            trial % 11 == 0 ? Money::real(1e15) : cents_amount(random, 100, 200000);
        const SessionAmounts amounts{base_unit, initial, cents_amount(random, 1, 20000),
                                     cents_amount(random, 1, 50000)};
        const auto seed = static_cast<std::uint32_t>(random());
        const Outcome expected = in_doubles(amounts, seed);
        const Outcome got = single(amounts, seed);
        ASSERT_EQ(got.reached, expected.reached) << trial;
        ASSERT_EQ(got.spins, expected.spins) << trial;
        handed_over += expected.spins > static_cast<std::size_t>(spins_before_plan) ? 1 : 0;
    }
    EXPECT_GT(handed_over, 1000U);
}

// Sessions back to back on the wheel's draws, a batch at a time, against
// the same sessions drawing one number at a time: the same count, and the
// twister left at the same state, from every kind of session length.
TEST(SessionsReachingGoal, CountsAndDrawsAsOneSessionAfterAnother) {
    NoPause pacer;
    const SessionAmounts cases[] = {
        {Money::whole(1), Money::whole(100), Money::whole(20), Money::whole(50)},
        {Money::real(0.1), Money::whole(1000), Money::whole(200), Money::whole(500)},
        {Money::whole(5), Money::whole(100), Money::whole(20), Money::whole(50)},
        {Money::real(0.01), Money::whole(100), Money::real(0.01), Money::whole(1)},
    };
    for (const SessionAmounts& amounts : cases) {
        const auto plan = plan_in_cents(amounts);
        ASSERT_TRUE(plan);
        for (const std::int64_t sessions : {1, 2, 37, 1000}) {
            WheelDraws one_by_one(seeded_twister(3U), pacer);
            std::int64_t expected = 0;
            for (std::int64_t session = 0; session < sessions; ++session) {
                expected +=
                    play_session_in_cents(*plan, [&] { return one_by_one.next_number(); }) ? 1 : 0;
            }
            WheelDraws batched(seeded_twister(3U), pacer);
            EXPECT_EQ(sessions_reaching_goal(*plan, sessions, batched), expected) << sessions;
            EXPECT_TRUE(batched.state() == one_by_one.state()) << sessions;
        }
    }
}

}  // namespace
}  // namespace morandel
