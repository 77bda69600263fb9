#include "solve_watch.hpp"

#include <morandel/odds/work_progress.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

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

}  // namespace

SolveWatch::SolveWatch(std::string what)
    : what_(std::move(what)),
      terminal_(stderr_is_terminal()),
      start_(Clock::now()),
      last_shown_(start_),
      previous_handler_(std::signal(SIGINT, note_interrupt)) {
    interrupt_pressed = false;
}

SolveWatch::~SolveWatch() {
    std::signal(SIGINT, previous_handler_ == SIG_ERR ? SIG_DFL : previous_handler_);
    if (shown_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

bool SolveWatch::operator()(std::int64_t done, std::int64_t total) {
    if (interrupted()) {
        return false;
    }
    const int lanes = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    // The build reports 0 done: the solve counts at least one state.
    show(done == 0 ? building_detail(total, lanes) : solving_detail(done, total, seconds()));
    return true;
}

void SolveWatch::show(const std::string& detail) {
    const Clock::time_point now = Clock::now();
    if (!terminal_ || now - start_ < quiet_start || now - last_shown_ < refresh) {
        return;
    }
    std::fprintf(stderr, "\r\033[Kmorandel: %s: %s", what_.c_str(), detail.c_str());
    std::fflush(stderr);
    last_shown_ = now;
    shown_ = true;
}

double SolveWatch::seconds() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

bool SolveWatch::interrupted() const { return interrupt_pressed.load(); }

const std::atomic<bool>* SolveWatch::stop_flag() const { return &interrupt_pressed; }

}  // namespace morandel::cli
