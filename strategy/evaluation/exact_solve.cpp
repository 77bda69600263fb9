#include "exact_solve.hpp"

#include "../money_arguments.hpp"

#include <morandel/odds/work_progress.hpp>

#include <pyapi/call.hpp>
#include <pyapi/threads.hpp>
#include <pyapi/values.hpp>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

namespace morandel {

namespace {

constexpr long long largest_memory_mib = 1LL << 30;

// The work on its own thread, given the flag that tells it to stop and
// where it tells how far it has got.
using WorkBody = std::function<void(const std::atomic<bool>*, WorkProgress&)>;

// One solve or simulation on a thread of its own, with its own copy of
// what it reads: a call that Ctrl+C stops returns at once, while the work
// ends within milliseconds and then gives back the chain's memory, which
// takes a further tenth of a second or more per GiB.
struct DetachedWork {
    explicit DetachedWork(WorkBody work_body) : body(std::move(work_body)) {}
    WorkBody body;
    std::atomic<bool> stop{false};
    WorkProgress progress;
};

using WorkDone = std::shared_future<void>;

// The work of a call that Ctrl+C stopped, until it has given its memory
// back: the next call waits for it first, so that the memory bound holds
// across calls too. Read and written with the interpreter's lock held.
WorkDone stopped_work;

WorkDone start_detached(const std::shared_ptr<DetachedWork>& work) {
    auto done = std::make_shared<std::promise<void>>();
    WorkDone due = done->get_future().share();
    std::thread([work, done] {
        try {
            work->body(&work->stop, work->progress);
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }).detach();
    return due;
}

bool finished(const WorkDone& due) {
    return due.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Shows the work's progress through the caller's callable, when it gave one.
class ProgressCalls {
public:
    ProgressCalls(pyapi::handle callable, const WorkProgress& progress)
        : callable_(callable), progress_(progress) {}

    // Gives the callable the line when one is due: false when it raised
    // (its error pending).
    bool call_when_due(pyapi::released_interpreter& released) {
        const Clock::time_point now = Clock::now();
        if (callable_.is(pyapi::none()) || (called_ && now - last_call_ < interval)) {
            return true;
        }
        const std::string line = progress_.line();
        if (line.empty()) {
            return true;
        }
        called_ = true;
        last_call_ = now;
        return released.holding([&] { pyapi::call(callable_, pyapi::text(line)); });
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{200};
    pyapi::handle callable_;
    const WorkProgress& progress_;
    Clock::time_point last_call_;
    bool called_ = false;
};

// Waits for `due`, heeding the signal handlers and showing the progress:
// false when a handler or the progress callable raised (its error pending).
bool waited_heeding_signals(const WorkDone& due, pyapi::released_interpreter& released,
                            ProgressCalls* progress = nullptr) {
    while (due.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        if (released.interrupted() || (progress != nullptr && !progress->call_when_due(released))) {
            return false;
        }
    }
    return true;
}

// Runs `body` on a thread of its own, given the flag that tells it to stop
// and where it tells its progress, shown through `progress`; its error is
// raised here.
void run_heeding_signals(WorkBody body, pyapi::handle progress) {
    const WorkDone earlier = stopped_work;
    const auto work = std::make_shared<DetachedWork>(std::move(body));
    WorkDone due;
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
    due.get();
}

// What `work(stop, progress)` answers, run as run_heeding_signals runs it;
// `work` holds copies of everything it reads.
template <class Work>
auto answer_heeding_signals(Work work, pyapi::handle progress)
    -> std::invoke_result_t<Work&, const std::atomic<bool>*, WorkProgress&> {
    using Answer = std::invoke_result_t<Work&, const std::atomic<bool>*, WorkProgress&>;
    auto answer = std::make_shared<std::optional<Answer>>();
    run_heeding_signals([work = std::move(work),
                         answer](const std::atomic<bool>* stop,
                                 WorkProgress& told) mutable { answer->emplace(work(stop, told)); },
                        progress);
    return std::move(**answer);
}

// ValueError for a choice whose candidate cannot be played.
void refuse_unplayable(const std::optional<std::pair<std::size_t, Unplayable>>& unplayable) {
    if (unplayable) {
        // The conversion of each base unit has refused a first stake of 0.
        pyapi::raise(PyExc_ValueError, outside_cents_range_text().c_str());
    }
}

ExactOddsLimits limits_within(std::size_t max_memory_bytes) {
    ExactOddsLimits limits;
    limits.max_memory_bytes = max_memory_bytes;
    return limits;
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

SessionFigures solve_exact_session(const SessionAmounts& amounts, const TableLimits& table,
                                   std::size_t max_memory_bytes, const ProgressShown& progress) {
    const CentsPlan plan = session_plan(amounts);
    return solve_session_plan(plan, table_limit_at(plan, amounts.base_unit, table),
                              max_memory_bytes, progress);
}

SessionFigures solve_session_plan(const CentsPlan& plan, TableLimit limit,
                                  std::size_t max_memory_bytes, const ProgressShown& progress) {
    return answer_heeding_signals(
        [plan, limit, limits = limits_within(max_memory_bytes),
         what = progress.what](const std::atomic<bool>* stop, WorkProgress& told) {
            return exact_or_simulated(plan, limits, limit, stop, watch_of(told, what));
        },
        progress.callable);
}

BaseUnitChoice choose_exact_base_unit(const SessionAmounts& amounts,
                                      const std::vector<std::optional<Money>>& candidates,
                                      const TableLimits& table, std::size_t max_memory_bytes,
                                      const CandidatesShown& progress) {
    BaseUnitChoice choice = answer_heeding_signals(
        [amounts, candidates, table, limits = limits_within(max_memory_bytes),
         whats = progress.whats](const std::atomic<bool>* stop, WorkProgress& told) {
            return choose_base_unit(
                amounts, candidates, table, limits, stop,
                [&](std::size_t index) { return watch_of(told, whats[index]); });
        },
        progress.callable);
    refuse_unplayable(choice.unplayable);
    return choice;
}

std::vector<DecisionPair> decide_exact_base_units(const std::vector<DecisionAsked>& asked,
                                                  const std::vector<Money>& base_units,
                                                  const TableLimits& table,
                                                  std::size_t max_memory_bytes,
                                                  pyapi::handle progress) {
    std::vector<DecisionPair> pairs = answer_heeding_signals(
        [asked, base_units, table, limits = limits_within(max_memory_bytes)](
            const std::atomic<bool>* stop, WorkProgress& told) {
            told.cells("solving the decision",
                       static_cast<std::int64_t>(asked.size() * base_units.size()));
            return decide_base_units(asked, base_units, table, limits, stop,
                                     [&told] { told.cell_solved(); });
        },
        progress);
    for (const DecisionPair& pair : pairs) {
        refuse_unplayable(pair.unplayable);
    }
    return pairs;
}

}  // namespace morandel
