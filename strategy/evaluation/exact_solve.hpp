// The odds of one session for the module's callables: exact where the
// chain fits in the memory bound, else simulated (session_figures.hpp). The
// work runs on a thread of its own while the calling thread, the
// interpreter's lock released, takes it back every few milliseconds so that
// a signal handler (Ctrl+C) can run: its error ends the call at once.
#pragma once

#include <morandel/odds/session_figures.hpp>
#include <morandel/simulation/simulated_session.hpp>

#include <pyapi/object.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace morandel {

// The memory bound of the max_memory_mib argument: None for the default
// (2048 MiB), else a whole number of MiB of at least 1; TypeError or
// ValueError otherwise.
std::size_t memory_bound_of(pyapi::handle max_memory_mib);

// The odds of a live session at a table whose corner-bet limit is
// `max_corner` (none: the simulator's session, with no table limit).
// ValueError when the amounts cannot be followed to the cent; the signal
// handler's error when it raised.
SessionFigures solve_exact_session(const SessionAmounts& amounts, std::optional<Money> max_corner,
                                   std::size_t max_memory_bytes);

// The session's plan in cents; ValueError when the amounts cannot be
// followed to the cent.
CentsPlan session_plan(const SessionAmounts& amounts);

// The odds of the plan's session stopped at `limit`, as solve_exact_session
// gives them.
SessionFigures solve_session_plan(const CentsPlan& plan, TableLimit limit,
                                  std::size_t max_memory_bytes);

// One session of several solved in one call.
struct SessionCell {
    CentsPlan plan;
    TableLimit limit;
};

// The odds of every cell, as solve_session_plan gives them, in their order:
// the cells whose chains are small enough side by side on all cores, one
// thread each, so that their memory together stays within the bound; the
// others one after another, each on all cores.
std::vector<SessionFigures> solve_session_cells(const std::vector<SessionCell>& cells,
                                                std::size_t max_memory_bytes);

}  // namespace morandel
