#include <morandel/settlement.hpp>

#include <cmath>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace morandel {
namespace {

BettingState at_level(int level, Money base_unit, Money balance) {
    return {balance, balance, level, stake_for_level(level, base_unit)};
}

struct NetCase {
    int number;
    double net;  // per stake of 8
};

// Names the case; GoogleTest would otherwise print the struct's bytes,
// its uninitialised padding included.
void PrintTo(const NetCase& c, std::ostream* out) {
    *out << "number " << c.number << " nets " << c.net;
}

class NetByNumber : public ::testing::TestWithParam<NetCase> {};

TEST_P(NetByNumber, EightUnitStakeNetsThePayoutTable) {
    BettingState state = at_level(1, Money::whole(1), Money::whole(100));
    pay_stake(state);
    settle_spin(state, hit_for_number(GetParam().number), Money::whole(1));
    EXPECT_EQ(state.balance.as_double(), 100 + GetParam().net) << GetParam().number;
}

INSTANTIATE_TEST_SUITE_P(
    AllGroups, NetByNumber,
    ::testing::Values(NetCase{0, 1}, NetCase{3, 1}, NetCase{8, 10}, NetCase{11, 10},
                      NetCase{13, 10}, NetCase{14, 10}, NetCase{15, 10}, NetCase{17, 10},
                      NetCase{18, 10}, NetCase{20, 10}, NetCase{27, 10}, NetCase{30, 10},
                      NetCase{31, 4}, NetCase{36, 4}, NetCase{4, -8}, NetCase{12, -8},
                      NetCase{29, -8}, NetCase{19, -8}));

TEST(Settlement, EveryNumberOutsideTheBetLoses) {
    int uncovered = 0;
    for (int number = 0; number < 37; ++number) {
        uncovered += hit_for_number(number) == Hit::uncovered ? 1 : 0;
    }
    EXPECT_EQ(uncovered, 17);
    EXPECT_EQ(hit_for_number(37), Hit::uncovered);
    EXPECT_EQ(hit_for_number(-1), Hit::uncovered);
}

TEST(Settlement, WorkedExampleBackAtTheHigh) {
    const Money unit = Money::whole(1);
    BettingState state = opening_state(Money::whole(100), unit);
    pay_stake(state);
    EXPECT_EQ(settle_spin(state, hit_for_number(5), unit), SpinOutcome::losing_number);
    EXPECT_EQ(state.balance.whole_value(), 92);
    EXPECT_EQ(state.level, 2);
    EXPECT_EQ(state.bet_amount.whole_value(), 16);
    BettingState square = state;
    pay_stake(state);
    EXPECT_EQ(settle_spin(state, hit_for_number(31), unit), SpinOutcome::back_at_high);
    EXPECT_EQ(state.balance.as_double(), 100.0);  // exactly the high counts
    EXPECT_EQ(state.level, 1);
    EXPECT_EQ(state.bet_amount.whole_value(), 8);
    pay_stake(square);
    EXPECT_EQ(settle_spin(square, hit_for_number(2), unit), SpinOutcome::still_below_high);
    EXPECT_EQ(square.balance.as_double(), 94.0);
    EXPECT_EQ(square.level, 2);
    EXPECT_EQ(square.bet_amount.whole_value(), 16);
}

TEST(Settlement, EighthOfACentUnitRoundsToEven) {
    const Money unit = Money::real(0.125);
    EXPECT_EQ(round2(unit.times(8)).as_double(), 1.0);
    EXPECT_EQ(unit_amount(Money::real(1.0)).as_double(), 0.12);
    EXPECT_EQ(six_line_amount(Money::real(1.0)).as_double(), 0.25);
    for (const auto& [number, balance] : {std::pair{0, 10.08}, {8, 11.16}, {31, 10.5}}) {
        BettingState state = opening_state(Money::real(10.0), unit);
        pay_stake(state);
        settle_spin(state, hit_for_number(number), unit);
        EXPECT_EQ(state.balance.as_double(), balance) << number;
    }
}

TEST(Settlement, TenCentUnitStakesDoubleFromEightyCents) {
    const double expected[] = {0.8, 1.6, 3.2, 6.4, 12.8, 25.6, 51.2};
    for (int level = 1; level <= 7; ++level) {
        EXPECT_EQ(stake_for_level(level, Money::real(0.1)).as_double(), expected[level - 1]);
    }
    EXPECT_EQ(stake_for_level(3, Money::whole(1)).whole_value(), 32);
}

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

struct FloorCase {
    Money initial_balance;
    Money max_loss;
    double floor;
};

void PrintTo(const FloorCase& c, std::ostream* out) {
    *out << "balance " << c.initial_balance.as_double() << ", max loss "
         << c.max_loss.as_double();
}

class LossFloor : public ::testing::TestWithParam<FloorCase> {};

// The floor is initial_balance - max_loss down to the empty purse, and the
// stop and outcome tests use it: the stake is played from exactly the floor
// plus the stake, refused a cent below.
TEST_P(LossFloor, NeverLiesBelowTheEmptyPurse) {
    const FloorCase& c = GetParam();
    EXPECT_EQ(loss_floor(c.initial_balance, c.max_loss).as_double(), c.floor);
    const Money stake = Money::real(25.6);
    const Money covering = Money::real(c.floor + 25.6);
    EXPECT_EQ(balance_covering(stake, c.initial_balance, c.max_loss), covering);
    BettingState state{covering, covering, 8, stake};
    EXPECT_TRUE(bet_covered(state, c.initial_balance, c.max_loss));
    EXPECT_FALSE(below_loss_floor(state, c.initial_balance, c.max_loss));
    state.balance = round2(covering - Money::real(0.01));
    EXPECT_FALSE(bet_covered(state, c.initial_balance, c.max_loss));
    EXPECT_TRUE(below_loss_floor(state, c.initial_balance, c.max_loss));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, LossFloor,
    ::testing::Values(FloorCase{Money::whole(100), Money::whole(50), 50},
                      FloorCase{Money::real(100.37), Money::real(0.37), 100},
                      FloorCase{Money::whole(100), Money::whole(100), 0},
                      FloorCase{Money::whole(100), Money::whole(400), 0},
                      FloorCase{Money::real(22.5), Money::real(1e300), 0},
                      FloorCase{Money::whole(100), Money::real(INFINITY), 0},
                      FloorCase{Money::whole(0), Money::whole(0), 0},
                      FloorCase{Money::whole(-100), Money::whole(50), 0},
                      FloorCase{Money::whole(-100), Money::whole(-150), 50}));

TEST(Settlement, ANaNLossFloorFailsBothTests) {
    BettingState state = at_level(1, Money::whole(1), Money::whole(58));
    for (const auto& [initial, loss] :
         {std::pair{Money::whole(100), Money::real(NAN)},
          std::pair{Money::real(INFINITY), Money::real(INFINITY)}}) {
        EXPECT_TRUE(std::isnan(loss_floor(initial, loss).as_double()));
        EXPECT_FALSE(bet_covered(state, initial, loss));
        EXPECT_FALSE(below_loss_floor(state, initial, loss));
    }
}

TEST(Settlement, FirstStakeMustBeAboveZeroAfterRounding) {
    EXPECT_TRUE(first_stake_positive(Money::whole(1)));
    EXPECT_TRUE(first_stake_positive(Money::real(0.000625)));  // 8 x = 0.005: rounds to 0.01
    EXPECT_FALSE(first_stake_positive(Money::real(0.0006)));   // 0.0048 rounds to 0.0
    EXPECT_FALSE(first_stake_positive(Money::whole(0)));
    EXPECT_FALSE(first_stake_positive(Money::real(std::nan(""))));
}

}  // namespace
}  // namespace morandel
