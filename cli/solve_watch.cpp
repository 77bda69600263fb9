#include "solve_watch.hpp"

#include <morandel/odds/exact_odds.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace morandel::cli {

namespace {

// Lock-free, so that the signal handler may set it; the solve reads it on
// every lane.
std::atomic<bool> interrupt_pressed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void note_interrupt(int /*signal*/) { interrupt_pressed = true; }

bool stderr_is_terminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

constexpr std::chrono::seconds quiet_start{1};
constexpr std::chrono::milliseconds refresh{200};
constexpr std::chrono::milliseconds look_interval{10};

template <class... Values>
std::string detail_text(const char* pattern, Values... values) {
    char detail[96];
    std::snprintf(detail, sizeof detail, pattern, values...);
    return detail;
}

}  // namespace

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
    return !interrupt_pressed.load();
}

std::string WorkProgress::line() const {
    const std::lock_guard lock(mutex_);
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    if (what_.empty() || seconds < std::chrono::duration<double>(quiet_start).count()) {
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
        detail = detail_text("building a chain of at most %.3g states, about %.0f s to solve",
                             static_cast<double>(total), predicted_solve_seconds(size, lanes));
    } else {
        const double left =
            seconds * static_cast<double>(total - done) / static_cast<double>(done);
        detail = detail_text("%.3g of %.3g states, %.0f s left", static_cast<double>(done),
                             static_cast<double>(total), left);
    }
    return what_ + ": " + detail;
}

const std::atomic<bool>* interrupt_flag() { return &interrupt_pressed; }

WorkWatch::WorkWatch()
    : terminal_(stderr_is_terminal()), previous_handler_(std::signal(SIGINT, note_interrupt)) {
    interrupt_pressed = false;
}

WorkWatch::~WorkWatch() {
    std::signal(SIGINT, previous_handler_ == SIG_ERR ? SIG_DFL : previous_handler_);
    if (shown_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

void WorkWatch::wait(const std::future<void>& finished, const WorkProgress& progress) {
    while (finished.wait_for(look_interval) != std::future_status::ready) {
        if (interrupt_pressed.load()) {
            throw Interrupted();
        }
        const auto now = std::chrono::steady_clock::now();
        if (!terminal_ || now - last_shown_ < refresh) {
            continue;
        }
        const std::string line = progress.line();
        if (!line.empty()) {
            std::fprintf(stderr, "\r\033[Kmorandel: %s", line.c_str());
            std::fflush(stderr);
            last_shown_ = now;
            shown_ = true;
        }
    }
}

}  // namespace morandel::cli
