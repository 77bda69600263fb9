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

// The running sums of SharedLevels are kept at every this many entries.
inline constexpr std::size_t sums_stride = 16;

struct SharedLevels {
    int level = 0;       // the levels below it
    Expectations known;  // the spins and the gains
    double same_high = 0;
    std::int64_t highs_reached = 0;  // no high from this one up is reached
    // By entry, as seen from the first high (the highs first): the chance
    // of reaching it.
    std::vector<double> to_entry;
    // [j]: the running sum of those chances before the entry j *
    // sums_stride, and with the session's figures the same of each chance
    // times its entry's jump in cents. A sum before any entry goes on from
    // the one kept below it, in the order of the entries: it is the running
    // sum's to the last bit.
    std::vector<double> chance_sums;
    std::vector<double> moved_sums;
    std::vector<double> entering;  // by state of `level`

    // The chances of the entries from `begin` to `end`: a difference of two
    // running sums, taken in extended precision (they are far larger than
    // a run's chance).
    double chance_between(std::size_t begin, std::size_t end) const {
        return static_cast<double>(static_cast<long double>(chance_before(end)) -
                                   static_cast<long double>(chance_before(begin)));
    }
    // The same of each chance times its entry's jump, in cents, `jumps`
    // laid out as the chain's entries are.
    double moved_between(std::size_t begin, std::size_t end, const EntryTable& jumps,
                         double high_step) const {
        return moved_before(end, jumps, high_step) - moved_before(begin, jumps, high_step);
    }
    // The chance of entry `entry` times its jump, in cents.
    double moved_at(std::size_t entry, const EntryTable& jumps, double high_step) const {
        return to_entry[entry] *
               (static_cast<double>(jumps.jump_steps(static_cast<std::int64_t>(entry))) *
                high_step);
    }

private:
    double chance_before(std::size_t end) const;
    double moved_before(std::size_t end, const EntryTable& jumps, double high_step) const;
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
