#include "exact_solve.hpp"

#include "../money_arguments.hpp"

#include <pyapi/threads.hpp>
#include <pyapi/values.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace morandel {

namespace {

constexpr long long largest_memory_mib = 1LL << 30;

// Solves or simulations on a thread of their own, with their own copy of
// what they read: a call that Ctrl+C stops returns at once, while the work
// ends within milliseconds and then gives back the chains' memory, which
// takes a further tenth of a second or more per GiB.
struct DetachedWork {
    DetachedWork(std::vector<SessionCell> work_cells, std::size_t max_memory_bytes)
        : cells(std::move(work_cells)) {
        limits.max_memory_bytes = max_memory_bytes;
    }
    std::vector<SessionCell> cells;
    ExactOddsLimits limits;
    std::atomic<bool> stop{false};
};

using FiguresDue = std::shared_future<std::vector<SessionFigures>>;

// The cells side by side where their chains are small, then the others.
std::vector<SessionFigures> solve_cells(const DetachedWork& work) {
    const std::vector<SessionCell>& cells = work.cells;
    std::vector<SessionFigures> figures(cells.size());
    const auto threads = static_cast<std::size_t>(
        std::min<std::size_t>(std::max(1U, std::thread::hardware_concurrency()), cells.size()));
    std::vector<std::size_t> alone;
    std::vector<std::size_t> beside;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const ChainSize sized = size_exact_chain(cells[index].plan, cells[index].limit);
        const bool small = threads > 1 && sized.states < chain_states_for_all_cores &&
                           sized.memory_bytes <= work.limits.max_memory_bytes / threads;
        (small ? beside : alone).push_back(index);
    }
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_guard;
    const auto take_cells = [&] {
        ExactOddsLimits one_thread = work.limits;
        one_thread.lanes = 1;
        for (std::size_t place = next++; place < beside.size(); place = next++) {
            try {
                const SessionCell& cell = cells[beside[place]];
                figures[beside[place]] =
                    exact_or_simulated(cell.plan, one_thread, cell.limit, &work.stop);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failure_guard);
                failure = failure ? failure : std::current_exception();
                next = beside.size();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t helper = 1; helper < std::min(threads, beside.size()); ++helper) {
            helpers.emplace_back(take_cells);
        }
        take_cells();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    for (const std::size_t index : alone) {
        figures[index] =
            exact_or_simulated(cells[index].plan, work.limits, cells[index].limit, &work.stop);
    }
    return figures;
}

// The work of a call that Ctrl+C stopped, until it has given its memory
// back: the next call waits for it first, so that the memory bound holds
// across calls too. Read and written with the interpreter's lock held.
FiguresDue stopped_work;

FiguresDue start_detached(const std::shared_ptr<DetachedWork>& work) {
    auto figures = std::make_shared<std::promise<std::vector<SessionFigures>>>();
    FiguresDue due = figures->get_future().share();
    std::thread([work, figures] {
        try {
            figures->set_value(solve_cells(*work));
        } catch (...) {
            figures->set_exception(std::current_exception());
        }
    }).detach();
    return due;
}

bool finished(const FiguresDue& due) {
    return due.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Waits for `due`, heeding the signal handlers: false when one raised
// (its error pending).
bool waited_heeding_signals(const FiguresDue& due, pyapi::released_interpreter& released) {
    while (due.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        if (released.interrupted()) {
            return false;
        }
    }
    return true;
}

}  // namespace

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
                                   std::size_t max_memory_bytes) {
    const CentsPlan plan = session_plan(amounts);
    return solve_session_plan(plan, table_limit_for(plan, amounts.base_unit, max_corner),
                              max_memory_bytes);
}

SessionFigures solve_session_plan(const CentsPlan& plan, TableLimit limit,
                                  std::size_t max_memory_bytes) {
    return solve_session_cells({{plan, limit}}, max_memory_bytes).front();
}

std::vector<SessionFigures> solve_session_cells(const std::vector<SessionCell>& cells,
                                                std::size_t max_memory_bytes) {
    const FiguresDue earlier = stopped_work;
    const auto work = std::make_shared<DetachedWork>(cells, max_memory_bytes);
    FiguresDue due;
    bool interrupted = false;
    {
        pyapi::released_interpreter released;
        interrupted = earlier.valid() && !waited_heeding_signals(earlier, released);
        if (!interrupted) {
            due = start_detached(work);
            interrupted = !waited_heeding_signals(due, released);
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
