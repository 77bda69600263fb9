// A large native simulation of the session, for comparison with the exact
// odds: independent Mersenne Twister streams, one per chunk of sessions, so
// that the answer depends on the seed and the number of sessions only, not
// on how many threads share the work.
#pragma once

#include <morandel/simulation/cents_plan.hpp>

#include <atomic>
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

// How a simulation runs: its answer depends on the seed, the sessions and
// the chunk's sessions only (a stream of the generator per chunk).
struct SimulationRun {
    std::int64_t sessions = 0;
    std::uint32_t seed = 1;
    unsigned threads = 0;  // 0: one per core
    std::int64_t chunk_sessions = std::int64_t{1} << 16;
    // Set from another thread: every thread ends after its session, and
    // the estimate is of no use.
    const std::atomic<bool>* stop = nullptr;
};

SimulatedEstimate simulate_sessions(const CentsPlan& plan, const SimulationRun& run);

// Plays `sessions` sessions on `threads` threads (0: one per core).
inline SimulatedEstimate simulate_sessions(const CentsPlan& plan, std::int64_t sessions,
                                           std::uint32_t seed, unsigned threads = 0) {
    return simulate_sessions(plan, SimulationRun{sessions, seed, threads});
}

}  // namespace morandel
