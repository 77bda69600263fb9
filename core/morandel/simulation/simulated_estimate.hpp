// A large native simulation of the session, for comparison with the exact
// odds: independent Mersenne Twister streams, one per chunk of sessions, so
// that the answer depends on the seed and the number of sessions only, not
// on how many threads share the work.
#pragma once

#include <morandel/simulation/cents_plan.hpp>

#include <cstdint>

namespace morandel {

struct SimulatedEstimate {
    std::int64_t sessions = 0;
    std::int64_t reached = 0;
    double mean_spins = 0;
    double spins_variance = 0;  // of one session's spins
    double mean_final_cents = 0;
    double final_variance = 0;  // of one session's final balance, in cents squared

    double goal_probability() const;
    double goal_standard_error() const;
    double spins_standard_error() const;
    double final_standard_error() const;  // in cents
};

// Plays `sessions` sessions on `threads` threads (0: one per core).
SimulatedEstimate simulate_sessions(const CentsPlan& plan, std::int64_t sessions,
                                    std::uint32_t seed, unsigned threads = 0);

}  // namespace morandel
