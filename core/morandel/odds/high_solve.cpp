/*
 * Works out the answers of a group's highs in two steps, several neighbouring highs at once in the
 * slots of one vector. BlockSolver::solve takes its thread's workspace and follows each
 * progression forward from its start, first through the shared levels in one go, then with
 * pass_level level by level. Moves to highs above the group are summed at once from chain.entries,
 * while those inside the group are only noted by chance in HighOutcome::group_high, so that blocks
 * of one group need nothing from each other. settle_high later adds the noted part and writes the
 * answer to chain.entries; it must run from the group's top high down, as each high reads those
 * above it. A workspace must be made fit for the chain before it solves, and its chances must be
 * all 0 when a block starts.
 */
#include "high_solve.hpp"

#include "chain_memory.hpp"

#include <algorithm>
#include <bit>
#include <type_traits>

// To the end of the file, where the slot functions used here are compiled.
MORANDEL_SLOTS_BY_VALUE_BEGIN

namespace morandel::odds {

namespace {

// The highs of a block: slot k's is `first` + k, its outcome `outcomes[k]`
// (one thrown away for a high that another block solves, or none).
template <class Slots>
struct Block {
    static constexpr auto slots = static_cast<std::size_t>(slot_count<Slots>);
    std::int64_t first = 0;
    // Each slot's balance at its high, initial_balance + high * high_step: from 10000 with steps
    // of 50, high 3 stands at 10150.
    BlockHighs<Slots> cents{};
    std::array<HighOutcome*, slots> outcomes{};
    // Highs up to this one have no settled answers yet, so a move to them is noted and not read.
    std::int64_t group_top = 0;
};

// Whether `shared` plays every level at its highs, and the session's
// figures are kept: then each progression plays alike, so that the fresh
// progressions and the amount wagered from its start, to be summed as the
// spins are (the same shares of the highs above, the same stake sums for
// each progression, nothing at an end), are in proportion to the spins:
// settle_high takes them so, the progression's own figures in proportion.
bool fully_shared_in_proportion(const Chain& chain, const SharedLevels& shared) {
    // `level` is the first level that is not shared, so at the count there is none left for
    // pass_level.
    return chain.kept == Answers::session && shared.level == chain.progression.levels.count;
}

// Which states of each level play at each high, none reached yet.
template <class Slots>
void start_block(const Chain& chain, Workspace<Slots>& work, const Block<Slots>& block) {
    const Progression& progression = chain.progression;
    const auto states = progression.states.begin();
    for (int level = 0; level < progression.levels.count; ++level) {
        const auto begin = states + static_cast<std::ptrdiff_t>(progression.level_begin[level]);
        const auto end = states + static_cast<std::ptrdiff_t>(progression.level_begin[level + 1]);
        for (std::size_t slot = 0; slot < Block<Slots>::slots; ++slot) {
            // The level's floor is held back from the balance: with 1000 at the high and a floor
            // of 10, the states with a deficit of up to 990 play.
            const std::int64_t deepest_playing = block.cents[slot] - chain.plan.levels[level].floor;
            // A binary search, which needs the states of each level sorted by rising deficit.
            const auto live = std::partition_point(begin, end, [&](const ProgressionState& state) {
                return state.deficit <= deepest_playing;
            });
            // Counted from the first state of the whole progression, not from the level's own
            // first.
            work.live_end[static_cast<std::size_t>(level)][slot] =
                static_cast<std::size_t>(live - states);
        }
        // The workspace still holds the marks of the block before, so each level starts again from
        // nothing reached.
        work.reached_end[static_cast<std::size_t>(level)] = 0;
    }
}

// The shared levels' play at the block's highs: the highs they reach one
// by one, those of the group for later; beyond them, runs of equal answers
// at once. Slot k reads the highs above from `first` + k on. The figures in
// proportion to the spins are left to settle_high when `in_proportion` is
// false.
template <Answers kept, bool in_proportion, class Slots>
void play_shared(const Chain& chain, const SharedLevels& shared, Workspace<Slots>& work,
                 BlockOutcome<Slots>& outcome, const Block<Slots>& block) {
    constexpr std::size_t slots = Block<Slots>::slots;
    const std::int64_t highs = chain.size.highs;
    const double* const share_of = shared.to_entry.data();
    const auto high_step = static_cast<double>(chain.size.high_step);
    // The chance of a move `above` highs up times its jump.
    const auto moved_to = [&](std::int64_t above) {
        return shared.moved_at(static_cast<std::size_t>(above), chain.entries, high_step);
    };
    // Slot k reads the answers `from[k]` to `to[k]` highs above its own.
    std::array<std::int64_t, slots> from{};
    std::array<std::int64_t, slots> to{};
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::int64_t high_index = block.first + static_cast<std::int64_t>(slot);
        // With the group topped by 119, 1000 highs and 50 reached, high 117 gets highs_above 50
        // and in_group 3: distances 1 and 2 (highs 118 and 119) are noted for settling, and 3 to
        // 49 are read here. A slot at or past the chain's last high gets an empty range.
        const std::int64_t highs_above = std::min(highs - high_index, shared.highs_reached);
        const std::int64_t in_group = std::min(block.group_top - high_index + 1, highs_above);
        HighOutcome& high = *block.outcomes[slot];
        // From 1, as distance 0 is the return to the high itself, which same_high carries.
        for (std::int64_t above = 1; above < in_group; ++above) {
            high.group_high[static_cast<std::size_t>(above)] += share_of[above];
        }
        from[slot] = std::max<std::int64_t>(in_group, 1);
        to[slot] = std::max(highs_above, from[slot]);
    }
    Sums<Slots> known = sums_in_every_slot<Slots>(shared.known);
    outcome.same_high = in_every_slot<Slots>(shared.same_high);
    const auto add_above = [&](std::int64_t above, Slots share, Slots moved) {
        known.template add_moved<kept, in_proportion>(
            share, moved, chain.entries.slots_of_highs<kept, Slots>(block.first + above));
    };
    // Where only some slots read: the others add nothing.
    const auto add_in_some = [&](std::int64_t above) {
        SlotFlags<Slots> reading{};
        for (std::size_t slot = 0; slot < slots; ++slot) {
            reading[slot] = from[slot] <= above && above < to[slot];
        }
        add_above(above, slots_where(reading, in_every_slot<Slots>(share_of[above])),
                  kept == Answers::session
                      ? slots_where(reading, in_every_slot<Slots>(moved_to(above)))
                      : Slots{});
    };
    // The slots start reading at different distances, since each higher slot is one nearer to the
    // group's top. Highs 116 to 119 under a top of 119 start at 4, 3, 2 and 1: distances 1 to 3 go
    // through the masked add, and from 4 on all slots read together without a mask.
    const std::int64_t first_from = *std::min_element(from.begin(), from.end());
    const std::int64_t all_from = *std::max_element(from.begin(), from.end());
    // Never below all_from, so that the three loops meet end to end and no distance is added
    // twice, even where no distance is read by every slot.
    const std::int64_t all_to = std::max(*std::min_element(to.begin(), to.end()), all_from);
    const std::int64_t last_to = *std::max_element(to.begin(), to.end());
    for (std::int64_t above = first_from; above < std::min(all_from, last_to); ++above) {
        add_in_some(above);
    }
    for (std::int64_t above = all_from; above < all_to; ++above) {
        add_above(above, in_every_slot<Slots>(share_of[above]),
                  in_every_slot<Slots>(kept == Answers::session ? moved_to(above) : 0.0));
    }
    for (std::int64_t above = all_to; above < last_to; ++above) {
        add_in_some(above);
    }
    for (const EqualEntries& equal : chain.shared.equal_entries) {
        Slots share{};
        Slots jumps{};
        for (std::size_t slot = 0; slot < slots; ++slot) {
            const std::int64_t high_index = block.first + static_cast<std::int64_t>(slot);
            if (high_index >= highs) {
                continue;  // thrown away
            }
            // A run lies at fixed highs, so its distances shrink by one with each slot: highs 500
            // to 600 are 200 to 300 above high 300, and 199 to 299 above high 301.
            const auto begin = static_cast<std::size_t>(equal.begin - high_index);
            const auto end = static_cast<std::size_t>(equal.end - high_index);
            set_slot(share, static_cast<int>(slot), shared.chance_between(begin, end));
            if constexpr (kept == Answers::session) {
                set_slot(jumps, static_cast<int>(slot),
                         shared.moved_between(begin, end, chain.entries, high_step));
            }
        }
        known.template end_moved<kept>(equal.outcome, share, jumps);
    }
    outcome.known = known;
    const Progression& progression = chain.progression;
    const int level = shared.level;
    if (level < progression.levels.count) {
        const std::size_t level_begin = progression.level_begin[level];
        // The shared levels play alike at each of these highs, so every slot enters the next level
        // with the same chances; pass_level goes on from them.
        for (std::size_t state = 0; state < shared.entering.size(); ++state) {
            work.set_chance(level_begin + state, in_every_slot<Slots>(shared.entering[state]));
        }
        // Every state of the level counts as reached, as `entering` was written without noting how
        // far it goes.
        work.reached_end[static_cast<std::size_t>(level)] = progression.level_begin[level + 1];
    }
}

// The block's highs, all of them playing `shared` (null for none).
template <Answers kept, class Slots>
void solve_slots(const Chain& chain, Workspace<Slots>& work, const Block<Slots>& block,
                 const SharedLevels* shared, const SolveStop& stop) {
    constexpr std::size_t slots = Block<Slots>::slots;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        HighOutcome& high = *block.outcomes[slot];
        high.known = {};
        high.same_high = 0;
        // Distances 0 to group_top - high are cleared, the ones settle_high may read. A thrown
        // away slot above the group's top comes out at 0 or less and clears nothing.
        const std::int64_t in_group =
            block.group_top - (block.first + static_cast<std::int64_t>(slot)) + 1;
        std::fill_n(high.group_high.begin(), std::max<std::int64_t>(in_group, 0), 0.0);
    }
    start_block(chain, work, block);
    // `entry` is a distance above each slot's own high, so one call serves all slots: slot k lands
    // on high to_high + k. `jump` is the same for all slots, and its sign tells a stop from a move
    // up.
    const auto to_entry = [&](std::int64_t entry, Slots share, double jump, Sums<Slots>& known) {
        const std::int64_t to_high = entry + block.first;
        if (jump < 0) {
            // A stop, each slot at its own balance.
            end_in_slots<kept>(known, chain.entries.slots_ending<slots>(to_high), share,
                               share * jump);
            return;
        }
        // Slot 0 is the lowest, so when it lands past the last high every other slot does too.
        if (to_high >= chain.size.highs) {
            known.template end_moved<kept>(Outcome::won, share, share * jump);
            return;
        }
        // Slots of one block can land on both sides of the group's top. With the top at 119,
        // `first` 104 and an entry of 12, slots 0 to 3 land on 116 to 119 and are noted in
        // group_high[12], while slots 4 to 7 land on 120 to 123 and are read now.
        if (to_high <= block.group_top) {
            SlotFlags<Slots> beyond_group{};
            for (std::size_t slot = 0; slot < slots; ++slot) {
                beyond_group[slot] = to_high + static_cast<std::int64_t>(slot) > block.group_top;
                if (!beyond_group[slot]) {
                    block.outcomes[slot]->group_high[static_cast<std::size_t>(entry)] +=
                        slot_value(share, static_cast<int>(slot));
                }
            }
            // The noted slots go on with a share of 0; otherwise their moves would count here and
            // again in settle_high.
            share = slots_where(beyond_group, share);
        }
        known.template add_moved<kept>(share, share * jump,
                                       chain.entries.slots_of_highs<kept, Slots>(to_high));
    };
    BlockOutcome<Slots> outcome;
    int level = 0;
    if (shared != nullptr && fully_shared_in_proportion(chain, *shared)) {
        level = shared->level;
        play_shared<kept, false>(chain, *shared, work, outcome, block);
    } else if (shared != nullptr) {
        level = shared->level;
        play_shared<kept, true>(chain, *shared, work, outcome, block);
    } else {
        // With no shared levels the progression begins at its first state, with the whole chance
        // in every slot.
        work.set_chance(0, in_every_slot<Slots>(1.0));
    }
    // Level by level in rising order from the first that is not shared; nothing is left to pass
    // when all of them are.
    for (; level < chain.progression.levels.count; ++level) {
        pass_level<kept>(chain, work, outcome, level, block.cents, to_entry, stop);
    }
    for (std::size_t slot = 0; slot < slots; ++slot) {
        block.outcomes[slot]->known = slot_of(outcome.known, static_cast<int>(slot));
        block.outcomes[slot]->same_high = slot_value(outcome.same_high, static_cast<int>(slot));
    }
}

// Solves the block whose top high is at `place` and returns how many slots were kept, which is
// fewer than the width only at the chain's first highs.
template <class Slots>
std::int64_t solve_block(const Chain& chain, Workspace<Slots>& work, std::span<HighOutcome> group,
                         std::int64_t place, std::int64_t group_top, const SolveStop& stop) {
    constexpr std::size_t slots = Block<Slots>::slots;
    // The block reaches down from the place's high; at the chain's first
    // high it reaches up instead, into places that other blocks solve.
    const std::int64_t top = group_top - place;
    Block<Slots> block;
    // With 8 slots, a top of 119 and place 8, the block covers highs 104 to 111. With its top at
    // high 2 it covers 0 to 7, of which only 0 to 2 are kept.
    block.first = std::max<std::int64_t>(top - static_cast<std::int64_t>(slots) + 1, 0);
    block.group_top = group_top;
    std::array<HighOutcome, slots> thrown_away;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::int64_t high_index = block.first + static_cast<std::int64_t>(slot);
        block.cents[slot] = chain.plan.initial_balance + high_index * chain.size.high_step;
        // Places count down from the group's top while slots count up, so the highest kept slot
        // writes to `place` itself and the lower ones to the places after it. Blocks at different
        // places thus write to different outcomes.
        block.outcomes[slot] = high_index <= top
                                   ? &group[static_cast<std::size_t>(group_top - high_index)]
                                   : &thrown_away[slot];
    }
    // Turns the kept answers into a template argument once per block, so that the inner loops need
    // not test it.
    const auto solve = [&](const Block<Slots>& highs, const SharedLevels* shared) {
        if (chain.kept == Answers::session) {
            solve_slots<Answers::session>(chain, work, highs, shared, stop);
        } else {
            solve_slots<Answers::odds>(chain, work, highs, shared, stop);
        }
    };
    const SharedLevels* const shared = chain.shared.at_high(block.first);
    const auto kept_slots = static_cast<std::size_t>(std::min(top - block.first + 1,
                                                              static_cast<std::int64_t>(slots)));
    // Only the lowest and the highest kept slot are compared, which relies on highs with the same
    // shared levels lying next to each other. Thrown away slots may play levels that are not
    // theirs, as their outcome is dropped.
    if (chain.shared.at_high(block.first + static_cast<std::int64_t>(kept_slots) - 1) == shared) {
        solve(block, shared);
    } else {
        // Highs that play different shared levels, one at a time.
        for (std::size_t slot = 0; slot < kept_slots; ++slot) {
            // Every pass still solves the full width, but only one slot's outcome is kept; the
            // others are written to thrown_away so that they cannot overwrite a result from
            // another pass.
            Block<Slots> one = block;
            for (std::size_t other = 0; other < slots; ++other) {
                one.outcomes[other] = other == slot ? block.outcomes[slot] : &thrown_away[other];
            }
            solve(one, chain.shared.at_high(block.first + static_cast<std::int64_t>(slot)));
        }
    }
    return static_cast<std::int64_t>(kept_slots);
}

// Adds the moves inside the group to what the block has summed, then solves for the high's return
// to itself. The answers of all highs above it must already be in chain.entries.
template <Answers kept>
void settle_high_keeping(Chain& chain, const HighOutcome& outcome, std::int64_t high_index,
                         std::int64_t group_top) {
    Expectations start = outcome.known;
    const auto high_step = static_cast<double>(chain.size.high_step);
    for (std::int64_t above = 1; above <= group_top - high_index; ++above) {
        const double share = outcome.group_high[static_cast<std::size_t>(above)];
        // The answers above are counted from their own high, so the climb to it is added as share
        // * above * high_step: 3 highs up at steps of 50 with a chance of 0.1 adds 15.
        start.add_moved<kept>(share, share * static_cast<double>(above) * high_step,
                              chain.entries.high_answers<kept>(high_index + above));
    }
    if constexpr (kept == Answers::session) {
        // The progression that starts here; those started at higher highs come in with their
        // answers.
        start.progressions += 1;
    }
    // Coming back to exactly the high starts its progression again.
    const double leaving = 1 - outcome.same_high;
    Expectations settled;
    // With E the answer, E = start + same_high * E, so E = start / (1 - same_high). A same_high of
    // 0.75 leaves 0.25 and multiplies the sums by 4. It must be below 1.
    settled.add<kept>(1 / leaving, start);
    if constexpr (kept == Answers::session) {
        const SharedLevels* const shared = chain.shared.at_high(high_index);
        if (shared != nullptr && fully_shared_in_proportion(chain, *shared)) {
            const Expectations& each = shared->known;
            // Replaces the figures that play_shared left out. If one shared progression takes 5
            // spins and wagers 20, then 50 settled spins give 10 progressions and 200 wagered. The
            // spins must be settled first, as both figures are taken from them.
            settled.progressions = settled.spins / each.spins;
            settled.wagered = settled.spins / each.spins * each.wagered;
        }
    }
    chain.entries.set_high_answers<kept>(high_index, kept_part<kept>(settled));
}

}  // namespace

int machine_block_highs() {
#ifdef MORANDEL_VECTOR_SLOTS
    // Asked of the processor once, on the first call; the widths are the doubles that fit in a
    // register of 512, 256 or 128 bits.
    static const int most = __builtin_cpu_supports("avx512f") ? 8
                            : __builtin_cpu_supports("avx2")  ? 4
                                                              : 2;
    return most;
#else
    return 1;
#endif
}

std::size_t first_state_passed(const Chain& chain) {
    // High 0 stands for all highs: the workspace has no room for states before this one, so no
    // higher high may share fewer levels than it does. When it shares all of them, this is the end
    // of the states and no chances are stored.
    const SharedLevels* const lowest = chain.shared.at_high(0);
    return lowest != nullptr ? chain.progression.level_begin[lowest->level] : 0;
}

int block_highs_within(int requested) {
    const int most = machine_block_highs();
    // Rounded down to a power of two before the limit, as only such widths have a workspace type:
    // 3 gives 2, 7 gives 4, and 100 gives the machine's most.
    return requested <= 0 ? most
                          : std::min(most, static_cast<int>(std::bit_floor(
                                               static_cast<unsigned>(requested))));
}

// The width picks the variant's alternative here for good; block_highs_ and the slots of the
// workspaces must agree, as callers step through the places by block_highs().
BlockSolver::BlockSolver(int block_highs) : block_highs_(block_highs_within(block_highs)) {
    switch (block_highs_) {
#ifdef MORANDEL_VECTOR_SLOTS
    case 8:
        workspaces_.emplace<std::vector<Workspace<Slots8>>>();
        break;
    case 4:
        workspaces_.emplace<std::vector<Workspace<Slots4>>>();
        break;
    case 2:
        workspaces_.emplace<std::vector<Workspace<Slots2>>>();
        break;
#endif
    default:
        // The variant already holds its first alternative, the workspaces of one high each, so
        // only the number is set to match.
        block_highs_ = 1;
        break;
    }
}

void BlockSolver::for_threads(int threads) {
    std::visit([&](auto& workspaces) { workspaces.resize(static_cast<std::size_t>(threads)); },
               workspaces_);
    stopped_in_.assign(static_cast<std::size_t>(threads), 0);
}

bool BlockSolver::make_workspaces(const Chain& chain, int threads, const SolveStop& stop) {
    for_threads(threads);
    // Fitted in order, so after a false the later threads' workspaces are not fitted for this
    // chain and must not solve it.
    for (int thread = 0; thread < threads; ++thread) {
        if (!fit(thread, chain, stop)) {
            return false;
        }
    }
    return true;
}

bool BlockSolver::fit(int thread, const Chain& chain, const SolveStop& stop) {
    const auto at = static_cast<std::size_t>(thread);
    return std::visit(
        [&](auto& workspaces) {
            auto& work = workspaces[at];
            const Progression& progression = chain.progression;
            work.first_state = first_state_passed(chain);
            // One chance per state and slot, without the states before first_state: 1000 states
            // from state 400 on with 8 slots take 4800.
            const std::size_t chances = (progression.states.size() - work.first_state) * work.slots;
            // The table only grows, so that a workspace moved between chains keeps its memory. A
            // new one is filled with zeros, while one that is large enough is cleared only after a
            // stop, since a finished solve leaves it at 0.
            if (work.reached.size() < chances) {
                if (!assign_unless_stopped(work.reached, chances, 0.0, stop)) {
                    return false;
                }
            } else if (stopped_in_[at] != 0) {
                std::fill(work.reached.begin(), work.reached.end(), 0.0);
            }
            stopped_in_[at] = 0;
            const auto levels = static_cast<std::size_t>(progression.levels.count);
            // Old values may stay in these, as start_block writes every level of the chain before
            // each block.
            if (work.live_end.size() < levels) {
                work.live_end.resize(levels);
                work.reached_end.resize(levels);
            }
            return true;
        },
        workspaces_);
}

std::int64_t BlockSolver::solve(int thread, const Chain& chain, std::span<HighOutcome> group,
                                std::int64_t place, std::int64_t group_top,
                                const SolveStop& stop) {
    const std::int64_t highs = solve_in(thread, chain, group, place, group_top, stop);
    // Asked after the solve, so a stop that comes just as the block ends also marks the workspace;
    // that costs one needless clearing in fit.
    if (stop.requested()) {
        // A byte of its own for each thread, so that lanes can set their marks at the same time
        // without a lock.
        stopped_in_[static_cast<std::size_t>(thread)] = 1;
    }
    return highs;
}

std::int64_t BlockSolver::solve_in(int thread, const Chain& chain, std::span<HighOutcome> group,
                                   std::int64_t place, std::int64_t group_top,
                                   const SolveStop& stop) {
    return std::visit(
        [&](auto& workspaces) {
            auto& work = workspaces[static_cast<std::size_t>(thread)];
            using Slots = typename std::decay_t<decltype(work)>::Slots;
            // The width is known both as the workspace's type and as the number given to in_slots,
            // which calls back with a slot type. The test at compile time keeps solve_block from
            // being built for pairs that do not match; the other branch is there to give the same
            // return type.
            return in_slots(slot_count<Slots>, [&](auto wide) {
                if constexpr (std::is_same_v<typename decltype(wide)::type, Slots>) {
                    return solve_block(chain, work, group, place, group_top, stop);
                } else {
                    return std::int64_t{0};  // not this workspace's width
                }
            });
        },
        workspaces_);
}

// To be called for one high at a time, from the group's top down, once all blocks of the group are
// solved: it writes the entries that the next lower high reads.
void settle_high(Chain& chain, const HighOutcome& outcome, std::int64_t high_index,
                 std::int64_t group_top) {
    if (chain.kept == Answers::session) {
        settle_high_keeping<Answers::session>(chain, outcome, high_index, group_top);
    } else {
        settle_high_keeping<Answers::odds>(chain, outcome, high_index, group_top);
    }
}

}  // namespace morandel::odds
