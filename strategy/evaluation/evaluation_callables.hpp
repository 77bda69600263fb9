// The offline evaluation: Morandel_Simulator, Morandel_Percentage and
// Morandel_Optimal_Base_Unit.
#pragma once

#include <pyapi/callable.hpp>

namespace morandel {

// Returns the str "yes" or "no" as a new reference. As with the other two functions here, the
// arguments are non-owning handles, and failures leave as C++ exceptions rather than as a null
// result.
pyapi::object morandel_simulator(pyapi::handle module, pyapi::handle base_unit,
                                 pyapi::handle initial_balance, pyapi::handle goal,
                                 pyapi::handle max_loss);
// Returns a float from 0.0 to 100.0 when the simulator is the module's own or a replacement, since
// both count out of the same 1000 sessions.
pyapi::object morandel_percentage(pyapi::handle module, pyapi::handle base_unit,
                                  pyapi::handle initial_balance, pyapi::handle goal,
                                  pyapi::handle max_loss, pyapi::handle extra_1,
                                  pyapi::handle extra_2);
pyapi::object morandel_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                         pyapi::handle table, pyapi::handle currency,
                                         pyapi::handle initial_balance, pyapi::handle goal,
                                         pyapi::handle max_loss, pyapi::handle extra);

// The names follow the order of the function's parameters after `module`; keep both lists in step.
inline constexpr pyapi::callable morandel_simulator_callable{
    pyapi::parameters{"Morandel_Simulator",
                      std::array{"base_unit", "initial_balance", "goal", "max_loss"}},
    "Play one Morandel session on random spins of the interpreter's shared\n"
    "generator; return \"yes\" when it reached its goal, else \"no\".",
    &morandel_simulator};

// The 1000 in this text repeats the constant `repetitions` in the source file, so change them
// together.
inline constexpr pyapi::callable morandel_percentage_callable{
    pyapi::parameters{"Morandel_Percentage", std::array{"base_unit", "initial_balance", "goal",
                                                        "max_loss", "extra_1", "extra_2"}},
    "Estimate in per cent the probability of reaching the goal from 1000\n"
    "simulated sessions. The last two arguments are accepted and not used.",
    &morandel_percentage};

// For figures 12.0, 48.5 and 48.5 the second chip value is returned.
inline constexpr pyapi::callable morandel_optimal_base_unit_callable{
    pyapi::parameters{"Morandel_Optimal_Base_Unit",
                      std::array{"casino", "table", "currency", "initial_balance", "goal",
                                 "max_loss", "extra"}},
    "Return (base_unit, per_cent): the table's chip value with the best\n"
    "estimated probability of reaching the goal, the first of equal ones.\n"
    "The last argument is accepted and not used.",
    &morandel_optimal_base_unit};

}  // namespace morandel
