// The solve's work as the progress report counts it: by what each high
// does (the states it sweeps beyond its shared levels, the highs those
// levels reach), not by the states that play at it.
#include <morandel/odds/chain.hpp>
#include <morandel/odds/chain_sizing.hpp>
#include <morandel/odds/solve_work.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace morandel::odds {
namespace {

CentsPlan test_plan() {
    return *plan_in_cents(
        {Money::real(0.1), Money::whole(1000), Money::whole(200), Money::whole(500)});
}

// A chain as the solve gets it, at a corner limit when one is above 0.
struct BuiltChain {
    explicit BuiltChain(double max_corner)
        : table_limit(max_corner > 0
                          ? table_limit_for(plan, Money::real(0.1), Money::real(max_corner))
                          : TableLimit{}),
          predicted(predict_chain(plan, table_limit, false)),
          budget(limits, size, progress, stop, predicted),
          chain(build_chain(plan, table_limit, budget, 1)) {}

    const CentsPlan plan = test_plan();
    const TableLimit table_limit;
    const ChainSize predicted;
    const ExactOddsLimits limits;
    ChainSize size;
    const SolveProgress progress;
    SolveStop stop{nullptr};
    ChainBudget budget;
    const std::optional<Chain> chain;
};

// The states of the levels beyond the shared ones that play at the high,
// and those of the first such level that do not (the shared levels enter
// them), one by one: a state plays where a balance at the high less its
// deficit covers its level's stake.
HighWork counted_one_by_one(const Chain& chain, std::int64_t high_index) {
    const SharedLevels* const shared = chain.shared.at_high(high_index);
    const int first_level = shared != nullptr ? shared->level : 0;
    const std::int64_t high = chain.plan.initial_balance + high_index * chain.size.high_step;
    HighWork counted;
    for (const ProgressionState& state : chain.progression.states) {
        const bool plays = high - state.deficit >= chain.plan.levels[state.level].floor;
        counted.swept_states += state.level >= first_level && plays ? 1 : 0;
        counted.stopped_states += state.level == first_level && first_level > 0 && !plays ? 1 : 0;
    }
    return counted;
}

// 2000 highs; without a table limit every high but the top two sweeps the
// top level's states that play at it and stops the others, at a corner
// limit of 10 every high shares all its levels.
TEST(SolveWork, AHighSweepsTheStatesThatPlayBeyondItsSharedLevels) {
    for (const double max_corner : {0.0, 10.0}) {
        const BuiltChain built(max_corner);
        ASSERT_TRUE(built.chain);
        const Chain& chain = *built.chain;
        std::int64_t sweeping = 0;
        std::int64_t stopping = 0;
        for (std::int64_t high_index = 0; high_index < chain.size.highs; ++high_index) {
            const HighWork work = high_work(chain, high_index);
            const HighWork counted = counted_one_by_one(chain, high_index);
            EXPECT_EQ(work.swept_states, counted.swept_states)
                << max_corner << " at " << high_index;
            EXPECT_EQ(work.stopped_states, counted.stopped_states)
                << max_corner << " at " << high_index;
            sweeping += work.swept_states > 0 ? 1 : 0;
            stopping += work.stopped_states > 0 ? 1 : 0;
        }
        EXPECT_EQ(sweeping, max_corner > 0 ? 0 : chain.size.highs - 2) << max_corner;
        EXPECT_EQ(stopping > 0, max_corner == 0) << max_corner;
    }
}

// The highs that share all their levels cost by the highs those reach,
// whatever their states: at corner limits from 5 to 40 the chain has 2000
// highs and from 229 to 2009 progression states; a high near the top
// reaches every high above it alike in each, and costs the same. Each
// high's work falls towards the top, as it reaches fewer.
TEST(SolveWork, HighsSharingAllTheirLevelsCostByTheHighsTheyReach) {
    const BuiltChain fewest(5);
    ASSERT_TRUE(fewest.chain);
    const std::int64_t highs = fewest.size.highs;
    for (const double max_corner : {10.0, 20.0, 40.0}) {
        const BuiltChain built(max_corner);
        ASSERT_TRUE(built.chain);
        ASSERT_EQ(built.size.highs, highs);
        EXPECT_GT(built.chain->progression.states.size(),
                  2 * fewest.chain->progression.states.size());
        const std::int64_t reached = fewest.chain->shared.levels.back().highs_reached;
        for (std::int64_t high_index = highs - reached; high_index < highs; ++high_index) {
            EXPECT_EQ(high_work(*built.chain, high_index).nanoseconds(),
                      high_work(*fewest.chain, high_index).nanoseconds())
                << max_corner << " at " << high_index;
        }
    }
    std::int64_t below = high_work(*fewest.chain, 0).nanoseconds();
    for (std::int64_t high_index = 1; high_index < highs; ++high_index) {
        const std::int64_t work = high_work(*fewest.chain, high_index).nanoseconds();
        EXPECT_LE(work, below) << high_index;
        below = work;
    }
    EXPECT_LT(below, high_work(*fewest.chain, 0).nanoseconds());
}

// A high that sweeps its top level's states costs more than one that
// shares all its levels (the top two of the chain without a table limit);
// the chain's work is the sum of its highs', unless stopped.
TEST(SolveWork, SweepingCostsMoreAndTheChainsWorkIsItsHighs) {
    const BuiltChain built(0);
    ASSERT_TRUE(built.chain);
    const Chain& chain = *built.chain;
    const std::int64_t top_work = high_work(chain, chain.size.highs - 1).nanoseconds();
    std::int64_t sum = 0;
    for (std::int64_t high_index = 0; high_index < chain.size.highs; ++high_index) {
        const std::int64_t work = high_work(chain, high_index).nanoseconds();
        sum += work;
        if (high_index + 2 < chain.size.highs) {
            EXPECT_GT(work, top_work) << high_index;
        }
    }
    EXPECT_EQ(chain_work(chain, built.stop), sum);
    const std::atomic<bool> stopped{true};
    EXPECT_EQ(chain_work(chain, SolveStop(&stopped)), std::nullopt);
}

}  // namespace
}  // namespace morandel::odds
