#include "exact_solve.hpp"

#include "../money_arguments.hpp"

#include <pyapi/threads.hpp>
#include <pyapi/values.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <string>

namespace morandel {

namespace {

constexpr long long largest_memory_mib = 1LL << 30;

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
    ExactOddsLimits limits;
    limits.max_memory_bytes = max_memory_bytes;
    SessionFigures figures;
    {
        pyapi::released_interpreter released;
        std::atomic<bool> stop{false};
        // The work on a thread of its own, so that this one heeds Ctrl+C
        // in every phase, a simulation's included.
        std::future<SessionFigures> work = std::async(std::launch::async, [&] {
            return exact_or_simulated(plan, limits, limit,
                                      [&](std::int64_t, std::int64_t) { return !stop.load(); },
                                      &stop);
        });
        while (work.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            if (!stop.load() && released.interrupted()) {
                stop = true;
            }
        }
        figures = work.get();
        figures.stopped = figures.stopped || stop.load();
    }
    if (figures.stopped) {
        throw pyapi::error_already_set{};
    }
    return figures;
}

}  // namespace morandel
