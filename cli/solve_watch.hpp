// What a long solve or simulation shows and heeds while it runs on a thread
// of its own: its progress on standard error when that is a terminal, once
// a piece of the work has run for a second (a solve's states done and time
// left, a simulation's time so far); and Ctrl+C, which ends the command at
// once, the work abandoned to the program's exit.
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
#include <type_traits>

namespace morandel::cli {

// Ctrl+C ended the work: the program says so and exits with `exit_interrupted`.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

// Set by Ctrl+C while work is watched: the stop of the solves and the
// simulations.
const std::atomic<bool>* interrupt_flag();

// The calling thread's side of watched work: Ctrl+C noted from
// construction on, the progress line cleared at the end.
class WorkWatch {
public:
    WorkWatch();
    WorkWatch(const WorkWatch&) = delete;
    WorkWatch& operator=(const WorkWatch&) = delete;
    ~WorkWatch();
    // Shows `progress` until `finished` is ready; Interrupted on Ctrl+C.
    void wait(const std::future<void>& finished, const WorkProgress& progress);

private:
    bool terminal_;
    std::chrono::steady_clock::time_point last_shown_{};
    bool shown_ = false;
    void (*previous_handler_)(int);
};

// Runs `work(progress)` on a thread of its own and answers what it answers;
// Interrupted on Ctrl+C. `work` holds copies of all it reads, as it may
// outlive this call.
template <class Work>
auto watched(Work work) -> std::invoke_result_t<Work&, WorkProgress&> {
    using Answer = std::invoke_result_t<Work&, WorkProgress&>;
    WorkWatch watch;
    auto progress = std::make_shared<WorkProgress>();
    auto answer = std::make_shared<std::optional<Answer>>();
    auto failure = std::make_shared<std::exception_ptr>();
    auto done = std::make_shared<std::promise<void>>();
    const std::future<void> finished = done->get_future();
    std::thread([work = std::move(work), progress, answer, failure, done]() mutable {
        try {
            answer->emplace(work(*progress));
        } catch (...) {
            *failure = std::current_exception();
        }
        done->set_value();
    }).detach();
    watch.wait(finished, *progress);
    if (*failure) {
        std::rethrow_exception(*failure);
    }
    return std::move(**answer);
}

}  // namespace morandel::cli
