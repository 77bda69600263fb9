// The exact odds in the module: Morandel_Exact_Outcomes and
// Morandel_Exact_Optimal_Base_Unit.
#pragma once

#include <pyapi/arguments.hpp>
#include <pyapi/object.hpp>

namespace morandel {

inline constexpr pyapi::parameters morandel_exact_outcomes_parameters{
    "Morandel_Exact_Outcomes",
    std::array{"base_unit", "initial_balance", "goal", "max_loss", "max_corner"}, 1};
inline constexpr pyapi::parameters morandel_exact_optimal_base_unit_parameters{
    "Morandel_Exact_Optimal_Base_Unit",
    std::array{"casino", "table", "currency", "initial_balance", "goal", "max_loss"}};

pyapi::object morandel_exact_outcomes(pyapi::handle module, pyapi::handle base_unit,
                                      pyapi::handle initial_balance, pyapi::handle goal,
                                      pyapi::handle max_loss, pyapi::handle max_corner);
pyapi::object morandel_exact_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                               pyapi::handle table, pyapi::handle currency,
                                               pyapi::handle initial_balance, pyapi::handle goal,
                                               pyapi::handle max_loss);

extern const char morandel_exact_outcomes_doc[];
extern const char morandel_exact_optimal_base_unit_doc[];

}  // namespace morandel
