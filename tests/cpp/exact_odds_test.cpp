// The exact odds against an enumeration of the sessions spin by spin: every
// sequence of hits (square, cheval, six-line, uncovered, weighted by how
// many of the 37 numbers give them) is played with the settlement rules on
// money values, the sequences that have led to the same betting state
// after the same number of spins merged, until the mass still playing is
// negligible. A session stops by the live session's three tests and is
// named by its outcome rules, written out here from their description.
#include <morandel/odds/chain_memory.hpp>
#include <morandel/odds/exact_odds.hpp>
#include <morandel/odds/high_solve.hpp>

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace morandel {
namespace {

struct Enumeration {
    double won = 0;
    double lost = 0;
    double table_limit = 0;
    double tied = 0;
    double spins = 0;  // sum over ended sessions of probability times length
    double final_balance = 0;
    double final_square = 0;               // of the final balance less the start
    std::array<double, 4> final_by_end{};  // probability times final balance, by Outcome
    double progressions = 0;               // the first bet and each after a spin back at the high
    double wagered = 0;
    double still_playing = 0;  // mass of the sequences not ended when it stops
};

constexpr std::array<std::pair<Hit, int>, 4> weighted_hits = {
    {{Hit::square, 4}, {Hit::cheval, 10}, {Hit::six_line, 6}, {Hit::uncovered, 17}}};

// A fresh progression is due: at the start, and after a spin back at the high.
using StateKey = std::tuple<double, double, std::int64_t, bool>;

StateKey key_of(const BettingState& state, bool fresh) {
    return {state.balance.as_double(), state.last_balance.as_double(), state.level, fresh};
}

bool over_table_limit(const BettingState& state, const std::optional<Money>& max_corner) {
    return max_corner && round2(state.bet_amount.ratio(1, 6)) > *max_corner;
}

Enumeration enumerate_sessions(const SessionAmounts& amounts,
                               const std::optional<Money>& max_corner) {
    Enumeration sum;
    std::map<StateKey, std::pair<BettingState, double>> playing;
    const BettingState opening = opening_state(amounts.initial_balance, amounts.base_unit);
    playing.emplace(key_of(opening, true), std::pair{opening, 1.0});
    const double start = amounts.initial_balance.as_double();
    for (int spins = 0; !playing.empty() && spins < 1'000'000; ++spins) {
        std::map<StateKey, std::pair<BettingState, double>> next;
        sum.still_playing = 0;
        for (const auto& [key, entry] : playing) {
            const auto& [state, probability] = entry;
            if (!bet_covered(state, amounts.initial_balance, amounts.max_loss) ||
                !below_goal(state, amounts.initial_balance, amounts.goal) ||
                over_table_limit(state, max_corner)) {
                const Outcome end =
                    goal_reached(state, amounts.initial_balance, amounts.goal) ? Outcome::won
                    : below_loss_floor(state, amounts.initial_balance, amounts.max_loss) &&
                            !(state.balance == amounts.initial_balance)
                        ? Outcome::lost
                    : over_table_limit(state, max_corner) ? Outcome::table_limit
                                                          : Outcome::tied;
                double& outcome = end == Outcome::won           ? sum.won
                                  : end == Outcome::lost        ? sum.lost
                                  : end == Outcome::table_limit ? sum.table_limit
                                                                : sum.tied;
                const double balance = state.balance.as_double();
                outcome += probability;
                sum.spins += probability * spins;
                sum.final_balance += probability * balance;
                sum.final_square += probability * (balance - start) * (balance - start);
                sum.final_by_end[static_cast<std::size_t>(end)] += probability * balance;
                continue;
            }
            sum.still_playing += probability;
            sum.progressions += std::get<3>(key) ? probability : 0;
            sum.wagered += probability * round2(state.bet_amount).as_double();
            for (const auto& [hit, numbers] : weighted_hits) {
                BettingState after = state;
                pay_stake(after);
                const bool fresh =
                    settle_spin(after, hit, amounts.base_unit) == SpinOutcome::back_at_high;
                auto& merged =
                    next.try_emplace(key_of(after, fresh), std::pair{after, 0.0}).first->second;
                merged.second += probability * numbers / 37;
            }
        }
        if (sum.still_playing < 1e-16) {
            break;
        }
        playing = std::move(next);
    }
    return sum;
}

struct TinyCase {
    const char* what;
    SessionAmounts amounts;
    std::optional<Money> max_corner;
};

void PrintTo(const TinyCase& tiny, std::ostream* out) { *out << tiny.what; }

Money real(double value) { return Money::real(value); }
Money whole(std::int64_t value) { return Money::whole(value); }

ExactOdds solved(const TinyCase& tiny, int lanes = 1) {
    const auto plan = plan_in_cents(tiny.amounts);
    EXPECT_TRUE(plan);
    const TableLimit limit = table_limit_for(*plan, tiny.amounts.base_unit, tiny.max_corner);
    const ExactSolution solution =
        solve_exact_odds(*plan, {.lanes = lanes, .session_figures = true}, limit);
    EXPECT_TRUE(solution.odds) << solution.refusal;
    return solution.odds.value_or(ExactOdds{});
}

// One high at a time, and two at once on two threads.
class ExactOddsAgainstEnumeration : public testing::TestWithParam<std::tuple<TinyCase, int>> {};

TEST_P(ExactOddsAgainstEnumeration, AgreeToRoundingError) {
    const auto& [tiny, lanes] = GetParam();
    const ExactOdds odds = solved(tiny, lanes);
    const Enumeration sum = enumerate_sessions(tiny.amounts, tiny.max_corner);
    ASSERT_LT(sum.still_playing, 1e-15);
    EXPECT_NEAR(odds.goal_probability, sum.won, 1e-12);
    EXPECT_NEAR(odds.lost_probability, sum.lost, 1e-12);
    EXPECT_NEAR(odds.table_limit_probability, sum.table_limit, 1e-12);
    EXPECT_NEAR(odds.tied_probability, sum.tied, 1e-12);
    EXPECT_NEAR(odds.expected_spins, sum.spins, 1e-10 * (1 + sum.spins));
    EXPECT_NEAR(odds.expected_final_cents / 100, sum.final_balance,
                1e-10 * (1 + std::abs(tiny.amounts.initial_balance.as_double())));
    EXPECT_LT(odds.probability_sum_error(), 1e-12);
    const double balance = std::abs(tiny.amounts.initial_balance.as_double());
    EXPECT_NEAR(odds.detail->expected_progressions, sum.progressions,
                1e-10 * (1 + sum.progressions));
    EXPECT_NEAR(odds.detail->expected_wagered_cents / 100, sum.wagered, 1e-10 * (1 + sum.wagered));
    const double mean_gain = sum.final_balance - tiny.amounts.initial_balance.as_double();
    const double variance = std::max(sum.final_square - mean_gain * mean_gain, 0.0);
    EXPECT_NEAR(odds.detail->final_sd_cents / 100, std::sqrt(variance), 1e-8 * (1 + balance));
    for (const Outcome end : outcomes) {
        const double chance = odds.probability(end);
        const std::optional<double> given = odds.detail->final_cents_given(end);
        EXPECT_EQ(given.has_value(), chance > 0) << outcome_name(end);
        if (given && chance > 1e-9) {
            EXPECT_NEAR(*given / 100, sum.final_by_end[static_cast<std::size_t>(end)] / chance,
                        1e-7 * (1 + balance))
                << outcome_name(end);
        }
    }
}

const TinyCase tiny_cases[] = {
    {"documented_example", {whole(1), whole(100), whole(10), whole(50)}, {}},
    {"square_wins_below_the_high", {whole(1), whole(30), whole(3), whole(20)}, {}},
    {"unit_rounded_down", {real(0.125), real(10), real(0.5), real(5)}, {}},
    {"cent_stakes", {real(0.1), real(5), real(0.4), real(3.1)}, {}},
    // Stake 0.09, unit 0.01: a square hit pays the stake back exactly.
    {"win_that_pays_the_stake", {real(0.01125), real(2), real(0.1), real(1)}, {}},
    // Stake 0.12, unit 0.01: a square hit deepens the deficit.
    {"win_that_deepens_the_deficit", {real(0.015), real(1), real(0.06), real(0.5)}, {}},
    // Stake 0.01, unit 0: no hit pays anything at the first level.
    {"wins_that_pay_nothing", {real(0.00125), real(1), real(0.03), real(0.1)}, {}},
    {"goal_already_reached", {whole(1), whole(100), whole(0), whole(50)}, {}},
    {"first_stake_too_large", {whole(5), whole(100), whole(50), whole(39)}, {}},
    // The first stake just fits: the session starts at its first level's floor.
    {"max_loss_of_the_first_stake", {whole(1), whole(100), whole(20), whole(8)}, {}},
    // Stakes 8, 16, 32 against a floor of 90: a balance back at 100 above a
    // higher high cannot cover 16, and ends tied.
    {"tied_below_a_higher_high", {whole(1), whole(100), whole(30), whole(10)}, {}},
    // Stakes 8, 16, 32: 32 / 6 = 5.33 is beyond the limit of 5.
    {"table_limit_at_level_three", {whole(1), whole(100), whole(20), whole(50)}, whole(5)},
    {"table_limit_below_the_floor", {whole(1), whole(100), whole(20), whole(10)}, whole(2)},
    {"table_limit_tied_balance", {whole(1), whole(100), whole(30), whole(10)}, real(2.67)},
    {"table_limit_in_cents", {real(0.1), real(5), real(0.4), real(3.1)}, real(0.26)},
    {"table_limit_never_met", {whole(1), whole(100), whole(10), whole(50)}, whole(1000)},
    {"table_limit_at_once", {whole(5), whole(100), whole(50), whole(60)}, whole(6)},
    {"table_limit_and_first_stake_too_large",
     {whole(5), whole(100), whole(50), whole(39)},
     whole(6)},
    // The loss floor at the empty purse.
    {"max_loss_beyond_the_balance", {whole(1), whole(30), whole(3), whole(100)}, {}},
    {"cents_beyond_the_balance", {real(0.1), real(4.37), real(0.55), real(100)}, {}},
    {"balance_below_the_first_stake", {whole(1), whole(5), whole(3), whole(50)}, {}},
    {"empty_purse", {whole(1), whole(0), whole(3), whole(10)}, {}},
    {"negative_balance", {whole(1), whole(-10), whole(3), whole(5)}, {}},
};

INSTANTIATE_TEST_SUITE_P(TinyCases, ExactOddsAgainstEnumeration,
                         testing::Combine(testing::ValuesIn(tiny_cases), testing::Values(1, 2)),
                         [](const testing::TestParamInfo<std::tuple<TinyCase, int>>& info) {
                             return std::string(std::get<0>(info.param).what) + "_in_" +
                                    std::to_string(std::get<1>(info.param)) + "_lanes";
                         });

// Chains of many groups of highs, with levels that play alike from some
// high up, some at a table limit, one of a few highs.
struct AtTable {
    SessionAmounts amounts;
    std::optional<Money> max_corner;
};
const AtTable table_cases[] = {
    {{real(0.1), whole(1000), whole(200), whole(500)}, {}},
    {{real(0.05), whole(500), whole(50), whole(450)}, {}},
    {{real(0.2), whole(1000), whole(100), whole(400)}, whole(200)},
    {{whole(1), whole(100000), whole(500), whole(50000)}, whole(400)},
    {{real(0.5), whole(5000), whole(100), whole(4000)}, whole(50)},
    {{whole(1), whole(100), whole(30), whole(10)}, real(2.67)},
};

// The answers are the same to the last bit on any number of threads, each
// solving one high at a time or several in step (as many as the machine's
// vectors hold, or fewer), also where wins deepen the deficit.
TEST(ExactOddsThreads, AnyNumberGivesTheAnswersOfOne) {
    std::vector<AtTable> cases(std::begin(table_cases), std::end(table_cases));
    cases.push_back({{real(0.015), whole(20), whole(5), whole(10)}, {}});
    for (const AtTable& given : cases) {
        const auto plan = plan_in_cents(given.amounts);
        ASSERT_TRUE(plan);
        const TableLimit limit = table_limit_for(*plan, given.amounts.base_unit, given.max_corner);
        const ExactOdds one =
            *solve_exact_odds(*plan, {.lanes = 1, .session_figures = true, .block_highs = 1}, limit)
                 .odds;
        for (const auto& [threads, block_highs] :
             {std::pair{1, 0}, {2, 1}, {3, 2}, {7, 4}, {2, 8}, {3, 0}}) {
            const ExactSolution solution = solve_exact_odds(
                *plan, {.lanes = threads, .session_figures = true, .block_highs = block_highs},
                limit);
            ASSERT_TRUE(solution.odds);
            EXPECT_EQ(solution.size.lanes, threads);
            const ExactOdds& many = *solution.odds;
            EXPECT_EQ(one.goal_probability, many.goal_probability);
            EXPECT_EQ(one.lost_probability, many.lost_probability);
            EXPECT_EQ(one.table_limit_probability, many.table_limit_probability);
            EXPECT_EQ(one.tied_probability, many.tied_probability);
            EXPECT_EQ(one.expected_spins, many.expected_spins);
            EXPECT_EQ(one.expected_final_cents, many.expected_final_cents);
            EXPECT_EQ(one.detail->expected_progressions, many.detail->expected_progressions);
            EXPECT_EQ(one.detail->expected_wagered_cents, many.detail->expected_wagered_cents);
            EXPECT_EQ(one.detail->final_sd_cents, many.detail->final_sd_cents);
            EXPECT_EQ(one.detail->final_cents_by_end, many.detail->final_cents_by_end);
        }
    }
}

// The session's figures are sums of their own: with or without them, on
// one thread or many, with a table limit or none, the odds are the same to
// the last bit, and without them the solver holds no more.
TEST(ExactOddsFigures, AskingForThemLeavesTheOddsAsTheyAre) {
    struct Case {
        SessionAmounts amounts;
        std::optional<Money> max_corner;
    };
    for (const Case& given : {Case{{real(0.1), whole(1000), whole(200), whole(500)}, {}},
                              Case{{real(0.2), whole(1000), whole(100), whole(400)}, whole(200)},
                              Case{{real(0.015), whole(20), whole(5), whole(10)}, {}}}) {
        const auto plan = plan_in_cents(given.amounts);
        ASSERT_TRUE(plan);
        const TableLimit limit = table_limit_for(*plan, given.amounts.base_unit, given.max_corner);
        for (const int lanes : {1, 3}) {
            const ExactSolution odds_only = solve_exact_odds(*plan, {.lanes = lanes}, limit);
            const ExactSolution with_figures =
                solve_exact_odds(*plan, {.lanes = lanes, .session_figures = true}, limit);
            ASSERT_TRUE(odds_only.odds && with_figures.odds);
            EXPECT_FALSE(odds_only.odds->detail);
            EXPECT_TRUE(with_figures.odds->detail);
            for (const Outcome end : outcomes) {
                EXPECT_EQ(odds_only.odds->probability(end), with_figures.odds->probability(end));
            }
            EXPECT_EQ(odds_only.odds->expected_spins, with_figures.odds->expected_spins);
            EXPECT_EQ(odds_only.odds->expected_final_cents,
                      with_figures.odds->expected_final_cents);
            EXPECT_LE(odds_only.size.memory_bytes, with_figures.size.memory_bytes);
        }
    }
}

// Every position of the bet returns 36/37 of its chip on average, so a
// session wagers 37 times what it is expected to lose, whatever its stops;
// and the final balance given each end lies within that end's bounds.
TEST(ExactOddsFigures, WageredIs37TimesTheExpectedLoss) {
    for (const AtTable& given : table_cases) {
        const TinyCase tiny{"identity", given.amounts, given.max_corner};
        const ExactOdds odds = solved(tiny, 2);
        const double start = 100 * given.amounts.initial_balance.as_double();
        const double loss = start - odds.expected_final_cents;
        EXPECT_NEAR(odds.detail->expected_wagered_cents, 37 * loss,
                    1e-9 * odds.detail->expected_wagered_cents)
            << given.amounts.base_unit.as_double();
        EXPECT_GT(odds.detail->expected_progressions, 1);
        const double goal_line = start + 100 * given.amounts.goal.as_double();
        const double floor = start - 100 * given.amounts.max_loss.as_double();
        EXPECT_GE(odds.detail->final_cents_given(Outcome::won).value(), goal_line);
        for (const Outcome short_of_goal : {Outcome::lost, Outcome::table_limit}) {
            if (const std::optional<double> final_cents =
                    odds.detail->final_cents_given(short_of_goal)) {
                EXPECT_LT(*final_cents, goal_line);
                EXPECT_GE(*final_cents, floor);
            }
        }
        // Between the floor and the goal, a spread within half their distance.
        EXPECT_LE(odds.detail->final_sd_cents, (goal_line - floor) / 2 + 1);
    }
}

TEST(ExactOddsOutcomes, TheTinyCasesReachEveryOutcome) {
    ExactOdds most;
    for (const TinyCase& tiny : tiny_cases) {
        const ExactOdds odds = solved(tiny);
        most.goal_probability = std::max(most.goal_probability, odds.goal_probability);
        most.lost_probability = std::max(most.lost_probability, odds.lost_probability);
        most.table_limit_probability =
            std::max(most.table_limit_probability, odds.table_limit_probability);
        most.tied_probability = std::max(most.tied_probability, odds.tied_probability);
    }
    EXPECT_GT(most.goal_probability, 0.5);
    EXPECT_GT(most.lost_probability, 0.5);
    EXPECT_GT(most.table_limit_probability, 0.01);
    EXPECT_GT(most.tied_probability, 0.01);
}

// A max loss equal to the first stake plays the first spin (the balance is
// at the floor, not below it): a spin lost ends "Lost" at 92, and only a
// balance back at 100 after a higher high ends "Tied".
TEST(ExactOddsOutcomes, AMaxLossOfTheFirstStakePlaysTheFirstSpin) {
    const ExactOdds odds =
        solved({"max_loss_of_the_first_stake", {whole(1), whole(100), whole(20), whole(8)}, {}});
    EXPECT_NEAR(100 * odds.goal_probability, 15.1503, 5e-5);
    EXPECT_NEAR(100 * odds.lost_probability, 83.6358, 5e-5);
    EXPECT_EQ(odds.table_limit_probability, 0);
    EXPECT_NEAR(100 * odds.tied_probability, 1.2139, 5e-5);
    EXPECT_GT(odds.expected_spins, 1);
}

TEST(ExactOddsOutcomes, ALimitNeverMetChangesNothing) {
    const auto plan = plan_in_cents({real(0.1), whole(1000), whole(200), whole(500)});
    ASSERT_TRUE(plan);
    const TableLimit limit = table_limit_for(*plan, real(0.1), whole(1'000'000));
    EXPECT_EQ(limit.first_refused_level, TableLimit::none);
    const ExactOdds free = *solve_exact_odds(*plan).odds;
    const ExactOdds limited = *solve_exact_odds(*plan, {}, limit).odds;
    EXPECT_EQ(free.goal_probability, limited.goal_probability);
    EXPECT_EQ(free.expected_spins, limited.expected_spins);
    EXPECT_EQ(free.table_limit_probability, 0);
}

// Any max loss from the balance up leaves the floor at the empty purse: the
// same plan and the same odds, to the last bit.
TEST(ExactOdds, AMaxLossBeyondTheBalanceStopsAtTheEmptyPurse) {
    const auto solve = [](Money max_loss) {
        const auto plan = plan_in_cents({real(0.1), real(100.37), whole(20), max_loss});
        EXPECT_TRUE(plan);
        const ExactSolution solution = solve_exact_odds(*plan);
        EXPECT_TRUE(solution.odds) << solution.refusal;
        return *solution.odds;
    };
    const ExactOdds at_the_balance = solve(real(100.37));
    for (const Money max_loss : {whole(400), real(1e12), real(INFINITY)}) {
        const ExactOdds beyond = solve(max_loss);
        EXPECT_EQ(beyond.goal_probability, at_the_balance.goal_probability);
        EXPECT_EQ(beyond.lost_probability, at_the_balance.lost_probability);
        EXPECT_EQ(beyond.tied_probability, at_the_balance.tied_probability);
        EXPECT_EQ(beyond.expected_spins, at_the_balance.expected_spins);
        EXPECT_EQ(beyond.expected_final_cents, at_the_balance.expected_final_cents);
    }
    EXPECT_GT(at_the_balance.expected_final_cents, 0);
}

TEST(ExactOddsLimits, SizingIsTheSizeThatTheSolveFinds) {
    struct Case {
        double base_unit = 0;
        int balance = 0;
        int goal = 0;
        int max_loss = 0;
        std::optional<Money> max_corner;
    };
    for (const Case& given :
         {Case{0.1, 1000, 200, 500, std::nullopt}, Case{1, 100, 20, 50, std::nullopt},
          Case{1, 100, 20, 8, std::nullopt}, Case{0.5, 5000, 100, 4000, whole(50)},
          Case{2, 10000, 1000, 4000, whole(10)}, Case{25, 1000, 100, 400, std::nullopt}}) {
        const auto plan = plan_in_cents({real(given.base_unit), whole(given.balance),
                                         whole(given.goal), whole(given.max_loss)});
        ASSERT_TRUE(plan);
        const TableLimit limit = table_limit_for(*plan, real(given.base_unit), given.max_corner);
        for (const ExactOddsLimits limits :
             {ExactOddsLimits{}, ExactOddsLimits{.lanes = 3, .session_figures = true}}) {
            const ChainSize sized = size_exact_chain(*plan, limit, limits);
            const ExactSolution built = solve_exact_odds(*plan, limits, limit);
            ASSERT_TRUE(built.odds) << given.base_unit;
            EXPECT_EQ(sized.highs, built.size.highs) << given.base_unit;
            EXPECT_EQ(sized.progression_states, built.size.progression_states) << given.base_unit;
            EXPECT_EQ(sized.states, built.size.states) << given.base_unit;
            EXPECT_EQ(sized.lanes, built.size.lanes) << given.base_unit;
            EXPECT_EQ(sized.memory_bytes, built.size.memory_bytes) << given.base_unit;
        }
    }
}

TEST(ExactOddsLimits, RefuseAChainBeyondTheMemoryBoundWithItsExactSize) {
    const auto plan = plan_in_cents({real(0.1), whole(1000), whole(200), whole(500)});
    ASSERT_TRUE(plan);
    const ExactSolution full = solve_exact_odds(*plan);
    ASSERT_TRUE(full.odds);
    EXPECT_EQ(full.size.highs, 2000);  // 200 in steps of 0.10
    // The least the solve needs: on one lane.
    const ChainSize sized = size_exact_chain(*plan, {}, {.lanes = 1});
    const ExactSolution too_big =
        solve_exact_odds(*plan, {.max_memory_bytes = sized.memory_bytes - 1});
    EXPECT_FALSE(too_big.odds);
    EXPECT_EQ(too_big.size.states, full.size.states);
    // The need rounded up, the bound down: never "needs N MiB, beyond the
    // bound of N MiB".
    const std::size_t needed_mib = (sized.memory_bytes + (1 << 20) - 1) >> 20;
    const std::size_t bound_mib = (sized.memory_bytes - 1) >> 20;
    EXPECT_GT(needed_mib, bound_mib);
    EXPECT_EQ(too_big.refusal, "the chain has " + std::to_string(full.size.states) +
                                   " states and needs " + std::to_string(needed_mib) +
                                   " MiB, beyond the bound of " + std::to_string(bound_mib) +
                                   " MiB");
    // At the bound it is solved, on as many lanes as the bound holds.
    const ExactSolution at_bound =
        solve_exact_odds(*plan, {.max_memory_bytes = sized.memory_bytes});
    ASSERT_TRUE(at_bound.odds);
    EXPECT_LE(at_bound.size.memory_bytes, sized.memory_bytes);
}

TEST(ExactOddsLimits, AChainWhoseExploringPassesTheBoundIsSizedFromTheAmounts) {
    // 5e7 highs of a cent: the slot table alone is beyond a bound of 64 MiB.
    const auto plan = plan_in_cents({real(0.01), whole(1000000), whole(500000), whole(500000)});
    ASSERT_TRUE(plan);
    const ExactOddsLimits limits{.max_memory_bytes = std::size_t{64} << 20};
    const ChainSize sized = size_exact_chain(*plan, {}, limits);
    EXPECT_GT(sized.memory_bytes, limits.max_memory_bytes);
    const ExactSolution refused = solve_exact_odds(*plan, limits);
    EXPECT_FALSE(refused.odds);
    EXPECT_EQ(refused.size.states, sized.states);
    EXPECT_EQ(refused.refusal, "the chain has up to " + std::to_string(sized.states) +
                                   " states and needs more than the bound of 64 MiB");
}

// The threads that the bound leaves room for solve as many highs in step
// as their chances per state still fit in it, one at the least; the solve
// holds what the sizing says.
TEST(ExactOddsLimits, ThreadsSolveAsManyHighsInStepAsTheBoundHolds) {
    const auto plan =
        plan_in_cents({Money::real(0.1), Money::whole(1000), Money::whole(200), Money::whole(500)});
    ASSERT_TRUE(plan);
    const int most = odds::machine_block_highs();
    const auto sized = [&](std::size_t bound, int block_highs) {
        return size_exact_chain(
            *plan, {}, {.max_memory_bytes = bound, .lanes = 4, .block_highs = block_highs});
    };
    const std::size_t unbounded = std::size_t{1} << 40;
    const ChainSize widest = sized(unbounded, 0);
    EXPECT_EQ(widest.block_highs, most);
    EXPECT_EQ(widest.lanes, 4);
    EXPECT_EQ(sized(unbounded, 2).block_highs, std::min(most, 2));
    EXPECT_EQ(sized(unbounded, 6).block_highs, std::min(most, 4));
    EXPECT_EQ(sized(unbounded, 1).block_highs, 1);
    EXPECT_EQ(sized(widest.memory_bytes, 0).block_highs, most);
    if (most == 1) {
        return;
    }
    // A byte less than the widest blocks need: half as many highs in step,
    // on as many lanes, and the solve holds what the sizing says.
    const std::size_t bound = widest.memory_bytes - 1;
    const ChainSize narrower = sized(bound, 0);
    EXPECT_EQ(narrower.block_highs, most / 2);
    EXPECT_EQ(narrower.lanes, 4);
    EXPECT_EQ(narrower.memory_bytes, sized(unbounded, most / 2).memory_bytes);
    const ExactSolution solved = solve_exact_odds(*plan, {.max_memory_bytes = bound, .lanes = 4});
    ASSERT_TRUE(solved.odds);
    EXPECT_EQ(solved.size.block_highs, most / 2);
    EXPECT_EQ(solved.size.memory_bytes, narrower.memory_bytes);
    EXPECT_EQ(solved.odds->goal_probability,
              solve_exact_odds(*plan, {.lanes = 4}).odds->goal_probability);
}

}  // namespace
}  // namespace morandel
