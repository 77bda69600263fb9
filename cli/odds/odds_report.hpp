// What `morandel odds` found for its configuration, and the two forms it
// writes it in: text and JSON, on standard output.
#pragma once

#include "odds_options.hpp"
#include "session_odds.hpp"

#include <morandel/simulation/simulated_estimate.hpp>

#include <cstdint>
#include <optional>

namespace morandel::cli {

// The N sessions of --monte-carlo N.
struct Simulation {
    SimulatedEstimate estimate;
    std::uint32_t seed = 1;
    unsigned threads = 0;
    double seconds = 0;
};

struct OddsReport {
    TimedSolution timed;  // the chain at the table's limit, solved or refused
    // The simulator's chance of the goal, which the host's estimate
    // samples; nothing when the chain was refused.
    std::optional<double> host_goal;
    std::optional<Simulation> simulation;  // with --monte-carlo
    std::optional<Fallback> fallback;      // the chain refused, without --monte-carlo
};

void print_odds_text(const OddsConfiguration& configuration, const OddsReport& report);
void print_odds_json(const OddsConfiguration& configuration, const OddsReport& report);

}  // namespace morandel::cli
