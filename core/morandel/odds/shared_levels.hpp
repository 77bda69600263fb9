// What the levels below some level do at every high at which all their
// states play: the same chances, passed on to the same entries relative to
// the high, and the same chances of entering the next level. Such a high
// starts from these and follows only the levels from there up. Found once,
// at the top high.
#pragma once

#include "entry_table.hpp"

#include <cstdint>
#include <vector>

namespace morandel::odds {

struct Chain;
class ChainBudget;
struct Progression;

struct SharedLevels {
    int level = 0;       // the levels below it
    Expectations known;  // the spins and the gains
    double same_high = 0;
    std::int64_t highs_reached = 0;     // no high from this one up is reached
    std::vector<double> to_entry;       // by high reached, as seen from the first high
    std::vector<double> to_entry_jump;  // the same times the jump to that high, in cents
    // [e]: the chances of the entries before e, in extended precision: a
    // run's chance is a difference of two of them.
    std::vector<long double> to_entry_sum;
    // [e]: the same of each chance times its move's jump, in cents: a
    // run's difference of them is needed to a far smaller part of itself.
    std::vector<double> to_entry_jump_sum;
    std::vector<double> entering;  // by state of `level`
};

struct SharedPlay {
    // By number of levels: from which high the levels below it all play.
    std::vector<std::int64_t> from_high;
    // For the numbers of levels that some high plays in full, fewest first.
    std::vector<SharedLevels> levels;
    std::vector<EqualEntries> equal_entries;  // beyond the highs

    // The most levels that the high `high_index` plays alike; null for none.
    const SharedLevels* at_high(std::int64_t high_index) const;
};

// The shared levels of a progression as share_levels finds them, from
// the progression alone: how many numbers of levels some high shares
// (each with a SharedLevels of its own), how many levels the first high
// shares (every state before them is played alike: no lane passes it on),
// and whether that is every level, so that every high plays all its
// levels alike.
struct SharedShape {
    std::size_t sets = 0;
    int first_high_levels = 0;
    bool every_level_alike = false;
};
SharedShape shared_shape(const CentsPlan& plan, const Progression& progression,
                         const ChainSize& size);

// Fills `chain.shared` (its memory counted in the chain's size already);
// false when a stop is requested.
bool share_levels(Chain& chain, ChainBudget& budget);

}  // namespace morandel::odds
