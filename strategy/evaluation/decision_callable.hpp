// Morandel_Exact_Decision: the exact figures of every goal, max loss and
// base unit a player weighs at one table.
#pragma once

#include <pyapi/callable.hpp>

namespace morandel {

// Takes the module first, then the arguments in the order the callable below names them. The base
// unit varies fastest in the list: two goals, two max losses and three units give 12 rows, the
// first three for the first goal and first max loss. `wait` must be an int, not a bool, of at most
// 1000, and `spin_seconds` finite and above 0. A call ended by Ctrl+C or by a raising progress
// callable leaves as pyapi::error_already_set.
pyapi::object morandel_exact_decision(pyapi::handle module, pyapi::handle casino,
                                      pyapi::handle table, pyapi::handle currency,
                                      pyapi::handle initial_balance, pyapi::handle goals,
                                      pyapi::handle max_losses, pyapi::handle base_units,
                                      pyapi::handle wait, pyapi::handle spin_seconds,
                                      pyapi::handle position_limits, pyapi::handle max_memory_mib,
                                      pyapi::handle progress);

// The names follow the function's parameters after `module`, so a new parameter has to be added at
// the same place in both. The docstring lists the keys that the row loop and set_figures write as
// string literals; nothing ties the two together, so a key renamed in one must be renamed in the
// other.
inline constexpr pyapi::callable morandel_exact_decision_callable{
    pyapi::parameters{"Morandel_Exact_Decision",
                      std::array{"casino", "table", "currency", "initial_balance", "goals",
                                 "max_losses", "base_units", "wait", "spin_seconds",
                                 "position_limits", "max_memory_mib", "progress"},
                      6, 6},
    "A list of dicts, one per goal, max loss and base unit in that order, at\n"
    "the table's corner-bet limit and its position limits (position_limits,\n"
    "else the host's Tessivar.position_limits when it offers it): \"goal\", \"max_loss\", "
    "\"base_unit\", the\n"
    "per cent of sessions that end \"Won\", \"Lost\", \"Table Limit\" and\n"
    "\"Tied\", \"method\" (\"exact\" or \"simulated\"), the\n"
    "\"expected_final_balance\", \"expected_loss\", \"expected_wagered\",\n"
    "\"expected_spins\", \"expected_progressions\", \"expected_waiting_spins\"\n"
    "(for a run of `wait` uncovered numbers before each fresh progression,\n"
    "the table's history read at the start as the live session reads it),\n"
    "\"expected_hours\" (every spin, waits included, at spin_seconds),\n"
    "\"final_balance_sd\", \"final_balance_by_end\" (a dict of the four ends,\n"
    "None where one cannot happen) and \"best\": the base unit that\n"
    "Morandel_Exact_Optimal_Base_Unit picks for that goal and max loss.\n"
    "The base units are the table's chips, or base_units (whole cents). A\n"
    "simulated cell (its chain beyond max_memory_mib MiB, None: 2048) gives\n"
    "None for what its simulation does not tell. With progress, a callable,\n"
    "the progress line (\"solving the decision: 37 of 144 cells solved, 12 s\n"
    "so far\") as Morandel_Exact_Outcomes gives its own. The expected result\n"
    "of every choice is a loss.",
    &morandel_exact_decision};

}  // namespace morandel
