// The choice of the best base unit against each candidate solved on its
// own: the admissibility test written out from its description, each
// admissible candidate's plan solved (or simulated) alone, and the first of
// the highest chances found by a plain scan.
#include <morandel/odds/base_unit_choice.hpp>

#include <morandel/best_choice.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace morandel {

// GoogleTest finds PrintTo by argument-dependent lookup, so this one has to stand in the namespace
// of Unplayable itself, outside the unnamed one below.
void PrintTo(Unplayable why, std::ostream* out) {
    *out << (why == Unplayable::first_stake ? "first stake" : "outside cents");
}

namespace {

Money amount(double value) { return Money::real(value); }

std::vector<Money> amounts_of(const std::vector<double>& values) {
    std::vector<Money> list;
    list.reserve(values.size());
    for (const double value : values) {
        list.push_back(amount(value));
    }
    return list;
}

// One call of choose_base_unit with its amounts. The name becomes the suffix of the test's name,
// so it may hold only letters, digits and underscores. No max_corner means that no corner limit is
// given.
struct ChoiceCase {
    std::string name;
    std::vector<double> candidates;
    double balance, goal, max_loss;
    std::optional<double> max_corner;
    // The memory bound of the exact solution; a case lowers it to have candidates simulated
    // instead.
    std::size_t memory_mib = 2048;
};

void PrintTo(const ChoiceCase& choice_case, std::ostream* out) { *out << choice_case.name; }

// The candidate's figures when it is solved on its own; none when it is
// not admissible.
std::optional<SessionFigures> alone(const ChoiceCase& choice_case, double unit,
                                    const ExactOddsLimits& limits) {
    // Equality is admitted: a unit of 100 passes a goal of 100. Written as the negation of three
    // passing tests, so a NaN would be refused as well.
    if (!(unit <= choice_case.goal && unit <= choice_case.balance &&
          unit <= choice_case.max_loss)) {
        return std::nullopt;
    }
    // The three amounts are rounded to cents, the unit is not: a unit such as 0.125 has to reach
    // the plan as it was given.
    const SessionAmounts rounded{amount(unit), round2(amount(choice_case.balance)),
                                 round2(amount(choice_case.goal)),
                                 round2(amount(choice_case.max_loss))};
    // Dereferenced without a test, so each admissible candidate of the cases below must have a
    // plan in cents.
    const CentsPlan plan = *plan_in_cents(rounded);
    const std::optional<Money> corner =
        choice_case.max_corner ? std::optional(amount(*choice_case.max_corner)) : std::nullopt;
    return exact_or_simulated(plan, limits, table_limit_for(plan, amount(unit), corner), nullptr);
}

class BaseUnitChoiceOf : public testing::TestWithParam<ChoiceCase> {};

// Runs the choice once and rebuilds its whole answer from alone(): the figures, the best index,
// the near-best marks, the number sharing the best, and the order of the callbacks. The
// probabilities are compared with EXPECT_EQ, not within a tolerance, so solving the candidates
// together may not change even the last bit.
TEST_P(BaseUnitChoiceOf, IsTheFirstOfTheCandidatesSolvedAlone) {
    const ChoiceCase& choice_case = GetParam();
    ExactOddsLimits limits;
    // The shift turns MiB into bytes: 1 << 20 is 1048576.
    limits.max_memory_bytes = choice_case.memory_mib << 20;
    std::vector<std::size_t> watched;
    std::vector<std::size_t> simulated;
    const TableLimits table{choice_case.max_corner ? std::optional(amount(*choice_case.max_corner))
                                                   : std::nullopt};
    const BaseUnitChoice choice = choose_base_unit(
        GivenAmounts{amount(choice_case.balance), amount(choice_case.goal),
                     amount(choice_case.max_loss)},
        amounts_of(choice_case.candidates), table, limits, nullptr, [&](std::size_t index) {
            watched.push_back(index);
            // The second member is the callback for a candidate that is simulated. It takes index
            // by value, because it can run after the enclosing lambda has returned and its
            // parameter is gone.
            return FiguresWatch{{}, [&simulated, index] { simulated.push_back(index); }};
        });
    ASSERT_FALSE(choice.unplayable);
    ASSERT_FALSE(choice.stopped);
    // A refused candidate keeps its entry, so an index means the same in both lists. The loops
    // below index by it, hence ASSERT and not EXPECT.
    ASSERT_EQ(choice.candidates.size(), choice_case.candidates.size());

    std::vector<double> chances;
    std::vector<double> errors;
    std::vector<std::size_t> expected_watched;
    std::vector<std::size_t> expected_simulated;
    for (std::size_t index = 0; index < choice_case.candidates.size(); ++index) {
        const std::optional<SessionFigures> expected =
            alone(choice_case, choice_case.candidates[index], limits);
        const CandidateOdds& candidate = choice.candidates[index];
        ASSERT_EQ(candidate.figures.has_value(), expected.has_value()) << index;
        // A refused candidate counts with chance 0 and error 0, so it still takes part in the
        // search for the best and in the count of equals.
        chances.push_back(expected ? expected->goal_probability() : 0.0);
        errors.push_back(expected ? expected->goal_standard_error() : 0.0);
        EXPECT_EQ(candidate.goal_probability(), chances.back()) << index;
        if (expected) {
            expected_watched.push_back(index);
            EXPECT_EQ(candidate.figures->is_exact(), expected->is_exact()) << index;
            EXPECT_EQ(candidate.figures->expected_final_cents(), expected->expected_final_cents());
            EXPECT_EQ(candidate.figures->expected_spins(), expected->expected_spins());
            if (!expected->is_exact()) {
                expected_simulated.push_back(index);
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t index = 0; index < chances.size(); ++index) {
        // Strictly greater, so the first of equal chances stays: in {1, 1.0, 2} the second entry
        // can never displace the first. Where no candidate is admissible all chances are 0 and the
        // best is index 0.
        if (chances[index] > chances[best]) {
            best = index;
        }
    }
    EXPECT_EQ(choice.best, best);
    std::size_t sharing = 0;
    for (std::size_t index = 0; index < chances.size(); ++index) {
        // The best counts itself, so this is at least 1; for the two refused units of
        // NoneAdmissible it is 2.
        sharing += chances[index] == chances[best] ? 1 : 0;
        // Only simulated candidates other than the best can be near it. The two errors combine as
        // the root of their squares: 0.003 and 0.004 give 0.005, so a gap below 0.01 is near and
        // one of exactly 0.01 is not.
        const bool near =
            index != best && choice.candidates[index].figures &&
            !choice.candidates[index].figures->is_exact() &&
            chances[best] - chances[index] <
                2 * std::sqrt(errors[index] * errors[index] + errors[best] * errors[best]);
        EXPECT_EQ(choice.candidates[index].near_best, near) << index;
    }
    EXPECT_EQ(choice.sharing_best, sharing);
    // Comparing whole vectors checks the order too: the admissible candidates are announced by
    // rising index, the refused ones not at all.
    EXPECT_EQ(watched, expected_watched);
    EXPECT_EQ(simulated, expected_simulated);
}

// The goal does much of the refusing here. A goal of 0 refuses 5, 10 and 25 alike; a goal of 20
// refuses 1000, 20.01 and 401 and leaves the indexes 0, 2 and 5 to be solved.
INSTANTIATE_TEST_SUITE_P(
    Tables, BaseUnitChoiceOf,
    testing::Values(
        ChoiceCase{"DemoTableChips", {0.01, 0.1, 0.2, 0.5, 1, 2, 5, 10, 25}, 1000, 100, 400, 200},
        ChoiceCase{"EqualOddsTheFirstWins", {1, 1.0, 2}, 100, 20, 50, 9},
        ChoiceCase{"NoneAdmissible", {200, 500}, 1000, 100, 400, 9999},
        ChoiceCase{"EqualToTheGoalCounts", {100, 5}, 1000, 100, 400, std::nullopt},
        ChoiceCase{"GoalOfZero", {5, 10, 25}, 100, 0, 50, std::nullopt},
        ChoiceCase{"AboveTheBalanceOrTheMaxLoss",
                   {20, 1000, 0.5, 20.01, 401, 2},
                   1000,
                   20,
                   400,
                   std::nullopt},
        // 0.2 within two standard errors of the simulated best, 0.01 not.
        ChoiceCase{"SimulatedNearTheBestOrNot", {0.01, 0.1, 0.2, 0.5}, 1000, 100, 400, 20, 1}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// admissible takes its comparison as an argument, so a recording one shows which bounds were asked
// and in what order. A unit of 30 fails at the goal of 20 and nothing further is compared; -1
// passes all three, so a unit's sign is not judged here.
TEST(BaseUnitChoice, TheAdmissibilityTestComparesGoalBalanceMaxLossAndStopsAtAFailure) {
    struct Case {
        double unit;
        bool admissible;
        std::vector<double> compared;  // the bounds, in the order compared
    };
    // Balance 100, goal 20, max loss 50.
    for (const Case& test_case : {Case{10, true, {20, 100, 50}}, Case{30, false, {20}},
                                  Case{20, true, {20, 100, 50}}, Case{-1, true, {20, 100, 50}}}) {
        std::vector<double> compared;
        const bool verdict =
            admissible(test_case.unit, 100.0, 20.0, 50.0, [&](double value, double bound) {
                compared.push_back(bound);
                return value <= bound;
            });
        EXPECT_EQ(verdict, test_case.admissible) << test_case.unit;
        EXPECT_EQ(compared, test_case.compared) << test_case.unit;
    }
    // Balance 7, max loss 5: the balance fails before the max loss is asked.
    std::vector<double> compared;
    // 8 passes the goal of 20 and fails the balance of 7, so the bound 5 must not be recorded.
    EXPECT_FALSE(admissible(8.0, 7.0, 20.0, 5.0, [&](double value, double bound) {
        compared.push_back(bound);
        return value <= bound;
    }));
    EXPECT_EQ(compared, (std::vector<double>{20, 7}));
}

TEST(BaseUnitChoice, AnUnplayableCandidateIsNamedBeforeAnythingIsSolved) {
    struct Case {
        std::string name;
        std::vector<double> candidates;
        double balance, goal;
        std::optional<std::pair<std::size_t, Unplayable>> unplayable;
    };
    // The expected pair is the candidate's index and the reason. 0.0001 is named when it is
    // admissible, but a goal of 0 refuses it first and nothing is unplayable. A balance that no
    // plan takes spoils every admissible candidate, so index 0 is named, ahead of the 0.0001 at
    // index 1.
    const std::vector<Case> cases = {
        {"a first stake of 0 after a playable one",
         {1, 0.0001, 2},
         100,
         20,
         std::pair{std::size_t{1}, Unplayable::first_stake}},
        {"a first stake of 0 that does not count", {0.0001, 1}, 100, 0, std::nullopt},
        {"a balance of 2^40 cents before a first stake of 0",
         {1, 0.0001},
         10995116277.76,
         20,
         std::pair{std::size_t{0}, Unplayable::outside_cents}},
        {"an infinite balance",
         {2, 1},
         INFINITY,
         20,
         std::pair{std::size_t{0}, Unplayable::outside_cents}},
    };
    for (const Case& test_case : cases) {
        // Counts the candidates announced; it must stay 0 when one is unplayable, even if a
        // playable one stands before it.
        int started = 0;
        const BaseUnitChoice choice = choose_base_unit(
            GivenAmounts{amount(test_case.balance), amount(test_case.goal), amount(50)},
            amounts_of(test_case.candidates), {}, {}, nullptr, [&](std::size_t) {
                ++started;
                return FiguresWatch{};
            });
        EXPECT_EQ(choice.unplayable, test_case.unplayable) << test_case.name;
        if (test_case.unplayable) {
            EXPECT_EQ(started, 0) << test_case.name;
            for (const CandidateOdds& candidate : choice.candidates) {
                EXPECT_FALSE(candidate.figures) << test_case.name;
            }
        }
    }
}

// The flag is up before the call, so the result does not depend on timing between threads.
TEST(BaseUnitChoice, AStopFlagSetBeforehandStopsIt) {
    const std::atomic<bool> stop{true};
    const BaseUnitChoice choice =
        choose_base_unit(GivenAmounts{amount(1000), amount(100), amount(400)},
                         amounts_of({0.1, 0.2}), {}, {}, &stop);
    EXPECT_TRUE(choice.stopped);
}

TEST(BaseUnitChoice, AtReportedPositionLimitsEachCandidateStopsBeforeItsFirstChipAboveOne) {
    // A split limit of 0.5: the cheval chip of 1's first stake, 1.0, passes it;
    // 0.5 passes it at its second stake, 0.1 first at its fourth.
    PositionLimits stops;
    // Only the split's limit is set; the other positions keep their default. The enum's value is
    // the index.
    stops[static_cast<std::size_t>(TableBet::split)] = amount(0.5);
    const TableLimits table{amount(4), stops};
    const std::vector<Money> units = amounts_of({1, 0.5, 0.1, 200});
    const GivenAmounts given{amount(100), amount(10), amount(50)};
    const BaseUnitChoice choice = choose_base_unit(given, units, table, {}, nullptr);
    // Levels count from 0. The split chip of 0.1 grows to 0.2, 0.4 and 0.8, and 0.8 is the first
    // above 0.5: level 3. The fourth unit, 200, is above the goal of 10 and has no level to list.
    const std::vector<int> first_levels = {0, 1, 3};
    for (std::size_t index = 0; index < first_levels.size(); ++index) {
        const CentsPlan plan = *plan_in_cents(rounded_amounts(given, units[index]));
        const TableLimit stop = table_limit_at(plan, units[index], table);
        // Checked on its own first, so that a wrong stop level is told apart from a wrong
        // probability below.
        EXPECT_EQ(stop.first_refused_level, first_levels[index]) << index;
        const SessionFigures expected = exact_or_simulated(plan, {}, stop, nullptr);
        const std::optional<SessionFigures>& found = choice.candidates[index].figures;
        ASSERT_TRUE(expected.exact && found && found->exact) << index;
        for (const Outcome outcome : outcomes) {
            EXPECT_EQ(found->exact->probability(outcome), expected.exact->probability(outcome))
                << index;
        }
        // The stop must be reachable, or the comparison above would say nothing about the limit.
        EXPECT_GT(found->exact->table_limit_probability, 0) << index;
    }
    EXPECT_FALSE(choice.candidates[3].figures);  // not admissible
}

// Several goals and max losses in one call, the small chains side by side:
// each choice as the choice of its amounts alone, to the last bit, a
// simulated cell (beyond a bound of 8 MiB) and an uncounted one included.
TEST(BaseUnitChoices, EachIsTheChoiceOfItsAmountsAlone) {
    const std::vector<Money> units = amounts_of({0.01, 0.1, 0.5, 1, 25, 200});
    ExactOddsLimits limits;
    // 4 << 20 is 4194304 bytes, tight enough that at least one cell is simulated, as the end of
    // the test demands.
    limits.max_memory_bytes = std::size_t{4} << 20;
    const TableLimits table{amount(50)};
    std::vector<ChoiceAsked> asked;
    for (const double goal : {50, 200}) {
        for (const double max_loss : {100, 600}) {
            ChoiceAsked session{{Money::whole(0), amount(1000), amount(goal), amount(max_loss)},
                                {}};
            for (const Money unit : units) {
                // A unit above the goal goes in as an empty entry, which keeps the positions
                // aligned with units. At goal 200 and max loss 100 the unit 200 is still handed
                // over, so the choice itself has to refuse it.
                session.candidates.push_back(unit.as_double() <= goal ? std::optional(unit)
                                                                      : std::nullopt);
            }
            asked.push_back(session);
        }
    }
    const std::vector<BaseUnitChoice> choices = choose_base_units(asked, table, limits, nullptr);
    ASSERT_EQ(choices.size(), asked.size());
    bool simulated = false;
    for (std::size_t index = 0; index < asked.size(); ++index) {
        // Gets the same list, empty entries included, so that best means the same index in both
        // answers.
        const BaseUnitChoice alone =
            choose_base_unit(asked[index].amounts, asked[index].candidates, table, limits, nullptr);
        const BaseUnitChoice& choice = choices[index];
        EXPECT_EQ(choice.best, alone.best) << index;
        EXPECT_EQ(choice.sharing_best, alone.sharing_best) << index;
        EXPECT_FALSE(choice.stopped || choice.unplayable) << index;
        for (std::size_t unit = 0; unit < units.size(); ++unit) {
            const CandidateOdds& found = choice.candidates[unit];
            const CandidateOdds& expected = alone.candidates[unit];
            ASSERT_EQ(found.figures.has_value(), expected.figures.has_value()) << index << unit;
            EXPECT_EQ(found.near_best, expected.near_best) << index << unit;
            if (found.figures) {
                // Stays true once a simulated cell was met; without the check after the loop the
                // test could pass on exact cells alone.
                simulated = simulated || !found.figures->is_exact();
                EXPECT_EQ(found.goal_probability(), expected.goal_probability()) << index << unit;
                EXPECT_EQ(found.figures->expected_final_cents(),
                          expected.figures->expected_final_cents());
                EXPECT_EQ(found.figures->expected_spins(), expected.figures->expected_spins());
            }
        }
    }
    EXPECT_TRUE(simulated);
    const std::atomic<bool> stop{true};
    // A flag set beforehand must mark each choice of the batch, not just the first.
    for (const BaseUnitChoice& choice : choose_base_units(asked, table, limits, &stop)) {
        EXPECT_TRUE(choice.stopped);
    }
}

}  // namespace
}  // namespace morandel
