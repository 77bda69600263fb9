// Stopping the exact solve: a stop requested from another thread, at any
// moment of the build or of the solve, ends it as stopped (never as a
// refusal, never with odds from a part of the work), and a solve that
// finished first gives the full answers.
#include <morandel/odds/exact_odds.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace morandel {
namespace {

// 5.9e6 states, 3460 progression states, 2000 highs: 15 ms on 15 threads,
// longer on fewer and under the sanitizers, so that the stops below land in
// every phase.
CentsPlan stopped_plan() {
    return *plan_in_cents({Money::real(0.1), Money::whole(1000), Money::whole(200),
                           Money::whole(500)});
}

void expect_stopped(const ExactSolution& solution) {
    EXPECT_TRUE(solution.stopped);
    EXPECT_FALSE(solution.odds);
    EXPECT_EQ(solution.refusal, "");
}

TEST(SolveStop, AFlagAlreadySetStopsBeforeTheBuild) {
    const std::atomic<bool> stop{true};
    expect_stopped(solve_exact_odds(stopped_plan(), {}, {}, {}, &stop));
}

// The flag set at the n-th look of the progress report: the first seven
// are the build's (exploring, ordering, renumbering, counting, compiling
// twice, sharing the levels), then the solve's start, then one after each
// high. On one lane every
// look is the solving thread's, so the count does not depend on how the
// machine shares its cores; the build looks alike on several.
TEST(SolveStop, AFlagSetAtAnyLookStopsThere) {
    const std::vector<std::pair<int, int>> lanes_and_looks = {
        {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10},
        {1, 20}, {1, 200}, {3, 1}, {3, 4}, {3, 7}, {3, 8}};
    for (const auto& lanes_and_look : lanes_and_looks) {
        const int lanes = lanes_and_look.first;
        const int look = lanes_and_look.second;
        std::atomic<bool> stop{false};
        int looks = 0;
        const ExactSolution solution = solve_exact_odds(
            stopped_plan(), {.lanes = lanes}, {},
            [&](const SolveReport&) {
                stop = ++looks >= look;
                return true;
            },
            &stop);
        expect_stopped(solution);
        EXPECT_EQ(looks, look) << "the solve went on looking after the stop, on " << lanes
                               << " lanes";
    }
}

// What the progress report is told: 0 done of the states sized from the
// amounts (at least the chain's) at each look of the build; then the solve's work, the same on any number of
// lanes: 0 first, never less than before, up to all of it.
TEST(SolveProgress, TheBuildSaysZeroThenTheSolveItsWorkUpToTheTotal) {
    const std::int64_t sized = size_exact_chain(stopped_plan()).states;
    std::optional<std::int64_t> work_total;
    for (const int lanes : {1, 3}) {
        std::vector<SolveReport> reports;
        const ExactSolution solution =
            solve_exact_odds(stopped_plan(), {.lanes = lanes}, {}, [&](const SolveReport& report) {
                reports.push_back(report);
                return true;
            });
        ASSERT_TRUE(solution.odds);
        constexpr std::size_t build_looks = 7;
        ASSERT_GT(reports.size(), build_looks + 1);
        for (std::size_t look = 0; look < build_looks; ++look) {
            EXPECT_EQ(reports[look].phase, SolveReport::Phase::building) << look;
            EXPECT_EQ(reports[look].done, 0) << look;
            EXPECT_GE(reports[look].total, sized) << look;
        }
        const std::int64_t total = reports[build_looks].total;
        EXPECT_EQ(reports[build_looks].done, 0);
        std::int64_t before = 0;
        for (std::size_t look = build_looks; look < reports.size(); ++look) {
            EXPECT_EQ(reports[look].phase, SolveReport::Phase::solving) << look;
            EXPECT_GE(reports[look].done, before) << look;
            EXPECT_EQ(reports[look].total, total) << look;
            before = reports[look].done;
        }
        EXPECT_EQ(reports.back().done, total);
        EXPECT_EQ(work_total.value_or(total), total) << lanes << " lanes";
        work_total = total;
    }
}

TEST(SolveStop, AFlagSetFromAnotherThreadEndsItOrItFinishedFirst) {
    const ExactOdds full = *solve_exact_odds(stopped_plan()).odds;
    for (const int delay_ms : {0, 1, 2, 4, 8, 16, 32}) {
        std::atomic<bool> stop{false};
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            stop = true;
        });
        const ExactSolution solution = solve_exact_odds(stopped_plan(), {}, {}, {}, &stop);
        stopper.join();
        if (solution.odds) {
            EXPECT_FALSE(solution.stopped);
            EXPECT_EQ(solution.odds->goal_probability, full.goal_probability) << delay_ms;
            EXPECT_EQ(solution.odds->expected_spins, full.expected_spins) << delay_ms;
        } else {
            expect_stopped(solution);
        }
    }
}

}  // namespace
}  // namespace morandel
