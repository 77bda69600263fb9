// The pauses of a long native loop that holds the interpreter lock.
#pragma once

#include "object.hpp"

#include <chrono>

namespace pyapi {

// Releases the interpreter lock and takes it again, so that a thread
// waiting for it may run meanwhile.
inline void let_other_threads_run() { PyEval_RestoreThread(PyEval_SaveThread()); }

// Runs the handlers of the signals that arrived; an error a handler raised
// (KeyboardInterrupt for Ctrl-C) fails the loop.
inline void handle_signals() { check_status(PyErr_CheckSignals()); }

// Releases the interpreter lock for its lifetime, for plain C++ work that
// calls nothing of the interpreter. interrupted() takes the lock back for a
// moment, at most every `signal_interval`, to run the signal handlers.
class released_interpreter {
public:
    released_interpreter() : saved_(PyEval_SaveThread()), last_check_(now()) {}
    released_interpreter(const released_interpreter&) = delete;
    released_interpreter& operator=(const released_interpreter&) = delete;
    ~released_interpreter() { PyEval_RestoreThread(saved_); }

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

    // Runs `work` with the lock taken back for it; false when it failed, its
    // error pending on this thread.
    template <class Work>
    bool holding(Work work) {
        PyEval_RestoreThread(saved_);
        bool done = true;
        try {
            work();
        } catch (const error_already_set&) {
            done = false;
        }
        saved_ = PyEval_SaveThread();
        return done;
    }

private:
    static constexpr std::chrono::milliseconds signal_interval{10};
    static std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }

    PyThreadState* saved_;
    std::chrono::steady_clock::time_point last_check_;
};

}  // namespace pyapi
