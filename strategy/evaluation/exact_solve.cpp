#include "exact_solve.hpp"

#include "../money_arguments.hpp"

#include <pyapi/object.hpp>

#include <chrono>

namespace morandel {

namespace {

// Releases the interpreter's lock for its lifetime; `interrupted` takes it
// back for a moment at most every `signal_interval` to run the handlers.
class ReleasedInterpreter {
public:
    ReleasedInterpreter() : saved_(PyEval_SaveThread()), last_check_(now()) {}
    ReleasedInterpreter(const ReleasedInterpreter&) = delete;
    ReleasedInterpreter& operator=(const ReleasedInterpreter&) = delete;
    ~ReleasedInterpreter() { PyEval_RestoreThread(saved_); }

    // True when a handler raised; its error stays pending on this thread.
    bool interrupted() {
        if (now() - last_check_ < signal_interval) {
            return false;
        }
        PyEval_RestoreThread(saved_);
        const bool raised = PyErr_CheckSignals() != 0;
        saved_ = PyEval_SaveThread();
        last_check_ = now();
        return raised;
    }

private:
    static constexpr std::chrono::milliseconds signal_interval{20};
    static std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }

    PyThreadState* saved_;
    std::chrono::steady_clock::time_point last_check_;
};

[[noreturn]] void raise_value_error(const std::string& message) {
    pyapi::raise(PyExc_ValueError, message.c_str());
}

}  // namespace

ExactOdds solve_exact_session(const SessionAmounts& amounts, std::optional<Money> max_corner) {
    const std::optional<CentsPlan> plan = plan_in_cents(amounts);
    if (!plan) {
        raise_value_error(
            "the amounts cannot be followed to the cent: the exact odds take finite amounts, "
            "balances below 10 000 000 000 and at most 63 doublings of the stake");
    }
    const TableLimit limit =
        max_corner ? table_limit_for(*plan, amounts.base_unit, *max_corner) : TableLimit{};
    const ExactOddsLimits limits;
    ExactSolution solution;
    {
        ReleasedInterpreter released;
        solution = solve_exact_odds(*plan, limits, limit, [&](std::int64_t, std::int64_t) {
            return !released.interrupted();
        });
    }
    if (solution.stopped) {
        throw pyapi::error_already_set{};
    }
    if (!solution.odds) {
        raise_value_error("the exact odds are not computed: " + solution.refusal +
                          ", beyond the limits of " + std::to_string(limits.max_states) +
                          " states and " + std::to_string(limits.max_memory_bytes >> 20) +
                          " MiB");
    }
    return *solution.odds;
}

}  // namespace morandel
