// What a long solve shows and heeds while it runs: its progress on standard
// error when that is a terminal (states done, time left), once it has run
// for a second; and Ctrl+C, which stops it at the next high.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace morandel::cli {

// Ctrl+C ended a solve: the program says so and exits with `exit_interrupted`.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

class SolveWatch {
public:
    // `what` names the solve in the progress line ("base unit 0.05").
    explicit SolveWatch(std::string what);
    SolveWatch(const SolveWatch&) = delete;
    SolveWatch& operator=(const SolveWatch&) = delete;
    ~SolveWatch();

    // The solve's progress report: false once Ctrl+C has been pressed.
    bool operator()(std::int64_t done, std::int64_t total);

private:
    using Clock = std::chrono::steady_clock;
    std::string what_;
    bool terminal_;
    Clock::time_point start_;
    Clock::time_point last_shown_;
    bool shown_ = false;
    void (*previous_handler_)(int);
};

}  // namespace morandel::cli
