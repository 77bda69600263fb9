// The exact odds in the module: Morandel_Exact_Outcomes and
// Morandel_Exact_Optimal_Base_Unit.
#pragma once

#include <pyapi/callable.hpp>

namespace morandel {

// Asks no host: the amounts and limits all come as arguments, and `module` is not read. The result
// is a new dict in which "position_limit" is the one key that may be absent; an outcome that a
// simulation cannot tell is there as None.
pyapi::object morandel_exact_outcomes(pyapi::handle module, pyapi::handle base_unit,
                                      pyapi::handle initial_balance, pyapi::handle goal,
                                      pyapi::handle max_loss, pyapi::handle max_corner,
                                      pyapi::handle max_memory_mib, pyapi::handle max_bets,
                                      pyapi::handle progress, pyapi::handle position_limits);
// `module`, `casino` and `table` together make the host that is asked for the chip values, the
// corner limit and the position stops. The answer is a tuple of two items, or of three when
// `details` is true, so a caller that unpacks it must know which it asked for. When the chosen
// chip was not solved the call raises ValueError instead of recommending it.
pyapi::object morandel_exact_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                               pyapi::handle table, pyapi::handle currency,
                                               pyapi::handle initial_balance, pyapi::handle goal,
                                               pyapi::handle max_loss,
                                               pyapi::handle max_memory_mib,
                                               pyapi::handle details, pyapi::handle progress,
                                               pyapi::handle position_limits);

// The names follow the function's parameters after `module`, and the two orders must be kept
// alike. `max_memory_mib` has to be an int from 1 to 1073741824, not a bool, and is shifted by 20
// bits into bytes: 2048 gives 2147483648. A progress value that is neither None nor callable is a
// TypeError before the solve starts. The progress callable runs with the interpreter's lock held,
// at most once per 200 ms, and is not called while the line is still empty.
inline constexpr pyapi::callable morandel_exact_outcomes_callable{
    pyapi::parameters{"Morandel_Exact_Outcomes",
                      std::array{"base_unit", "initial_balance", "goal", "max_loss",
                                 "max_corner", "max_memory_mib", "max_bets", "progress",
                                 "position_limits"},
                      5, 4},
    "The exact odds of one live session with these amounts at a table whose\n"
    "corner-bet limit is max_corner (None: no table limit, the simulator's\n"
    "session): a dict of the per cent of sessions that end \"Won\", \"Lost\",\n"
    "\"Table Limit\" and \"Tied\", the \"expected_spins\", the\n"
    "\"expected_final_balance\" and the \"estimate_band\" (\"low\", \"high\",\n"
    "\"coverage\", in per cent) in which an estimate from 1000 of these\n"
    "sessions falls 95 % of the time (without max_corner, the band of\n"
    "Morandel_Percentage). Beyond max_memory_mib MiB (None: 2048) the session\n"
    "is simulated instead, with a seed fixed by the arguments: \"method\" says\n"
    "\"exact\" or \"simulated\", \"standard_error\" the simulation's (in\n"
    "points; 0.0 when exact), and the ends it does not tell apart are None.\n"
    "With max_bets, the table's limits in the order straight, split, street,\n"
    "corner, six_line, dozen_or_column, even_chance, \"position_limit\": None\n"
    "when no stake the session plays puts a chip above its position's limit\n"
    "(the square's is the corner's, a cheval's the split's, the six-line's its\n"
    "own), else the first such \"stake\", the \"position\", the \"chip\", its\n"
    "\"limit\" and the \"probability\" (per cent) that a session reaches it.\n"
    "With position_limits, a mapping such as a host's Tessivar.position_limits\n"
    "answers (\"split\": each cheval's chip, \"six_line\": the six-line's; a\n"
    "missing key or None: no limit), the session also stops before a stake\n"
    "whose chip would pass its position's limit, at the table limit.\n"
    "With progress, a callable: given the progress line (a str: \"solving base\n"
    "unit 0.01: 37 % done, about 30 s left\") on the calling thread\n"
    "once the work first reports and about five times a second after; what it\n"
    "raises ends the call.",
    &morandel_exact_outcomes};

// The candidates of the detailed answer stand in the order of the host's chip values, those not
// admissible included, so the i-th dict belongs to the i-th chip. The progress line names the chip
// value being worked on, where Morandel_Exact_Decision counts solved cells instead. The memory
// bound, the progress check and the reaction to Ctrl+C are shared with Morandel_Exact_Outcomes, so
// a change to them shows in both callables.
inline constexpr pyapi::callable morandel_exact_optimal_base_unit_callable{
    pyapi::parameters{"Morandel_Exact_Optimal_Base_Unit",
                      std::array{"casino", "table", "currency", "initial_balance", "goal",
                                 "max_loss", "max_memory_mib", "details", "progress",
                                 "position_limits"},
                      4, 4},
    "Return (base_unit, per_cent): the table's chip value with the best exact\n"
    "probability of a \"Won\" session at that table, its corner-bet limit\n"
    "included, the first of equal ones; a chip value above the goal, the\n"
    "balance or the max loss counts 0. Each chip value is exact where its chain\n"
    "fits in max_memory_mib MiB (None: 2048), simulated where it does not. With\n"
    "details=True: (base_unit, per_cent, candidates), a dict per chip value with\n"
    "\"base_unit\", \"Won\", \"method\" (\"exact\", \"simulated\" or \"not\n"
    "admissible\"), \"standard_error\" and \"near_best\" (simulated within two\n"
    "standard errors of the chosen one). With progress, a callable, each chip\n"
    "value's progress line as Morandel_Exact_Outcomes gives it. The session\n"
    "stops at position_limits (as Morandel_Exact_Outcomes takes them; None: the\n"
    "host's Tessivar.position_limits when it has one). No chip value that counts:\n"
    "ValueError naming the table.",
    &morandel_exact_optimal_base_unit};

}  // namespace morandel
