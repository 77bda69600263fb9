/*
 * Plays the levels that several highs play alike once, at the top high, and keeps what they pass
 * on for the other highs. share_levels drives it: shared_from_high finds the high from which each
 * number of levels is played in full, wanted_levels picks the numbers worth keeping, and
 * play_at_top_high takes a copy of the chances after each of them. at_high then finds the set for
 * a high, and chance_before and moved_before read its running sums. shared_shape makes the same
 * choice without playing. The chain's progression, entries and size must be ready before
 * share_levels is called.
 */
#include "shared_levels.hpp"

#include "chain_memory.hpp"
#include "level_pass.hpp"

#include <algorithm>

namespace morandel::odds {

namespace {

// Levels below `levels` all play from from_high[levels] up.
std::vector<std::int64_t> shared_from_high(const CentsPlan& plan, const Progression& progression,
                                           std::int64_t high_step) {
    const int levels = progression.levels.count;
    std::vector<std::int64_t> from_high(static_cast<std::size_t>(levels) + 1, 0);
    for (int level = 0; level < levels; ++level) {
        std::int64_t from = 0;
        // A level without states sets no bound of its own.
        if (progression.level_begin[level + 1] > progression.level_begin[level]) {
            // The last state stands for the whole level, so a level's states must be in order of
            // rising deficit.
            const std::int64_t deepest =
                progression.states[progression.level_begin[level + 1] - 1].deficit;
            // The lowest high whose balance less the deficit still reaches the floor. With a
            // deficit of 700, a floor of 100, a balance of 500 and steps of 70 it is 300 / 70
            // rounded up, 5: high 5 leaves 850 - 700 = 150, while high 4 leaves only 80.
            from = ceil_div(deepest + plan.levels[level].floor - plan.initial_balance, high_step);
        }
        // The running maximum, as a high shares a level only if it shares those before it too. It
        // also keeps the list from falling or going below 0, on which wanted_levels and at_high
        // rely.
        from_high[level + 1] = std::max(from_high[level], from);
    }
    return from_high;
}

// The numbers of levels that some high shares: the most that a high
// shares, for every high that shares some.
std::vector<int> wanted_levels(const std::vector<std::int64_t>& from_high, std::int64_t highs) {
    const auto levels = static_cast<int>(from_high.size()) - 1;
    std::vector<int> wanted;
    for (int shared = 1; shared <= levels; ++shared) {
        // Of several numbers shared from the same high only the largest is kept. With from_high 0,
        // 0, 0, 3, 3, 9 and 8 highs, the wanted numbers are 2 (from high 0) and 4 (from high 3); 5
        // would begin at high 9, past the last.
        const bool last = shared == levels || from_high[shared + 1] > from_high[shared];
        if (last && from_high[shared] < highs) {
            wanted.push_back(shared);
        }
    }
    return wanted;
}

// The running sums of `shared` at every sums_stride-th entry, from its
// chances (and their moves, with the session's figures).
void keep_running_sums(SharedLevels& shared, const EntryTable& jumps, double high_step,
                       bool session) {
    double chances = 0;
    double moved = 0;
    for (std::size_t entry = 0; entry < shared.to_entry.size(); ++entry) {
        // Stored before the entry is added, so that sum k covers the entries below k * sums_stride
        // and not that entry itself.
        if (entry % sums_stride == 0) {
            shared.chance_sums[entry / sums_stride] = chances;
            if (session) {
                shared.moved_sums[entry / sums_stride] = moved;
            }
        }
        chances += shared.to_entry[entry];
        if (session) {
            moved += shared.moved_at(entry, jumps, high_step);
        }
    }
    // The loop ends before it reaches the last sum when the entries fill the strides exactly: with
    // a stride of 4 and 8 entries it stores those at 0 and 4, and the one at 8 is stored here.
    if (shared.to_entry.size() % sums_stride == 0) {
        shared.chance_sums.back() = chances;
        if (session) {
            shared.moved_sums.back() = moved;
        }
    }
}

// What the top high passes on up to each of the `wanted` levels, where
// every state plays.
std::vector<SharedLevels> play_at_top_high(const Chain& chain, const std::vector<int>& wanted,
                                           const SolveStop& stop) {
    const Progression& progression = chain.progression;
    const int levels = progression.levels.count;
    const std::size_t entry_count = chain.entries.size();
    Workspace<double> work;  // a block of the top high alone
    std::vector<double> to_entry;
    std::vector<SharedLevels> all_shared;
    // The jumps' sums for the highs that keep the session's figures.
    const bool session = chain.kept == Answers::session;
    if (!assign_unless_stopped(work.reached, progression.states.size(), 0.0, stop) ||
        !assign_unless_stopped(to_entry, entry_count, 0.0, stop)) {
        return all_shared;  // unused: the build ends
    }
    // Each level is live to its full end. That holds for the wanted levels, and the loop below
    // ends with the last of those.
    work.live_end.resize(static_cast<std::size_t>(levels));
    for (int level = 0; level < levels; ++level) {
        work.live_end[static_cast<std::size_t>(level)] = {progression.level_begin[level + 1]};
    }
    work.reached_end.assign(static_cast<std::size_t>(levels), 0);
    // One progression starts in the first state for certain, so all that follows are chances per
    // progression started.
    work.reached[0] = 1;
    BlockOutcome<double> outcome;
    std::size_t next = 0;
    for (int level = 0; level < levels && next < wanted.size() && !stop.requested(); ++level) {
        // Played once a chain: it keeps the session's figures when they are asked.
        pass_level<Answers::session>(
            chain, work, outcome, level, {progression.top_high},
            // Every move to an entry jumps by the entry's own jump
            // (EntryTable::jump_steps): its chance alone is kept.
            [&](std::int64_t entry, double share, double /*jump*/, Expectations& /*known*/) {
                // Never cleared between levels, so each set kept below holds the chances from the
                // first level up to its own.
                to_entry[static_cast<std::size_t>(entry)] += share;
            },
            stop);
        if (level + 1 != wanted[next]) {
            continue;
        }
        SharedLevels& shared = all_shared.emplace_back();
        // One past the highest high that gets a chance, or unchanged if none does; chances of 0 in
        // between still count as reached.
        for (std::int64_t high_index = 0; high_index < chain.size.highs; ++high_index) {
            if (to_entry[static_cast<std::size_t>(high_index)] != 0) {
                shared.highs_reached = high_index + 1;
            }
        }
        // One more than the full strides, so that a sum up to the very end of the entries finds
        // its start.
        const std::size_t kept_sums = entry_count / sums_stride + 1;
        if (!assign_unless_stopped(shared.chance_sums, kept_sums, 0.0, stop) ||
            (session && !assign_unless_stopped(shared.moved_sums, kept_sums, 0.0, stop))) {
            break;  // unused: the build ends
        }
        shared.level = level + 1;
        shared.known = outcome.known;
        shared.same_high = outcome.same_high;
        // A copy, since the deeper levels go on adding to `to_entry`.
        shared.to_entry = to_entry;
        keep_running_sums(shared, chain.entries, static_cast<double>(chain.size.high_step),
                          session);
        // The chances of going on into the next level's states, from which a high's own play can
        // continue. The last level has no next one, and level_begin has no end for it.
        if (level + 1 < levels) {
            const auto states = work.reached.begin();
            shared.entering.assign(
                states + static_cast<std::ptrdiff_t>(progression.level_begin[level + 1]),
                states + static_cast<std::ptrdiff_t>(progression.level_begin[level + 2]));
        }
        ++next;
    }
    return all_shared;
}

}  // namespace

// The sets are in order of rising levels, and from_high never falls, so the first match from the
// back shares the most. With sets of 2 levels from high 0 and 4 from high 3, high 2 gets the first
// and high 3 the second. Null when no set reaches down to the high.
const SharedLevels* SharedPlay::at_high(std::int64_t high_index) const {
    const auto shared =
        std::find_if(levels.rbegin(), levels.rend(), [&](const SharedLevels& played) {
            return from_high[static_cast<std::size_t>(played.level)] <= high_index;
        });
    return shared == levels.rend() ? nullptr : &*shared;
}

// Adds fewer than sums_stride entries to a kept sum: with a stride of 4 and an end of 10, sum 2
// and the entries 8 and 9. `end` may be the number of entries, but not more.
double SharedLevels::chance_before(std::size_t end) const {
    double sum = chance_sums[end / sums_stride];
    for (std::size_t entry = end - end % sums_stride; entry < end; ++entry) {
        sum += to_entry[entry];
    }
    return sum;
}

// Only for a chain that keeps the session's figures, as moved_sums is not filled otherwise.
double SharedLevels::moved_before(std::size_t end, const EntryTable& jumps,
                                  double high_step) const {
    double sum = moved_sums[end / sums_stride];
    for (std::size_t entry = end - end % sums_stride; entry < end; ++entry) {
        sum += moved_at(entry, jumps, high_step);
    }
    return sum;
}

SharedShape shared_shape(const CentsPlan& plan, const Progression& progression,
                         const ChainSize& size) {
    const std::vector<std::int64_t> from_high = shared_from_high(plan, progression, size.high_step);
    const std::vector<int> wanted = wanted_levels(from_high, size.highs);
    SharedShape shape;
    shape.sets = wanted.size();
    // As SharedPlay::at_high(0) finds them: the most levels shared from the
    // first high up.
    for (const int levels : wanted) {
        // The wanted numbers rise, so the last to pass is the largest.
        if (from_high[static_cast<std::size_t>(levels)] <= 0) {
            shape.first_high_levels = levels;
        }
    }
    // The test of the count keeps a progression without levels from passing as alike.
    shape.every_level_alike =
        progression.levels.count > 0 && shape.first_high_levels == progression.levels.count;
    return shape;
}

bool share_levels(Chain& chain, ChainBudget& budget) {
    SharedPlay& shared = chain.shared;
    shared.from_high = shared_from_high(chain.plan, chain.progression, chain.size.high_step);
    const std::vector<int> wanted = wanted_levels(shared.from_high, chain.size.highs);
    // With no sets kept, at_high gives null for every high.
    if (wanted.empty()) {
        return true;
    }
    shared.equal_entries = chain.entries.equal_runs(budget.stop());
    shared.levels = play_at_top_high(chain, wanted, budget.stop());
    // After a stop the sets may be incomplete, so the caller must go by this answer and not by
    // what the chain holds.
    return budget.keep_building();
}

}  // namespace morandel::odds
