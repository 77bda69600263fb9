// What a long solve or simulation shows and heeds while it runs: its
// progress on standard error when that is a terminal, once it has run for a
// second (a solve's states done and time left, a simulation's time so
// far); and Ctrl+C, which stops a solve within milliseconds in any phase
// and a simulation at once.
#pragma once

#include <morandel/odds/work_progress.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace morandel::cli {

// Ctrl+C ended a solve: the program says so and exits with `exit_interrupted`.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

class SolveWatch {
public:
    // `what` names the work in the progress line ("solving base unit 0.05").
    explicit SolveWatch(std::string what);
    SolveWatch(const SolveWatch&) = delete;
    SolveWatch& operator=(const SolveWatch&) = delete;
    ~SolveWatch();

    // The solve's progress report: false once Ctrl+C has been pressed.
    bool operator()(std::int64_t done, std::int64_t total);
    // Set by Ctrl+C: the solve's and the simulation's stop.
    const std::atomic<bool>* stop_flag() const;

    // Runs `work` on a thread of its own, showing the time it has taken;
    // Interrupted on Ctrl+C, with the work abandoned to the program's exit.
    template <class Work>
    auto watched(Work work) -> decltype(work());

private:
    using Clock = std::chrono::steady_clock;
    // Shows `detail` after the name when a line is due.
    void show(const std::string& detail);
    // The time since the start.
    double seconds() const;
    bool interrupted() const;
    std::string what_;
    bool terminal_;
    Clock::time_point start_;
    Clock::time_point last_shown_;
    bool shown_ = false;
    void (*previous_handler_)(int);
};

template <class Work>
auto SolveWatch::watched(Work work) -> decltype(work()) {
    auto result = std::make_shared<std::optional<decltype(work())>>();
    auto failure = std::make_shared<std::exception_ptr>();
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work, result, failure, done] {
        try {
            result->emplace(work());
        } catch (...) {
            *failure = std::current_exception();
        }
        done->set_value();
    }).detach();
    while (finished.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (interrupted()) {
            throw Interrupted();
        }
        show(simulating_detail(seconds()));
    }
    if (*failure) {
        std::rethrow_exception(*failure);
    }
    return std::move(**result);
}

}  // namespace morandel::cli
