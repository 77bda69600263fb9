/*
 * Checks the money rules of one spin and of the session's limits. A BettingState carries balance,
 * high, level and next stake; a spin first pays the stake, then settles the number, which updates
 * all of these together. The tables run such spins and the loss floor through parameterized tests,
 * while the single tests cover stakes, chip rounding, goal and NaN. Amounts are compared exactly,
 * without tolerance, because they are expected to be the very doubles nearest their cents.
 */
#include <morandel/settlement.hpp>

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace morandel {
namespace {

// One spin from a state: the stake paid, the number settled.
struct SpinCase {
    // Also becomes the test's name suffix, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    double base_unit;
    double high;     // the high-water mark
    double balance;  // before the stake is paid
    // Level 1 stakes 8 base units and each further level doubles that: level 2 stakes 16 units,
    // level 3 stakes 32.
    std::int64_t level;
    std::int64_t number;
    SpinOutcome outcome;
    double balance_after;
    std::int64_t level_after;
    // The stake the state holds after settling, for the level in level_after; it is not yet paid.
    double next_stake;
};

// Names the case; GoogleTest would otherwise print the struct's bytes,
// its uninitialised padding included.
void PrintTo(const SpinCase& c, std::ostream* out) { *out << c.name; }

// Short names that keep each row of the table on one line.
constexpr auto lose = SpinOutcome::losing_number;
constexpr auto high = SpinOutcome::back_at_high;
constexpr auto below = SpinOutcome::still_below_high;

// A stake of 8 from 100 nets +1 on the square, +10 on a cheval, +4 on the
// six-line and -8 elsewhere; then the worked example's second spin from 92
// at level 2 (high 100), where exactly the high counts as back at it; then
// a base unit of an eighth of a cent, whose chips round to even.
const SpinCase spin_cases[] = {
    {"square_0", 1, 100, 100, 1, 0, high, 101, 1, 8},
    {"square_3", 1, 100, 100, 1, 3, high, 101, 1, 8},
    {"cheval_8", 1, 100, 100, 1, 8, high, 110, 1, 8},
    {"cheval_11", 1, 100, 100, 1, 11, high, 110, 1, 8},
    {"cheval_13", 1, 100, 100, 1, 13, high, 110, 1, 8},
    {"cheval_14", 1, 100, 100, 1, 14, high, 110, 1, 8},
    {"cheval_15", 1, 100, 100, 1, 15, high, 110, 1, 8},
    {"cheval_17", 1, 100, 100, 1, 17, high, 110, 1, 8},
    {"cheval_18", 1, 100, 100, 1, 18, high, 110, 1, 8},
    {"cheval_20", 1, 100, 100, 1, 20, high, 110, 1, 8},
    {"cheval_27", 1, 100, 100, 1, 27, high, 110, 1, 8},
    {"cheval_30", 1, 100, 100, 1, 30, high, 110, 1, 8},
    {"six_line_31", 1, 100, 100, 1, 31, high, 104, 1, 8},
    {"six_line_36", 1, 100, 100, 1, 36, high, 104, 1, 8},
    {"uncovered_4", 1, 100, 100, 1, 4, lose, 92, 2, 16},
    {"uncovered_12", 1, 100, 100, 1, 12, lose, 92, 2, 16},
    {"uncovered_19", 1, 100, 100, 1, 19, lose, 92, 2, 16},
    {"uncovered_29", 1, 100, 100, 1, 29, lose, 92, 2, 16},
    {"worked_example_exactly_back_at_the_high", 1, 100, 92, 2, 31, high, 100, 1, 8},
    {"worked_example_square_below_the_high", 1, 100, 92, 2, 2, below, 94, 2, 16},
    {"worked_example_losing_again", 1, 100, 92, 2, 5, lose, 76, 3, 32},
    {"eighth_of_a_cent_square", 0.125, 10, 10, 1, 0, high, 10.08, 1, 1},
    {"eighth_of_a_cent_cheval", 0.125, 10, 10, 1, 8, high, 11.16, 1, 1},
    {"eighth_of_a_cent_six_line", 0.125, 10, 10, 1, 31, high, 10.5, 1, 1},
};

class OneSpin : public ::testing::TestWithParam<SpinCase> {};

// Plays one row from its opening state and compares outcome, balance, level and next stake.
TEST_P(OneSpin, SettlesAsThePayoutTableSays) {
    const SpinCase& c = GetParam();
    const Money unit = Money::real(c.base_unit);
    BettingState state{Money::real(c.balance), Money::real(c.high), c.level,
                       stake_for_level(c.level, unit)};
    // Must come before settling, which adds the gross return: 100 - 8 = 92, then the square gives
    // back 9, making 101. Left out, the same win would end at 109.
    pay_stake(state);
    // Settling changes the state in place, so the three checks below read its result and must stay
    // after it.
    EXPECT_EQ(settle_spin(state, hit_for_number(static_cast<int>(c.number)), unit), c.outcome);
    EXPECT_EQ(state.balance.as_double(), c.balance_after);
    EXPECT_EQ(state.level, c.level_after);
    EXPECT_EQ(state.bet_amount.as_double(), c.next_stake);
}

// The generator replaces the default numeric suffix by the row's name, so a failure points at its
// case.
INSTANTIATE_TEST_SUITE_P(Table, OneSpin, ::testing::ValuesIn(spin_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The balance serves as the high-water mark too, so the state stands exactly at its high.
BettingState at_level(int level, Money base_unit, Money balance) {
    return {balance, balance, level, stake_for_level(level, base_unit)};
}

// The bet covers 20 of the 37 numbers: 4 on the square, 10 on the five chevals and 6 on the
// six-line, which leaves 17. Numbers off the wheel on either side count as uncovered as well.
TEST(Settlement, EveryNumberOutsideTheBetLoses) {
    int uncovered = 0;
    for (int number = 0; number < 37; ++number) {
        uncovered += hit_for_number(number) == Hit::uncovered ? 1 : 0;
    }
    EXPECT_EQ(uncovered, 17);
    EXPECT_EQ(hit_for_number(37), Hit::uncovered);
    EXPECT_EQ(hit_for_number(-1), Hit::uncovered);
}

// The stake of 1.00 splits into chips of an eighth and a six-line of a quarter. The eighth, 0.125,
// is an exact tie and goes down to the even 0.12, while 0.25 needs no rounding.
TEST(Settlement, EighthOfACentUnitRoundsToEven) {
    const Money unit = Money::real(0.125);
    EXPECT_EQ(round2(unit.times(8)).as_double(), 1.0);
    EXPECT_EQ(unit_amount(Money::real(1.0)).as_double(), 0.12);
    EXPECT_EQ(six_line_amount(Money::real(1.0)).as_double(), 0.25);
}

TEST(Settlement, AStakeOfWholeCentsIsLaidExactlyAndAFractionOfACentIsNot) {
    // Every base unit of whole cents up to 1000.00, as the host passes it
    // (the double nearest the decimal), at its first stake and doubled.
    for (std::int64_t cents = 1; cents <= 100000; ++cents) {
        // Dividing by 100 gives the correctly rounded double, the same one a decimal literal would
        // give; multiplying by 0.01 could miss it by a last digit.
        const Money unit = Money::real(static_cast<double>(cents) / 100);
        for (const std::int64_t level : {1, 2, 5}) {
            ASSERT_TRUE(bet_laid_exactly(stake_for_level(level, unit))) << cents << " " << level;
        }
    }
    EXPECT_TRUE(bet_laid_exactly(stake_for_level(1, Money::whole(3))));
    // 0.125: a stake of 1.00 laid as six chips of 0.12 and a six-line of 0.25.
    EXPECT_EQ(round2(chips_laid(Money::real(1.0))).as_double(), 0.97);
    // Each unit loses or gains money when its chips are rounded. For 0.0625 the stake is 0.50, but
    // six chips of 0.06 and a six-line of 0.12 make 0.48; for 1.001 the stake rounds to 8.01 and
    // the chips lay 8.00.
    for (const double unit : {0.125, 0.005, 0.0625, 1.001}) {
        EXPECT_FALSE(bet_laid_exactly(stake_for_level(1, Money::real(unit)))) << unit;
    }
}

// Level n stakes 8 x 0.1 x 2^(n-1), so level 7 is 0.8 x 64 = 51.2. Equality is exact: a binary
// residue left by the multiplication would fail here.
TEST(Settlement, TenCentUnitStakesDoubleFromEightyCents) {
    const double expected[] = {0.8, 1.6, 3.2, 6.4, 12.8, 25.6, 51.2};
    for (int level = 1; level <= 7; ++level) {
        EXPECT_EQ(stake_for_level(level, Money::real(0.1)).as_double(), expected[level - 1]);
    }
    EXPECT_EQ(stake_for_level(3, Money::whole(1)).whole_value(), 32);
}

// The floor is 100 - 50 = 50 and the stake 8, so 58 is the lowest balance that may still bet;
// 57.99 would leave 49.99. The goal is inclusive too: 100 + 20 is reached at exactly 120.
TEST(Settlement, NextBetAllowedAtTheFloorExactlyAndRefusedACentBelow) {
    const Money initial = Money::whole(100);
    const Money loss = Money::whole(50);
    BettingState state = at_level(1, Money::whole(1), Money::whole(58));
    EXPECT_TRUE(bet_covered(state, initial, loss));
    state.balance = Money::real(57.99);
    EXPECT_FALSE(bet_covered(state, initial, loss));
    state.balance = Money::real(120.0);
    EXPECT_TRUE(goal_reached(state, initial, Money::whole(20)));
    EXPECT_FALSE(below_goal(state, initial, Money::whole(20)));
}

// For ordinary amounts one test is the negation of the other. With a NaN balance both are false,
// so replacing either by the negated other would change what happens there.
TEST(Settlement, LossFloorTestsMirrorEachOtherButForNaN) {
    const Money initial = Money::whole(100);
    const Money loss = Money::whole(50);
    BettingState state = at_level(1, Money::whole(1), Money::whole(58));
    EXPECT_FALSE(below_loss_floor(state, initial, loss));
    state.balance = Money::real(57.99);
    EXPECT_TRUE(below_loss_floor(state, initial, loss));
    state.balance = Money::real(std::nan(""));
    EXPECT_FALSE(below_loss_floor(state, initial, loss));
    EXPECT_FALSE(bet_covered(state, initial, loss));
}

// One pair of session amounts and the floor expected from them.
struct FloorCase {
    Money initial_balance;
    Money max_loss;
    double floor;
};

void PrintTo(const FloorCase& c, std::ostream* out) {
    *out << "balance " << c.initial_balance.as_double() << ", max loss " << c.max_loss.as_double();
}

class LossFloor : public ::testing::TestWithParam<FloorCase> {};

// The floor is initial_balance - max_loss down to the empty purse, and the
// stop and outcome tests use it: the stake is played from exactly the floor
// plus the stake, refused a cent below.
TEST_P(LossFloor, NeverLiesBelowTheEmptyPurse) {
    // The same stake is tried on every floor: with a floor of 50 the covering balance is 75.6, and
    // 75.59 must be refused.
    const FloorCase& c = GetParam();
    EXPECT_EQ(loss_floor(c.initial_balance, c.max_loss).as_double(), c.floor);
    const Money stake = Money::real(25.6);
    const Money covering = Money::real(c.floor + 25.6);
    EXPECT_EQ(balance_covering(stake, c.initial_balance, c.max_loss), covering);
    BettingState state{covering, covering, 8, stake};
    EXPECT_TRUE(bet_covered(state, c.initial_balance, c.max_loss));
    EXPECT_FALSE(below_loss_floor(state, c.initial_balance, c.max_loss));
    // Rounded so that the balance is a true cent amount; the bare subtraction could leave a
    // residue in the last binary digits.
    state.balance = round2(covering - Money::real(0.01));
    EXPECT_FALSE(bet_covered(state, c.initial_balance, c.max_loss));
    EXPECT_TRUE(below_loss_floor(state, c.initial_balance, c.max_loss));
}

// A loss larger than the balance, even an infinite one, gives floor 0, and so does a negative
// balance with a positive loss. The last row shows that only the difference is clamped, not the
// inputs: -100 + 150 = 50.
INSTANTIATE_TEST_SUITE_P(Amounts, LossFloor,
                         ::testing::Values(FloorCase{Money::whole(100), Money::whole(50), 50},
                                           FloorCase{Money::real(100.37), Money::real(0.37), 100},
                                           FloorCase{Money::whole(100), Money::whole(100), 0},
                                           FloorCase{Money::whole(100), Money::whole(400), 0},
                                           FloorCase{Money::real(22.5), Money::real(1e300), 0},
                                           FloorCase{Money::whole(100), Money::real(INFINITY), 0},
                                           FloorCase{Money::whole(0), Money::whole(0), 0},
                                           FloorCase{Money::whole(-100), Money::whole(50), 0},
                                           FloorCase{Money::whole(-100), Money::whole(-150), 50}));

// 100 - NaN and infinity - infinity are both NaN, and the clamp at zero must let it through. A
// floor turned into 0 would make the balance of 58 cover its stake of 8, and the session would
// play on without a valid limit.
TEST(Settlement, ANaNLossFloorFailsBothTests) {
    BettingState state = at_level(1, Money::whole(1), Money::whole(58));
    for (const auto& [initial, loss] : {std::pair{Money::whole(100), Money::real(NAN)},
                                        std::pair{Money::real(INFINITY), Money::real(INFINITY)}}) {
        EXPECT_TRUE(std::isnan(loss_floor(initial, loss).as_double()));
        EXPECT_FALSE(bet_covered(state, initial, loss));
        EXPECT_FALSE(below_loss_floor(state, initial, loss));
    }
}

// The rounded stake decides, not the unit, so a base unit above zero can still be refused. NaN
// fails because no comparison with it holds.
TEST(Settlement, FirstStakeMustBeAboveZeroAfterRounding) {
    EXPECT_TRUE(first_stake_positive(Money::whole(1)));
    EXPECT_TRUE(first_stake_positive(Money::real(0.000625)));  // 8 x = 0.005: rounds to 0.01
    EXPECT_FALSE(first_stake_positive(Money::real(0.0006)));   // 0.0048 rounds to 0.0
    EXPECT_FALSE(first_stake_positive(Money::whole(0)));
    EXPECT_FALSE(first_stake_positive(Money::real(std::nan(""))));
}

// Three ways to the opening stake must agree to the last bit, also where rounding matters:
// 0.000625 gives 0.005, which becomes 0.01 in each.
TEST(Settlement, TheFirstStakeIsLevelOnesAndTheOpeningStatesBet) {
    for (const double unit : {0.1, 0.125, 0.000625, 1.0, 25.0}) {
        const Money base_unit = Money::real(unit);
        EXPECT_EQ(first_stake(base_unit), stake_for_level(1, base_unit)) << unit;
        EXPECT_EQ(first_stake(base_unit), opening_state(Money::whole(100), base_unit).bet_amount)
            << unit;
    }
    EXPECT_EQ(first_stake(Money::real(0.125)).as_double(), 1.0);  // 8 x 0.125, no rounding
}

}  // namespace
}  // namespace morandel
