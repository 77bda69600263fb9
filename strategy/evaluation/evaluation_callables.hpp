// The offline evaluation: Morandel_Simulator, Morandel_Percentage and
// Morandel_Optimal_Base_Unit.
#pragma once

#include <pyapi/arguments.hpp>
#include <pyapi/object.hpp>

namespace morandel {

inline constexpr pyapi::parameters morandel_simulator_parameters{
    "Morandel_Simulator", std::array{"base_unit", "initial_balance", "goal", "max_loss"}};
inline constexpr pyapi::parameters morandel_percentage_parameters{
    "Morandel_Percentage",
    std::array{"base_unit", "initial_balance", "goal", "max_loss", "extra_1", "extra_2"}};
inline constexpr pyapi::parameters morandel_optimal_base_unit_parameters{
    "Morandel_Optimal_Base_Unit",
    std::array{"casino", "table", "currency", "initial_balance", "goal", "max_loss", "extra"}};

pyapi::object morandel_simulator(pyapi::handle module, pyapi::handle base_unit,
                                 pyapi::handle initial_balance, pyapi::handle goal,
                                 pyapi::handle max_loss);
pyapi::object morandel_percentage(pyapi::handle module, pyapi::handle base_unit,
                                  pyapi::handle initial_balance, pyapi::handle goal,
                                  pyapi::handle max_loss, pyapi::handle extra_1,
                                  pyapi::handle extra_2);
pyapi::object morandel_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                         pyapi::handle table, pyapi::handle currency,
                                         pyapi::handle initial_balance, pyapi::handle goal,
                                         pyapi::handle max_loss, pyapi::handle extra);

extern const char morandel_simulator_doc[];
extern const char morandel_percentage_doc[];
extern const char morandel_optimal_base_unit_doc[];

}  // namespace morandel
