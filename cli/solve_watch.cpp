/*
 * Lets a thread wait for work on another one while it heeds Ctrl+C and draws a progress line. The
 * SIGINT handler only sets an atomic flag; wait polls that flag and the future by turns. The
 * handler and the flag belong to the whole process, and each new watch clears the flag.
 */
#include "solve_watch.hpp"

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

// No line appears in the first second of a piece of work; after that it is redrawn at most five
// times a second. The flag is polled every 10 ms, so Ctrl+C is answered promptly.
constexpr std::chrono::seconds quiet_start{1};
constexpr std::chrono::milliseconds refresh{200};
constexpr std::chrono::milliseconds look_interval{10};

}  // namespace

const std::atomic<bool>* interrupt_flag() { return &interrupt_pressed; }

WorkWatch::WorkWatch()
    : terminal_(stderr_is_terminal()), previous_handler_(std::signal(SIGINT, note_interrupt)) {
    // A Ctrl+C left over from an earlier watch would otherwise end this one at once.
    interrupt_pressed = false;
}

WorkWatch::~WorkWatch() {
    // SIG_ERR means that the earlier handler is not known, and it cannot be installed as one.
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
        const std::string line = progress.line(quiet_start);
        // An empty line does not count as shown, so the next poll asks again and the first line
        // comes without a further 200 ms of delay.
        if (!line.empty()) {
            std::fprintf(stderr, "\r\033[Kmorandel: %s", line.c_str());
            std::fflush(stderr);
            last_shown_ = now;
            shown_ = true;
        }
    }
}

}  // namespace morandel::cli
