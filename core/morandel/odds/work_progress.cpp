/*
 * Keeps the state of the piece of work under way and turns it into a line of text on request.
 * Starting a piece clears what the one before left, reports and solved cells then update it, and
 * the line is worked out afresh from the clock at each call. One mutex guards all of this, so that
 * the working and the showing threads can call at any time.
 */
#include <morandel/odds/work_progress.hpp>

#include <morandel/formatted_text.hpp>
#include <morandel/odds/exact_odds.hpp>

#include <algorithm>
#include <cmath>
#include <thread>

namespace morandel {

std::string simulation_name(std::int64_t sessions, const std::string& what) {
    return "simulating " + std::to_string(sessions) + " sessions of " + what;
}

void WorkProgress::solving(std::string what) { begin(std::move(what), true); }

void WorkProgress::simulating(std::string what) { begin(std::move(what), false); }

// `begin` takes and releases the mutex itself, which is not recursive, so the lock here comes
// after it. The count is set last because `begin` clears it.
void WorkProgress::cells(std::string what, std::int64_t total) {
    begin(std::move(what), false);
    const std::lock_guard lock(mutex_);
    cells_ = {0, total};
}

// Without a count of cells under way the call changes nothing.
void WorkProgress::cell_solved() {
    const std::lock_guard lock(mutex_);
    if (cells_) {
        ++cells_->first;
    }
}

void WorkProgress::begin(std::string what, bool counted) {
    const std::lock_guard lock(mutex_);
    what_ = std::move(what);
    start_ = Clock::now();
    counted_ = counted;
    reported_.reset();
    cells_.reset();
}

bool WorkProgress::operator()(const SolveReport& report) {
    const std::lock_guard lock(mutex_);
    // Only the change into the solving phase sets this clock; later solving reports leave it, so
    // the pace is measured over the whole of the solving.
    if (report.phase == SolveReport::Phase::solving &&
        (!reported_ || reported_->phase != SolveReport::Phase::solving)) {
        solving_start_ = Clock::now();
    }
    reported_ = report;
    return true;
}

namespace {

// "12 s", or in minutes from 100 s on.
std::string duration_text(double seconds) {
    // The bound is 99.5 because "%.0f" would round anything above it to 100: 99.4 gives "99 s",
    // 120 gives "2 min".
    return seconds < 99.5 ? format("%.0f s", seconds) : format("%.0f min", seconds / 60);
}

}  // namespace

std::string WorkProgress::line(Clock::duration quiet) const {
    const std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - start_).count();
    if (what_.empty() || now - start_ < quiet) {
        return "";
    }
    std::string detail;
    if (!counted_) {
        detail = (cells_ ? std::to_string(cells_->first) + " of " + std::to_string(cells_->second) +
                               " cells solved, "
                         : "") +
                 std::to_string(static_cast<long long>(seconds)) + " s so far";
    } else if (!reported_) {
        return "";
    } else if (const auto [phase, done, total] = *reported_;
               phase == SolveReport::Phase::building) {
        // While building, the report's total is the number of sized states, the one figure of the
        // size filled in for the prediction.
        ChainSize size;
        size.states = total;
        const int lanes = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
        detail =
            format("building a chain of at most %.3g states, about ", static_cast<double>(total)) +
            duration_text(predicted_solve_seconds(size, lanes)) + " to solve";
    } else {
        // Floored, so that only the end says 100 %.
        const double share = static_cast<double>(done) / static_cast<double>(total);
        detail = format("%.0f %% done", std::floor(100 * share));
        // With nothing done the share is 0 and the time left would divide by it.
        if (done > 0) {
            const double solving = std::chrono::duration<double>(now - solving_start_).count();
            // After 30 s of solving with a quarter done: 30 * 0.75 / 0.25, so 90 s left.
            const double left = solving * (1 - share) / share;
            detail +=
                left < 1 ? ", under a second left" : ", about " + duration_text(left) + " left";
        }
    }
    return what_ + ": " + detail;
}

// The solve is announced at once, the simulation only if its callback is called.
FiguresWatch watch_of(WorkProgress& progress, const std::string& what) {
    progress.solving("solving " + what);
    // Passed by reference because the mutex makes the object impossible to copy, and the reports
    // must reach the one being shown. `what` is copied, so the callback does not depend on the
    // caller's string.
    return FiguresWatch{std::ref(progress), [&progress, what] {
                            progress.simulating(simulation_name(fallback_sessions, what));
                        }};
}

}  // namespace morandel
