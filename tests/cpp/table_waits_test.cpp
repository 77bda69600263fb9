// The waits before fresh progressions against the scan's rule followed
// spin by spin: the chance still waiting after each spin, by the length of
// the uncovered run, summed until it is negligible.
#include <morandel/odds/table_waits.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace morandel {
namespace {

constexpr double uncovered = 17.0 / 37;

// Expected spins until the run is `wait_count` long, from the chances of
// each run length before the first spin.
double spins_from(const std::vector<double>& run_chances, int wait_count) {
    std::vector<double> waiting = run_chances;
    waiting[wait_count] = 0;  // already long enough: no spin
    double spins = 0;
    for (int spin = 0; spin < 1'000'000; ++spin) {
        double still = 0;
        for (const double chance : waiting) {
            still += chance;
        }
        if (still < 1e-15) {
            break;
        }
        spins += still;
        std::vector<double> next(waiting.size(), 0.0);
        for (int run = 0; run < wait_count; ++run) {
            next[0] += waiting[run] * (1 - uncovered);
            if (run + 1 < wait_count) {
                next[run + 1] += waiting[run] * uncovered;
            }
        }
        waiting = next;
    }
    return spins;
}

// The run after the history is read: the latest `wait_count` results, a
// covered one among them leaving a run of none; or the latest one only.
std::vector<double> after_history(int wait_count, HistoryRead history) {
    std::vector<double> chances(static_cast<std::size_t>(wait_count) + 1, 0.0);
    if (history == HistoryRead::latest_run) {
        chances[wait_count] = std::pow(uncovered, wait_count);
        chances[0] = 1 - chances[wait_count];
    } else {
        chances[std::min(1, wait_count)] = uncovered;
        chances[0] += 1 - uncovered;
    }
    return chances;
}

TEST(TableWaits, AgreeWithTheScanFollowedSpinBySpin) {
    for (const int wait_count : {1, 2, 3, 5}) {
        std::vector<double> from_nothing(static_cast<std::size_t>(wait_count) + 1, 0.0);
        from_nothing[0] = 1;
        const double later = spins_from(from_nothing, wait_count);
        EXPECT_NEAR(expected_run_spins(wait_count, 0), later, 1e-9 * later);
        for (const HistoryRead history : {HistoryRead::latest_run, HistoryRead::latest_result}) {
            const double first = spins_from(after_history(wait_count, history), wait_count);
            for (const double progressions : {1.0, 2.5, 17.25}) {
                EXPECT_NEAR(expected_waiting_spins(progressions, wait_count, history),
                            first + (progressions - 1) * later, 1e-9 * (first + later))
                    << wait_count << " " << progressions;
            }
        }
    }
    // The README's figure: a run of two takes 6.9 spins on average.
    EXPECT_NEAR(expected_run_spins(2, 0), 6.913, 5e-4);
}

TEST(TableWaits, NoWaitWithoutACountOrABet) {
    EXPECT_EQ(expected_waiting_spins(3, 0, HistoryRead::latest_run), 0);
    EXPECT_EQ(expected_waiting_spins(3, -2, HistoryRead::latest_result), 0);
    EXPECT_EQ(expected_waiting_spins(0, 2, HistoryRead::latest_run), 0);
}

}  // namespace
}  // namespace morandel
