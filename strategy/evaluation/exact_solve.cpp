#include "exact_solve.hpp"

#include "../money_arguments.hpp"

#include <pyapi/call.hpp>
#include <pyapi/threads.hpp>
#include <pyapi/values.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace morandel {

namespace {

constexpr long long largest_memory_mib = 1LL << 30;

// One solve or simulation on a thread of its own, with its own copy of
// what it reads: a call that Ctrl+C stops returns at once, while the work
// ends within milliseconds and then gives back the chain's memory, which
// takes a further tenth of a second or more per GiB.
struct DetachedWork {
    DetachedWork(const CentsPlan& work_plan, TableLimit work_limit, std::size_t max_memory_bytes)
        : plan(work_plan), limit(work_limit) {
        limits.max_memory_bytes = max_memory_bytes;
    }
    CentsPlan plan;
    TableLimit limit;
    ExactOddsLimits limits;
    std::atomic<bool> stop{false};
    WorkProgress progress;
};

using FiguresDue = std::shared_future<SessionFigures>;

// The work of a call that Ctrl+C stopped, until it has given its memory
// back: the next call waits for it first, so that the memory bound holds
// across calls too. Read and written with the interpreter's lock held.
FiguresDue stopped_work;

FiguresDue start_detached(const std::shared_ptr<DetachedWork>& work) {
    auto figures = std::make_shared<std::promise<SessionFigures>>();
    FiguresDue due = figures->get_future().share();
    std::thread([work, figures] {
        try {
            figures->set_value(
                exact_or_simulated(work->plan, work->limits, work->limit, &work->stop,
                                   &work->progress));
        } catch (...) {
            figures->set_exception(std::current_exception());
        }
    }).detach();
    return due;
}

bool finished(const FiguresDue& due) {
    return due.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Shows the work's progress through the caller's callable, when it gave one.
class ProgressCalls {
public:
    ProgressCalls(const ProgressShown& shown, const WorkProgress& progress)
        : shown_(shown), progress_(progress), start_(Clock::now()) {}

    // Gives the callable the line when one is due: false when it raised
    // (its error pending).
    bool call_when_due(pyapi::released_interpreter& released) {
        const Clock::time_point now = Clock::now();
        if (shown_.callable.is(pyapi::none()) || (called_ && now - last_call_ < interval)) {
            return true;
        }
        const int lanes = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
        const std::optional<std::string> line = progress_.line(
            shown_.what, std::chrono::duration<double>(now - start_).count(), lanes);
        if (!line) {
            return true;
        }
        called_ = true;
        last_call_ = now;
        return released.holding([&] { pyapi::call(shown_.callable, pyapi::text(*line)); });
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{200};
    const ProgressShown& shown_;
    const WorkProgress& progress_;
    Clock::time_point start_;
    Clock::time_point last_call_;
    bool called_ = false;
};

// Waits for `due`, heeding the signal handlers and showing the progress:
// false when a handler or the progress callable raised (its error pending).
bool waited_heeding_signals(const FiguresDue& due, pyapi::released_interpreter& released,
                            ProgressCalls* progress = nullptr) {
    while (due.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        if (released.interrupted() ||
            (progress != nullptr && !progress->call_when_due(released))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void check_progress_argument(pyapi::handle progress) {
    if (!progress.is(pyapi::none()) && !pyapi::is_callable(progress)) {
        pyapi::raise(PyExc_TypeError, "progress must be callable or None");
    }
}

std::size_t memory_bound_of(pyapi::handle max_memory_mib) {
    if (max_memory_mib.is(pyapi::none())) {
        return ExactOddsLimits{}.max_memory_bytes;
    }
    if (!pyapi::is_int(max_memory_mib) || pyapi::is_bool(max_memory_mib)) {
        pyapi::raise(PyExc_TypeError, "max_memory_mib must be an int or None");
    }
    const long long mebibytes = pyapi::whole_value(max_memory_mib);
    if (mebibytes < 1 || mebibytes > largest_memory_mib) {
        pyapi::raise(PyExc_ValueError, "max_memory_mib must be from 1 to 1073741824");
    }
    return static_cast<std::size_t>(mebibytes) << 20;
}

CentsPlan session_plan(const SessionAmounts& amounts) {
    std::optional<CentsPlan> plan = plan_in_cents(amounts);
    if (!plan) {
        pyapi::raise(PyExc_ValueError, outside_cents_range_text().c_str());
    }
    return *plan;
}

SessionFigures solve_exact_session(const SessionAmounts& amounts, std::optional<Money> max_corner,
                                   std::size_t max_memory_bytes,
                                   const ProgressShown& progress) {
    const CentsPlan plan = session_plan(amounts);
    return solve_session_plan(plan, table_limit_for(plan, amounts.base_unit, max_corner),
                              max_memory_bytes, progress);
}

SessionFigures solve_session_plan(const CentsPlan& plan, TableLimit limit,
                                  std::size_t max_memory_bytes, const ProgressShown& progress) {
    const FiguresDue earlier = stopped_work;
    const auto work = std::make_shared<DetachedWork>(plan, limit, max_memory_bytes);
    FiguresDue due;
    bool interrupted = false;
    {
        pyapi::released_interpreter released;
        interrupted = earlier.valid() && !waited_heeding_signals(earlier, released);
        if (!interrupted) {
            due = start_detached(work);
            ProgressCalls calls(progress, work->progress);
            interrupted = !waited_heeding_signals(due, released, &calls);
            work->stop = interrupted;
        }
    }
    if (stopped_work.valid() && finished(stopped_work)) {
        stopped_work = {};
    }
    if (interrupted) {
        if (due.valid()) {
            stopped_work = due;
        }
        throw pyapi::error_already_set{};
    }
    return due.get();
}

}  // namespace morandel
