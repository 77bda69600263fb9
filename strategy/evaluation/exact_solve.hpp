// The odds for the module's callables: exact where the chain fits in the
// memory bound, else simulated (session_figures.hpp). The work runs on a
// thread of its own while the calling thread, the interpreter's lock
// released, takes it back every few milliseconds so that a signal handler
// (Ctrl+C) can run: its error ends the call at once.
#pragma once

#include <morandel/odds/base_unit_choice.hpp>
#include <morandel/odds/decision_grid.hpp>
#include <morandel/odds/session_figures.hpp>
#include <morandel/simulation/simulated_session.hpp>

#include <pyapi/object.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace morandel {

// Where a call shows how far its work has got: the caller's `progress`
// callable, given the progress line as a str on the calling thread, at once
// when the work first reports and then about five times a second; what it
// raises ends the call. None for no progress shown.
struct ProgressShown {
    pyapi::handle callable;  // borrowed from the call's arguments
    std::string what;        // the work's name in the line: "base unit 0.05"
};

// The same for a table's candidates: the name of each one's work.
struct CandidatesShown {
    pyapi::handle callable;
    std::vector<std::string> whats;  // in the candidates' order
};

// The `progress` argument: None or a callable, else TypeError.
void check_progress_argument(pyapi::handle progress);

// The memory bound of the max_memory_mib argument: None for the default
// (2048 MiB), else a whole number of MiB of at least 1; TypeError or
// ValueError otherwise.
std::size_t memory_bound_of(pyapi::handle max_memory_mib);

// The odds of a live session at a table whose corner-bet limit is
// `max_corner` (none: the simulator's session, with no table limit).
// ValueError when the amounts cannot be followed to the cent; the signal
// handler's error when it raised.
SessionFigures solve_exact_session(const SessionAmounts& amounts, const TableLimits& table,
                                   std::size_t max_memory_bytes, const ProgressShown& progress);

// The session's plan in cents; ValueError when the amounts cannot be
// followed to the cent.
CentsPlan session_plan(const SessionAmounts& amounts);

// The odds of the plan's session stopped at `limit`, as solve_exact_session
// gives them.
SessionFigures solve_session_plan(const CentsPlan& plan, TableLimit limit,
                                  std::size_t max_memory_bytes, const ProgressShown& progress);

// The choice among a table's candidates (base_unit_choice.hpp), each
// solved within `max_memory_bytes`; ValueError when one that counts cannot
// be followed to the cent; the signal handler's error when it raised.
BaseUnitChoice choose_exact_base_unit(const SessionAmounts& amounts,
                                      const std::vector<std::optional<Money>>& candidates,
                                      const TableLimits& table, std::size_t max_memory_bytes,
                                      const CandidatesShown& progress);

// The cells of a decision at one table, as decide_base_units gives them,
// with the same errors; the cells solved and the time so far shown through
// `progress`, a callable or None.
std::vector<DecisionPair> decide_exact_base_units(const std::vector<DecisionAsked>& asked,
                                                  const std::vector<Money>& base_units,
                                                  const TableLimits& table,
                                                  std::size_t max_memory_bytes,
                                                  pyapi::handle progress);

}  // namespace morandel
