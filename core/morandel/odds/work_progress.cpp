#include <morandel/odds/work_progress.hpp>

#include <morandel/formatted_text.hpp>
#include <morandel/odds/exact_odds.hpp>

#include <algorithm>
#include <thread>

namespace morandel {

std::string simulation_name(std::int64_t sessions, const std::string& what) {
    return "simulating " + std::to_string(sessions) + " sessions of " + what;
}

void WorkProgress::solving(std::string what) { begin(std::move(what), true); }

void WorkProgress::simulating(std::string what) { begin(std::move(what), false); }

void WorkProgress::begin(std::string what, bool counted) {
    const std::lock_guard lock(mutex_);
    what_ = std::move(what);
    start_ = Clock::now();
    counted_ = counted;
    reported_.reset();
}

bool WorkProgress::operator()(std::int64_t done, std::int64_t total) {
    const std::lock_guard lock(mutex_);
    reported_ = {done, total};
    return true;
}

std::string WorkProgress::line(Clock::duration quiet) const {
    const std::lock_guard lock(mutex_);
    const Clock::duration elapsed = Clock::now() - start_;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (what_.empty() || elapsed < quiet) {
        return "";
    }
    std::string detail;
    if (!counted_) {
        detail = std::to_string(static_cast<long long>(seconds)) + " s so far";
    } else if (!reported_) {
        return "";
    } else if (const auto [done, total] = *reported_; done == 0) {
        // The build's reports; the solve's count at least one state.
        ChainSize size;
        size.states = total;
        const int lanes = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
        detail = format("building a chain of at most %.3g states, about %.0f s to solve",
                        static_cast<double>(total), predicted_solve_seconds(size, lanes));
    } else {
        const double left = seconds * static_cast<double>(total - done) / static_cast<double>(done);
        detail = format("%.3g of %.3g states, %.0f s left", static_cast<double>(done),
                        static_cast<double>(total), left);
    }
    return what_ + ": " + detail;
}

FiguresWatch watch_of(WorkProgress& progress, const std::string& what) {
    progress.solving("solving " + what);
    return FiguresWatch{std::ref(progress), [&progress, what] {
                            progress.simulating(simulation_name(fallback_sessions, what));
                        }};
}

}  // namespace morandel
