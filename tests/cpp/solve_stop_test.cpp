// Stopping the exact solve: a stop requested from another thread, at any
// moment of the build or of the solve, ends it as stopped (never as a
// refusal, never with odds from a part of the work), and a solve that
// finished first gives the full answers.
#include <morandel/odds/exact_odds.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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
// twice, sharing the levels), then one after each high.
TEST(SolveStop, AFlagSetAtAnyLookStopsThere) {
    for (const int look : {1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 200}) {
        std::atomic<bool> stop{false};
        int looks = 0;
        const ExactSolution solution = solve_exact_odds(
            stopped_plan(), {.lanes = 3}, {},
            [&](std::int64_t, std::int64_t) {
                stop = ++looks >= look;
                return true;
            },
            &stop);
        expect_stopped(solution);
        EXPECT_EQ(looks, look) << "the solve went on looking after the stop";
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
