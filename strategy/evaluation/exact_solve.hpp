// The exact odds of one session for the module's callables: the chain is
// solved with the interpreter's lock released, taken back every few
// milliseconds so that a signal handler (Ctrl+C) can run and end the solve.
#pragma once

#include <morandel/odds/exact_odds.hpp>
#include <morandel/simulation/simulated_session.hpp>

#include <optional>

namespace morandel {

// The odds of a live session at a table whose corner-bet limit is
// `max_corner` (none: the simulator's session, with no table limit).
// ValueError when the amounts cannot be followed to the cent or the chain
// is beyond the solver's limits (saying how large it is); the signal
// handler's error when it raised.
ExactOdds solve_exact_session(const SessionAmounts& amounts, std::optional<Money> max_corner);

// The session's plan in cents; ValueError when the amounts cannot be
// followed to the cent.
CentsPlan session_plan(const SessionAmounts& amounts);

// The odds of the plan's session stopped at `table_limit`, with the errors
// of solve_exact_session.
ExactOdds solve_exact_plan(const CentsPlan& plan, TableLimit table_limit);

}  // namespace morandel
