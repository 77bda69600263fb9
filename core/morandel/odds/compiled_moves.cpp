/*
 * Turns the explored progression into the compact tables that the solve reads. The entry table is
 * laid out first from the largest gain and the deepest stop, because the compiled moves point into
 * it by position. Each state then becomes four target numbers, four gains and an index into a
 * shared table of weights, so that states whose moves stay or come back alike use the same
 * weights. Last, the entries are filled, with each stop's outcome worked out from its final
 * balance.
 */
#include "compiled_moves.hpp"

#include "chain_memory.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace morandel::odds {

EntryTable lay_out_entries(const Progression& progression, const ChainSize& size,
                           const SolveStop& stop) {
    // Both are counted in spacings of highs: at a spacing of 5, a gain of 15 makes `farthest` 3
    // and a stop at a deficit of 20 makes `deepest_stop` 4.
    std::int64_t farthest = 0;
    std::int64_t deepest_stop = 0;
    for (std::size_t index = 0; index < progression.states.size(); ++index) {
        if (stop.requested_at(index)) {
            break;  // unused: the build ends
        }
        for (const Move& move : progression.states[index].moves) {
            if (move.target == Move::to_high) {
                farthest = std::max(farthest, move.amount / size.high_step);
            } else if (move.target == Move::stop || move.target == Move::refused) {
                deepest_stop = std::max(deepest_stop, move.amount / size.high_step);
            }
        }
    }
    return {size.highs, farthest, deepest_stop};
}

namespace {

void fill_shares(std::array<MoveShares, share_sets>& all_shares) {
    // All combinations of the eight bits are filled, so a state's `shares` byte can index the
    // table directly.
    for (std::size_t set = 0; set < share_sets; ++set) {
        double leaving = wheel_numbers;
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            leaving -= (set >> kind & 1U) != 0 ? numbers_of_hit[kind] : 0;
        }
        MoveShares& shares = all_shares[set];
        // The expected number of spins until the state changes. If 12 of 37 numbers left it as it
        // was, `leaving` would be 25, `spin` 37/25 = 1.48, and a move on 10 numbers would weigh
        // 10/25 = 0.4.
        shares.spin = wheel_numbers / leaving;
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            const double weight = numbers_of_hit[kind] / leaving;
            const bool stays = (set >> kind & 1U) != 0;
            const bool comes_back = (set >> (4 + kind) & 1U) != 0;
            // A kind with both bits set counts as staying, so it adds nothing to `same_high`
            // either; `compiled_state` sets at most one of the two.
            shares.weight[kind] = stays || comes_back ? 0 : weight;
            shares.same_high += comes_back && !stays ? weight : 0;
        }
    }
}

CompiledState compiled_state(const ProgressionState& state, const EntryTable& entries,
                             std::int64_t first_entry, std::int64_t high_step) {
    CompiledState compiled;
    unsigned shares = 0;
    unsigned per_high = 0;
    for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
        const Move& move = state.moves[kind];
        // Moves that stay or come back keep this target. Their weight is 0, so it only has to be a
        // valid index.
        std::int64_t target = first_entry;
        std::int64_t gain_steps = 0;
        if (move.target == Move::stay) {
            shares |= 1U << kind;
        } else if (move.target == Move::to_high && move.amount == 0) {
            // This case must come before the general one below: a return to exactly the high goes
            // into `same_high` and leads to no entry.
            shares |= 1U << (4 + kind);
        } else if (move.target == Move::to_high) {
            gain_steps = move.amount / high_step;
            target = first_entry + EntryTable::gain_entry(gain_steps);
            // Marks a target that shifts with the high being solved; a move to another state has
            // the same target at every high.
            per_high |= 1U << kind;
        } else if (move.target == Move::stop || move.target == Move::refused) {
            // The final balance is the high less the deficit.
            const std::int64_t deficit_steps = move.amount / high_step;
            target = first_entry + entries.stop_entry(move.target == Move::refused, deficit_steps);
            // Negative, as the session ends below the high: a deficit of 20 at a spacing of 5
            // gives -4.
            gain_steps = -deficit_steps;
            per_high |= 1U << kind;
        } else {
            target = move.target;
        }
        compiled.target[kind] = static_cast<std::int32_t>(target);
        compiled.gain_steps[kind] = static_cast<std::int32_t>(gain_steps);
    }
    compiled.shares = static_cast<std::uint8_t>(shares);
    compiled.per_high = static_cast<std::uint8_t>(per_high);
    return compiled;
}

// How a stop at `balance` ends: the next stake beyond the loss floor, or
// beyond the table limit (with the loss floor of that stake as it stands;
// an uncovered one not refused when only a covered stake counts).
Outcome stop_outcome(const CentsPlan& plan, const Progression& progression,
                     std::int64_t balance, bool over_table_limit) {
    // A stop that is not over the table limit can only come from the loss floor. For one that is,
    // the floor read is that of the level after the last one played.
    const bool below_loss_floor =
        !over_table_limit || balance < plan.levels[progression.levels.count].floor;
    const bool refused =
        over_table_limit && progression.levels.table_limit.names_refused_stop(below_loss_floor);
    return outcome_of(SessionEnd{false, below_loss_floor, balance == plan.initial_balance},
                      [&] { return refused; });
}

}  // namespace

bool compile_chain(const CentsPlan& plan, const Progression& progression, Answers kept,
                   ChainBudget& budget, CompiledMoves& moves, EntryTable& entries) {
    const ChainSize& size = budget.size();
    const std::size_t state_count = progression.states.size();
    // State and entry numbers share one 32-bit range in `target`, so their sum is checked before
    // anything is compiled and the casts there lose nothing.
    if (state_count + entries.size() >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return budget.refuse("the chain has more than 2147483647 entries");
    }
    if (!budget.keep_building()) {
        return false;
    }
    fill_shares(moves.shares);
    // Set before the loop, since the entry targets are offsets from it: numbers below it are
    // states, the rest entries.
    moves.first_entry = static_cast<std::int64_t>(state_count);
    moves.states.reserve(state_count);
    for (std::size_t index = 0; index < state_count; ++index) {
        if (!budget.keep_building_at(index)) {
            // `moves` is left partly filled here, so it must not be used after a false return.
            return false;
        }
        moves.states.push_back(compiled_state(progression.states[index], entries,
                                              moves.first_entry, size.high_step));
    }
    return entries.fill(
        [&](std::int64_t balance_steps, bool over_table_limit) {
            // Turns steps from the start back into cents: from a start of 1000 at a spacing of 5,
            // -4 steps is a balance of 980.
            return stop_outcome(plan, progression,
                                plan.initial_balance + balance_steps * size.high_step,
                                over_table_limit);
        },
        kept, budget.stop());
}

}  // namespace morandel::odds
