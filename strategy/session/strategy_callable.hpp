// Morandel_Strategy, as the module exposes it: one live session at a
// table of the host.
#pragma once

#include <pyapi/callable.hpp>

namespace morandel {

// The handles are borrowed and the session keeps them as they are, so the objects must stay alive
// until the function returns, which is after the last spin and the report.
pyapi::object morandel_strategy(pyapi::handle module, pyapi::handle casino, pyapi::handle table,
                                pyapi::handle currency, pyapi::handle base_unit,
                                pyapi::handle initial_balance, pyapi::handle goal,
                                pyapi::handle max_loss, pyapi::handle number,
                                pyapi::handle to_addr, pyapi::handle version,
                                pyapi::handle liveStats);

// Ties the function to its Python name, parameter names and docstring. The eleven names follow the
// order of the function's parameters after module, which the Python caller does not pass; a new
// parameter has to be added in both places and in StrategyArguments.
inline constexpr pyapi::callable morandel_strategy_callable{
    pyapi::parameters{"Morandel_Strategy",
                      std::array{"casino", "table", "currency", "base_unit", "initial_balance",
                                 "goal", "max_loss", "number", "to_addr", "version",
                                 "liveStats"}},
    "Play one Morandel session at the host's table until the goal, the loss\n"
    "limit or the table limit ends it; then store its records, send its\n"
    "report to to_addr and return None. number is the wait count of\n"
    "uncovered winning numbers before each fresh progression (0: from the\n"
    "saved form data); liveStats feeds the host's live chart.",
    &morandel_strategy};

}  // namespace morandel
