// The odds of one session as every caller gives them: exact where the chain
// fits in the memory bound, else the live session (with its table limit)
// simulated natively, with a seed fixed by the session's plan, so that the
// same arguments give the same figures.
#pragma once

#include <morandel/odds/exact_odds.hpp>
#include <morandel/simulation/simulated_estimate.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace morandel {

// Enough sessions that the standard error of the chance of the goal is at
// most 0.5 percentage points at any chance (sqrt(1/4 / 10000) = 0.005), in
// small chunks so that all cores share them.
inline constexpr std::int64_t fallback_sessions = 10'000;
inline constexpr std::int64_t fallback_chunk_sessions = 250;

struct SessionFigures {
    ChainSize size;                       // the chain's, solved or refused
    std::optional<ExactOdds> exact;       // when the chain was solved
    std::string refusal;                  // else: why not
    std::optional<SimulatedEstimate> simulated;  // then: the simulation
    std::uint32_t seed = 0;               // the simulation's
    bool stopped = false;                 // asked to stop: no figures

    bool is_exact() const { return exact.has_value(); }
    double goal_probability() const;
    double goal_standard_error() const;  // 0 when exact
    double expected_spins() const;
    double expected_final_cents() const;
};

// The simulation's seed: a mix of the plan's amounts and the table limit.
std::uint32_t fallback_seed(const CentsPlan& plan, TableLimit table_limit);

// The simulation that stands in for a chain beyond the memory bound: the
// live session at its table limit (the simulator's with none),
// fallback_sessions of it in chunks on all cores, from fallback_seed;
// `stop`, set from another thread, ends it.
SimulatedEstimate fallback_simulation(const CentsPlan& plan, TableLimit table_limit,
                                      const std::atomic<bool>* stop);

// What a caller is shown of the work as it goes, on the thread that does
// it; either may be left empty.
struct FiguresWatch {
    SolveProgress solve_progress;              // the solve's reports; false stops it
    std::function<void()> simulation_started;  // the chain was refused: its simulation begins
};

// Exact, or simulated when the chain is beyond the memory bound. `stop`,
// set from another thread, ends the solve or the simulation.
SessionFigures exact_or_simulated(const CentsPlan& plan, const ExactOddsLimits& limits,
                                  TableLimit table_limit, const std::atomic<bool>* stop,
                                  const FiguresWatch& watch = {});

}  // namespace morandel
