// Simulated sessions on the interpreter's shared generator.
#pragma once

#include "simulated_session.hpp"

#include <pyapi/object.hpp>

#include <cstdint>

namespace morandel {

// Plays `sessions` sessions one after another and counts those that reached
// the goal. The draws are those of random.randint(0, 36) as the module's
// `random` binding resolves it at each spin: made natively while it is the
// shared instance's own method, through the replacement otherwise.
std::int64_t sessions_reaching_goal(pyapi::handle module, const SessionAmounts& amounts,
                                    std::int64_t sessions);

}  // namespace morandel
