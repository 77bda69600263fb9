/*
 * Computes the expected spins of waiting for runs of uncovered numbers from the chance of one such
 * spin. That chance is counted from the bet layout, and the first wait of a session is weighted by
 * what the history may already show.
 */
#include <morandel/odds/table_waits.hpp>

#include <morandel/bet_layout.hpp>

#include <cmath>

namespace morandel {

namespace {

double uncovered_chance() {
    int uncovered = 0;
    for (int number = 0; number < wheel_numbers; ++number) {
        uncovered += hit_for_number(number) == Hit::uncovered ? 1 : 0;
    }
    return static_cast<double>(uncovered) / wheel_numbers;
}

}  // namespace

// For a wait of 2 from nothing: 37/17 + (37/17)^2, about 6.91 spins; from a run of 1 only the
// second term, 4.74. A run already long enough gives 0.
double expected_run_spins(int wait_count, int run) {
    // From a run of k the wait takes the sum of (1/q)^j for j = k+1 .. n.
    const double every = 1 / uncovered_chance();
    double spins = 0;
    for (int length = run + 1; length <= wait_count; ++length) {
        spins += std::pow(every, length);
    }
    return spins;
}

double expected_waiting_spins(double progressions, int wait_count, HistoryRead history) {
    if (wait_count <= 0 || progressions <= 0) {
        return 0;
    }
    const double uncovered = uncovered_chance();
    const double from_nothing = expected_run_spins(wait_count, 0);
    // With the latest run read, the wait is either complete already or starts from nothing: for a
    // wait of 2, (1 - 0.211) * 6.91, about 5.45. With one result read, it starts from a run of 1
    // or of none, about 5.91.
    const double first =
        history == HistoryRead::latest_run
            ? (1 - std::pow(uncovered, wait_count)) * from_nothing
            : uncovered * expected_run_spins(wait_count, 1) + (1 - uncovered) * from_nothing;
    return first + (progressions - 1) * from_nothing;
}

}  // namespace morandel
