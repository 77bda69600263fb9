// The pauses of a long native loop that holds the interpreter lock.
#pragma once

#include "object.hpp"

namespace pyapi {

// Releases the interpreter lock and takes it again, so that a thread
// waiting for it may run meanwhile.
inline void let_other_threads_run() { PyEval_RestoreThread(PyEval_SaveThread()); }

// Runs the handlers of the signals that arrived; an error a handler raised
// (KeyboardInterrupt for Ctrl-C) fails the loop.
inline void handle_signals() { check_status(PyErr_CheckSignals()); }

}  // namespace pyapi
