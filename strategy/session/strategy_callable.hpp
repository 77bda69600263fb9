// Morandel_Strategy, as the module exposes it: one live session at a
// table of the host.
#pragma once

#include <pyapi/arguments.hpp>

namespace morandel {

inline constexpr pyapi::parameters morandel_strategy_parameters{
    "Morandel_Strategy",
    std::array{"casino", "table", "currency", "base_unit", "initial_balance", "goal", "max_loss",
               "number", "to_addr", "version", "liveStats"}};

pyapi::object morandel_strategy(pyapi::handle module, pyapi::handle casino, pyapi::handle table,
                                pyapi::handle currency, pyapi::handle base_unit,
                                pyapi::handle initial_balance, pyapi::handle goal,
                                pyapi::handle max_loss, pyapi::handle number,
                                pyapi::handle to_addr, pyapi::handle version,
                                pyapi::handle liveStats);

extern const char morandel_strategy_doc[];

}  // namespace morandel
