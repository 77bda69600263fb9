// One level of a progression at one high, the inner loop of the solve: the
// chances of the level's states passed on to the states, the level above
// and the entries.
#pragma once

#include "chain.hpp"
#include "group_schedule.hpp"
#include "solve_stop.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morandel::odds {

// One high's progression, from its start: what its ends bring (with the
// answers of the highs above its group), how often it comes back to exactly
// its high, and how often it reaches each high of its group above it, whose
// answers are not known yet.
struct HighOutcome {
    Expectations known;
    double same_high = 0;
    std::array<double, highs_per_group> group_high{};  // by how many highs above
};

// What one lane works in: the chance of reaching each state of the
// progression (the chance not yet passed on), and per level the states
// still playing at the high and the end of those reached beyond them.
struct Workspace {
    std::vector<double> reached;
    std::vector<std::size_t> live_end;
    std::vector<std::size_t> reached_end;
};

// The states from `live_end` to `reached_end` of a level, too deep to play
// at this high, stop the session there: the next stake no longer fits above
// the loss floor.
template <Answers kept>
void stop_too_deep(const Chain& chain, Workspace& work, Expectations& known, std::size_t live_end,
                   std::size_t reached_end, std::int64_t high) {
    for (std::size_t index = live_end; index < reached_end; ++index) {
        const double reached = work.reached[index];
        if (reached != 0) {
            work.reached[index] = 0;
            const std::int64_t deficit = chain.progression.states[index].deficit;
            const bool at_start = high - deficit == chain.plan.initial_balance;
            known.stop_below<kept>(
                outcome_of(SessionEnd{false, true, at_start}, [] { return false; }), reached,
                static_cast<double>(deficit));
        }
    }
}

// The chances of a level's states at this high passed on, in the order of
// the moves (wins lower the deficit): to the states, into `outcome`, and to
// the entries by `to_entry(entry as seen from the first high, chance, the
// move's jump in cents, outcome's sums)`, the jump and its square counted
// here (with the session's figures when `kept` says so); then the states
// too deep for the high stop. Left
// unfinished once `stop` is requested (the solve then ends): a high at
// the top of a large chain takes tens of milliseconds.
template <Answers kept, class ToEntry>
void pass_level(const Chain& chain, Workspace& work, HighOutcome& outcome, int level,
                std::int64_t high, const ToEntry& to_entry, const SolveStop& stop) {
    // A level whose wins can deepen the deficit has cycles: it is passed
    // over again until what is left in it is negligible (every pass leaves
    // at most 20/37 of it, the chance of not leaving the level on a losing
    // number).
    constexpr double negligible = 1e-18;
    constexpr int most_passes = 10000;
    const Progression& progression = chain.progression;
    const int levels = progression.levels.count;
    const std::int64_t first_entry = chain.moves.first_entry;
    const auto high_step = static_cast<double>(chain.size.high_step);
    const std::size_t begin = progression.level_begin[level];
    const std::size_t live_end = work.live_end[level];
    double* const reached_at = work.reached.data();
    // Sums kept apart from `outcome` so that they stay in registers.
    Expectations known = outcome.known;
    double same_high = outcome.same_high;
    // The session's figures: the spins at the level (each stakes the
    // level's stake) and the squares of the exits' jumps, on their own.
    double spins_at_level = 0;
    double jump_squares = 0;
    std::size_t reached_end = work.reached_end[level];
    std::size_t next_reached_end = level + 1 < levels ? work.reached_end[level + 1] : 0;
    for (int passes = 0;; ++passes) {
        // A state has all its chance when the deeper ones have passed theirs on.
        for (std::size_t index = live_end; index-- > begin;) {
            if (stop.requested_at(index)) {
                return;
            }
            const double reached = reached_at[index];
            if (reached == 0) {
                continue;
            }
            reached_at[index] = 0;
            const CompiledState& state = chain.moves.states[index];
            const MoveShares& shares = chain.moves.shares[state.shares];
            known.spins += reached * shares.spin;
            if constexpr (kept == Answers::session) {
                spins_at_level += reached * shares.spin;
            }
            same_high += reached * shares.same_high;
            for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
                const double weight = shares.weight[kind];
                if (weight == 0) {
                    continue;
                }
                const double share = reached * weight;
                const std::int64_t target = state.target[kind];
                if (target >= first_entry) {
                    known.gain += share * state.gain_steps[kind] * high_step;
                    const double jump = state.gain_steps[kind] * high_step;
                    if constexpr (kept == Answers::session) {
                        jump_squares += share * jump * jump;
                    }
                    to_entry(target - first_entry, share, jump, known);
                    continue;
                }
                reached_at[target] += share;
                // Only a losing number leads to the next level.
                std::size_t& end = kind + 1 == wheel_hits.size() ? next_reached_end : reached_end;
                end = std::max(end, static_cast<std::size_t>(target) + 1);
            }
        }
        if (!progression.cyclic[level]) {
            break;
        }
        double left = 0;
        for (std::size_t index = begin; index < live_end; ++index) {
            left += reached_at[index];
        }
        if (left <= negligible || passes == most_passes) {
            std::fill(reached_at + begin, reached_at + live_end, 0.0);
            break;
        }
    }
    if (level + 1 < levels) {
        work.reached_end[level + 1] = next_reached_end;
    }
    if constexpr (kept == Answers::session) {
        known.gain_square += jump_squares;
        known.wagered += spins_at_level * static_cast<double>(stake_cents(chain.plan, level));
    }
    outcome.known = known;
    outcome.same_high = same_high;
    stop_too_deep<kept>(chain, work, outcome.known, live_end, reached_end, high);
}

}  // namespace morandel::odds
