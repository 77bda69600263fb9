// The exact odds in the module: Morandel_Exact_Outcomes and
// Morandel_Exact_Optimal_Base_Unit.
#pragma once

#include <pyapi/callable.hpp>

namespace morandel {

pyapi::object morandel_exact_outcomes(pyapi::handle module, pyapi::handle base_unit,
                                      pyapi::handle initial_balance, pyapi::handle goal,
                                      pyapi::handle max_loss, pyapi::handle max_corner,
                                      pyapi::handle max_bets);
pyapi::object morandel_exact_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                               pyapi::handle table, pyapi::handle currency,
                                               pyapi::handle initial_balance, pyapi::handle goal,
                                               pyapi::handle max_loss);

inline constexpr pyapi::callable morandel_exact_outcomes_callable{
    pyapi::parameters{"Morandel_Exact_Outcomes",
                      std::array{"base_unit", "initial_balance", "goal", "max_loss",
                                 "max_corner", "max_bets"},
                      2, 1},
    "The exact odds of one live session with these amounts at a table whose\n"
    "corner-bet limit is max_corner (None: no table limit, the simulator's\n"
    "session): a dict of the per cent of sessions that end \"Won\", \"Lost\",\n"
    "\"Table Limit\" and \"Tied\", the \"expected_spins\", the\n"
    "\"expected_final_balance\" and the \"estimate_band\" (\"low\", \"high\",\n"
    "\"coverage\", in per cent) in which an estimate from 1000 of these\n"
    "sessions falls 95 % of the time (without max_corner, the band of\n"
    "Morandel_Percentage). With max_bets, the table's limits in the order\n"
    "straight, split, street, corner, six_line, dozen_or_column, even_chance,\n"
    "\"position_limit\": None when no stake the session plays puts a chip above\n"
    "its position's limit (the square's is the corner's, a cheval's the split's,\n"
    "the six-line's its own), else the first such \"stake\", the \"position\",\n"
    "the \"chip\", its \"limit\" and the \"probability\" (per cent) that a\n"
    "session reaches that stake. ValueError when the chain is too large.",
    &morandel_exact_outcomes};

inline constexpr pyapi::callable morandel_exact_optimal_base_unit_callable{
    pyapi::parameters{"Morandel_Exact_Optimal_Base_Unit",
                      std::array{"casino", "table", "currency", "initial_balance", "goal",
                                 "max_loss"}},
    "Return (base_unit, per_cent): the table's chip value with the best exact\n"
    "probability of a \"Won\" session at that table, its corner-bet limit\n"
    "included, the first of equal ones; a chip value above the goal, the\n"
    "balance or the max loss counts 0.",
    &morandel_exact_optimal_base_unit};

}  // namespace morandel
