// Stopping the exact solve: a stop requested from another thread, at any
// moment of the build or of the solve, ends it as stopped (never as a
// refusal, never with odds from a part of the work), and a solve that
// finished first gives the full answers.
#include <morandel/odds/exact_odds.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
// twice, sharing the levels), then one after each high. On one lane every
// look is the solving thread's, so the count does not depend on how the
// machine shares its cores; the build looks alike on several.
TEST(SolveStop, AFlagSetAtAnyLookStopsThere) {
    const std::vector<std::pair<int, int>> lanes_and_looks = {
        {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 20},
        {1, 200}, {3, 1}, {3, 4}, {3, 7}};
    for (const auto& lanes_and_look : lanes_and_looks) {
        const int lanes = lanes_and_look.first;
        const int look = lanes_and_look.second;
        std::atomic<bool> stop{false};
        int looks = 0;
        const ExactSolution solution = solve_exact_odds(
            stopped_plan(), {.lanes = lanes}, {},
            [&](std::int64_t, std::int64_t) {
                stop = ++looks >= look;
                return true;
            },
            &stop);
        expect_stopped(solution);
        EXPECT_EQ(looks, look) << "the solve went on looking after the stop, on " << lanes
                               << " lanes";
    }
}

// What the progress report is told: 0 done and the states sized from the
// amounts (at least the chain's) for each look of the build, then from the first high on (on several lanes, so
// within the first group) more than 0, never fewer than before, out of the
// chain's states, up to all of them: a watch tells the phases apart by 0.
TEST(SolveProgress, TheBuildSaysZeroThenTheSolveTheStatesSolved) {
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    const ExactSolution solution =
        solve_exact_odds(stopped_plan(), {.lanes = 3}, {}, [&](std::int64_t done, std::int64_t total) {
            reports.emplace_back(done, total);
            return true;
        });
    ASSERT_TRUE(solution.odds);
    constexpr std::size_t build_looks = 7;
    ASSERT_GT(reports.size(), build_looks);
    const std::int64_t sized = size_exact_chain(stopped_plan()).states;
    for (std::size_t look = 0; look < build_looks; ++look) {
        EXPECT_EQ(reports[look].first, 0) << look;
        EXPECT_GE(reports[look].second, sized) << look;
    }
    EXPECT_GT(reports[build_looks].first, 0);
    std::int64_t before = 0;
    for (std::size_t look = build_looks; look < reports.size(); ++look) {
        EXPECT_GE(reports[look].first, before) << look;
        EXPECT_EQ(reports[look].second, solution.size.states) << look;
        before = reports[look].first;
    }
    EXPECT_EQ(reports.back().first, solution.size.states);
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
