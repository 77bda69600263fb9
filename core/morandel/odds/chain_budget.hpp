// Sizing the chain: its levels and highs, the states it plays, and what it
// may hold, against the solver's limits.
#pragma once

#include "solve_stop.hpp"

#include <morandel/odds/exact_odds.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace morandel::odds {

struct Progression;

std::int64_t ceil_div(std::int64_t numerator, std::int64_t denominator);

// The size found so far held against the limits; the refusal once one is
// passed.
class ChainBudget {
public:
    ChainBudget(const ExactOddsLimits& limits, ChainSize& size, const SolveProgress& progress,
                SolveStop& stop, const ChainSize& predicted)
        : limits_(limits), size_(size), progress_(progress), stop_(stop), predicted_(predicted) {}

    const ExactOddsLimits& limits() const { return limits_; }
    ChainSize& size() { return size_; }
    const ChainSize& size() const { return size_; }
    const std::string& refusal() const { return refusal_; }
    // The size found from the amounts before the build (chain_sizing.hpp).
    const ChainSize& predicted() const { return predicted_; }
    // Whether to go on building the chain: false once a stop is requested
    // or the progress report says to stop (which then requests it).
    bool keep_building();
    // The same at every so many steps of a long loop (solve_stop.hpp).
    bool keep_building_at(std::size_t step) {
        return step % SolveStop::steps_between_looks != 0 || keep_building();
    }
    bool stopped() const { return stop_.requested(); }
    const SolveStop& stop() const { return stop_; }
    // Always false.
    bool refuse(std::string reason);
    // Records a holding of `bytes`, the least that the build will need;
    // false beyond the memory limit.
    bool fits_in_memory(std::size_t bytes);
    // The solver's peak holding found exactly from the explored chain;
    // false beyond the memory limit.
    bool fits_exactly(std::size_t peak_bytes);
    // Whether the size is the explored chain's (fits_exactly was asked).
    bool sized_exactly() const { return sized_exactly_; }
    // Counts the states that play a spin, a state at every high from the
    // first whose balance reaches its level's floor; false when stopped.
    bool count_states(const CentsPlan& plan, const Progression& progression);
    // Threads for the highs: `requested`, or (0) all of the machine's for a
    // large chain; no more than the memory allows, `peak_on(lanes)` the
    // solver's holding on so many.
    int lanes(int requested, const std::function<std::size_t(int)>& peak_on) const;

private:
    const ExactOddsLimits& limits_;
    ChainSize& size_;
    const SolveProgress& progress_;
    SolveStop& stop_;
    const ChainSize& predicted_;
    std::string refusal_;
    bool sized_exactly_ = false;
};

// The levels the chain plays: up to the first that no balance below the
// goal can play, or the first over the table limit.
struct PlayableLevels {
    int count = 0;
    bool next_refused = false;  // the level after the last is over the table limit
    TableLimit table_limit;     // as given: how a stop it refuses is named
};
PlayableLevels playable_levels(const CentsPlan& plan, TableLimit table_limit);

// The spacing of the highs (every deficit, every gain and so every high
// above the start is a sum of the levels' changes) and how many there are
// below the goal line.
void size_highs(const CentsPlan& plan, PlayableLevels levels, ChainSize& size);

}  // namespace morandel::odds
