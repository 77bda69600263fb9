// The parallel schedule of the exact odds, of one solve or of several that
// share their lanes: every high solved once, the groups settled from the
// top down, and an exception on any lane, in the settling or in the
// progress report ending the solve with that error, every helper thread
// joined (a lost join would end the test program, a lane left at the
// barrier would hang it).
#include <morandel/odds/exact_odds.hpp>
#include <morandel/odds/group_schedule.hpp>
#include <morandel/odds/shared_lanes.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace morandel::odds {
namespace {

constexpr std::int64_t highs = 3 * highs_per_group + 7;

// A call given `at_once` highs takes those from its place down to the
// group's first.
TEST(GroupSchedule, SolvesEveryHighOnceAndSettlesTheGroupsFromTheTop) {
    for (const auto& [lanes, highs_at_once] : {std::pair{1, 1}, {2, 1}, {5, 1}, {3, 2}, {2, 7}}) {
        const std::int64_t at_once = highs_at_once;
        std::vector<std::atomic<int>> solved(highs);
        std::vector<std::int64_t> tops;
        const bool finished = solve_in_groups(
            highs, lanes, at_once,
            [&](int /*lane*/, std::int64_t place, std::int64_t group_top) {
                EXPECT_EQ(place % at_once, 0);
                const std::int64_t group_first =
                    std::max<std::int64_t>(group_top - highs_per_group + 1, 0);
                for (std::int64_t high = group_top - place;
                     high > group_top - place - at_once && high >= group_first; --high) {
                    ++solved[static_cast<std::size_t>(high)];
                }
            },
            [&](std::int64_t group_top, std::int64_t group_size) {
                for (std::int64_t high = group_top - group_size + 1; high <= group_top; ++high) {
                    EXPECT_EQ(solved[static_cast<std::size_t>(high)], 1) << high;
                }
                tops.push_back(group_top);
                return true;
            });
        EXPECT_TRUE(finished);
        EXPECT_EQ(tops, (std::vector<std::int64_t>{highs - 1, highs - 1 - highs_per_group,
                                                   highs - 1 - 2 * highs_per_group, 6}));
    }
}

TEST(GroupSchedule, SettlingThatSaysStopEndsAfterItsGroup) {
    int groups = 0;
    EXPECT_FALSE(solve_in_groups(
        highs, 3, 1, [](int, std::int64_t, std::int64_t) {},
        [&](std::int64_t, std::int64_t) { return ++groups < 2; }));
    EXPECT_EQ(groups, 2);
}

// The calling thread waits (a while at most) until a helper lane has
// thrown, so that the error surely comes from another thread.
TEST(GroupSchedule, AnErrorOnAHelperLaneEndsTheSolveWithIt) {
    std::atomic<bool> thrown{false};
    const auto solve = [&](int lane, std::int64_t, std::int64_t) {
        if (lane != 0) {
            if (!thrown.exchange(true)) {
                throw std::runtime_error("lane " + std::to_string(lane));
            }
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!thrown && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
    };
    int settled = 0;
    try {
        solve_in_groups(highs, 4, 1, solve,
                        [&](std::int64_t, std::int64_t) { return ++settled > 0; });
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()), "lane 0");
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(settled, 0);  // the group with the error is not settled
}

TEST(GroupSchedule, AnErrorOnTheCallingLaneOrInTheSettlingEndsTheSolveWithIt) {
    EXPECT_THROW(solve_in_groups(
                     highs, 4, 1,
                     [](int lane, std::int64_t, std::int64_t) {
                         if (lane == 0) {
                             throw std::length_error("calling lane");
                         }
                         // Slow, so that the calling lane surely takes a high.
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     },
                     [](std::int64_t, std::int64_t) { return true; }),
                 std::length_error);
    EXPECT_THROW(solve_in_groups(
                     highs, 4, 1, [](int, std::int64_t, std::int64_t) {},
                     [](std::int64_t group_top, std::int64_t) {
                         if (group_top < highs - 1) {
                             throw std::domain_error("second group");
                         }
                         return true;
                     }),
                 std::domain_error);
}

// Lanes shared by several solves, each on its own lane: every high of each
// solved once, by any lane, before its group is settled, the groups from the
// top down; a lane with no solve left helps until the others are done.
TEST(SharedLanes, EverySolveSolvesEachHighOnceWithTheHelpOfTheOthers) {
    constexpr int lanes = 4;
    SharedLanes shared(lanes);
    const std::vector<std::int64_t> solves = {3 * highs_per_group + 7, highs_per_group, 5,
                                              2 * highs_per_group + 1, 1};
    std::vector<std::vector<std::atomic<int>>> solved;
    solved.reserve(solves.size());
    for (const std::int64_t highs_of : solves) {
        solved.emplace_back(static_cast<std::size_t>(highs_of));
    }
    std::vector<std::atomic<int>> calls_on(lanes);
    std::atomic<std::size_t> next{0};
    const auto run = [&](int lane) {
        for (std::size_t index = next++; index < solves.size(); index = next++) {
            auto& highs_solved = solved[index];
            std::int64_t settled_top = solves[index];
            const bool finished = shared.solve_in_groups(
                lane, solves[index], 3,
                [&](int on_lane, std::int64_t place, std::int64_t group_top) {
                    ++calls_on[static_cast<std::size_t>(on_lane)];
                    const std::int64_t group_first =
                        std::max<std::int64_t>(group_top - highs_per_group + 1, 0);
                    for (std::int64_t high = group_top - place;
                         high > group_top - place - 3 && high >= group_first; --high) {
                        ++highs_solved[static_cast<std::size_t>(high)];
                    }
                },
                [&](std::int64_t group_top, std::int64_t group_size) {
                    EXPECT_EQ(group_top, settled_top - 1);
                    for (std::int64_t high = group_top - group_size + 1; high <= group_top;
                         ++high) {
                        EXPECT_EQ(highs_solved[static_cast<std::size_t>(high)], 1) << high;
                    }
                    settled_top = group_top - group_size + 1;
                    return true;
                });
            EXPECT_TRUE(finished);
            EXPECT_EQ(settled_top, 0);
        }
        shared.help_until_finished(lane);
    };
    {
        std::vector<std::jthread> others;
        for (int lane = 1; lane < lanes; ++lane) {
            others.emplace_back(run, lane);
        }
        run(0);
    }
    int calls = 0;
    for (const std::atomic<int>& on_lane : calls_on) {
        calls += on_lane;
    }
    EXPECT_EQ(calls, (3 * 40 + 3) + 40 + 2 + (40 + 40 + 1) + 1);
}

// An error of one solve's call, on whichever lane, ends that solve with it
// on its own lane; the other solves go on.
TEST(SharedLanes, AnErrorEndsItsOwnSolve) {
    SharedLanes shared(2);
    std::atomic<bool> thrown{false};
    std::atomic<int> other_calls{0};
    std::jthread other([&] {
        EXPECT_TRUE(shared.solve_in_groups(
            1, 2 * highs_per_group, 1, [&](int, std::int64_t, std::int64_t) { ++other_calls; },
            [](std::int64_t, std::int64_t) { return true; }));
        shared.help_until_finished(1);
    });
    EXPECT_THROW(shared.solve_in_groups(
                     0, highs, 1,
                     [&](int, std::int64_t place, std::int64_t) {
                         if (place == 5 && !thrown.exchange(true)) {
                             throw std::out_of_range("place 5");
                         }
                     },
                     [](std::int64_t, std::int64_t) { return true; }),
                 std::out_of_range);
    shared.help_until_finished(0);
    other.join();
    EXPECT_EQ(other_calls, 2 * highs_per_group);
}

// Through the solver: a progress report that throws at its second look
// after a high, of a chain solved on four lanes.
TEST(GroupSchedule, AProgressReportThatThrowsEndsTheExactSolve) {
    const auto plan =
        plan_in_cents({Money::real(0.1), Money::whole(1000), Money::whole(200), Money::whole(500)});
    ASSERT_TRUE(plan);
    int reports = 0;
    const auto throwing = [&](const SolveReport& report) {
        if (report.done > 0 && ++reports == 2) {
            throw std::runtime_error("progress");
        }
        return true;
    };
    EXPECT_THROW(solve_exact_odds(*plan, {.lanes = 4}, {}, throwing), std::runtime_error);
    EXPECT_EQ(reports, 2);
    const ExactSolution again = solve_exact_odds(*plan, {.lanes = 4});
    ASSERT_TRUE(again.odds);
    EXPECT_EQ(again.odds->goal_probability,
              solve_exact_odds(*plan, {.lanes = 1}).odds->goal_probability);
}

}  // namespace
}  // namespace morandel::odds
