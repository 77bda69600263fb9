#include <morandel/odds/work_progress.hpp>

#include <morandel/odds/exact_odds.hpp>
#include <morandel/odds/session_figures.hpp>

#include <cstdio>

namespace morandel {

std::string building_detail(std::int64_t sized_states, int lanes) {
    ChainSize size;
    size.states = sized_states;
    char detail[96];
    std::snprintf(detail, sizeof detail,
                  "building a chain of at most %.3g states, about %.0f s to solve",
                  static_cast<double>(sized_states), predicted_solve_seconds(size, lanes));
    return detail;
}

std::string solving_detail(std::int64_t done, std::int64_t total, double seconds) {
    const double left = seconds * static_cast<double>(total - done) / static_cast<double>(done);
    char detail[96];
    std::snprintf(detail, sizeof detail, "%.3g of %.3g states, %.0f s left",
                  static_cast<double>(done), static_cast<double>(total), left);
    return detail;
}

std::string simulating_detail(double seconds) {
    return std::to_string(static_cast<long long>(seconds)) + " s so far";
}

void WorkProgress::report(std::int64_t done, std::int64_t total) {
    total_ = total;
    done_ = done;
}

void WorkProgress::simulating() { simulating_ = true; }

std::optional<std::string> WorkProgress::detail(double seconds, int lanes) const {
    if (simulating_) {
        return simulating_detail(seconds);
    }
    const std::int64_t done = done_;
    if (done < 0) {
        return std::nullopt;
    }
    // The build reports 0 done: the solve counts at least one state.
    return done == 0 ? building_detail(total_, lanes) : solving_detail(done, total_, seconds);
}

std::optional<std::string> WorkProgress::line(const std::string& what, double seconds,
                                              int lanes) const {
    std::optional<std::string> shown = detail(seconds, lanes);
    if (!shown) {
        return std::nullopt;
    }
    const std::string name = simulating_ ? "simulating " + std::to_string(fallback_sessions) +
                                               " sessions of " + what
                                         : "solving " + what;
    return name + ": " + *shown;
}

}  // namespace morandel
