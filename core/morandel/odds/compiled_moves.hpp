// Building the chain, its second part: the progression's moves in the form
// the solve reads, and the entry table that their exits lead to.
#pragma once

#include "entry_table.hpp"
#include "progression.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morandel::odds {

// The shares of the wheel of a state's moves, given which of them leave it
// as it was and which come back to exactly the high: shares of the numbers
// that change the state, so that a win that leaves it as it was is
// accounted for once and for all.
struct MoveShares {
    std::array<double, 4> weight{};  // a move that stays or comes back has none
    double spin = 0;                 // this spin, counted once
    double same_high = 0;            // back at exactly the high
};

// Index of the shares: bit `kind` for a move that stays, bit 4 + `kind` for
// one back at exactly the high.
inline constexpr std::size_t share_sets = 256;

// A state's moves as the solve reads them, small so that a sweep reads
// little: move `kind` leads to the state `target[kind]` or, from
// `CompiledMoves::first_entry` on, to the entry that many further on (as
// seen from the first high) plus the index of the high being solved, and
// adds `gain_steps[kind]` spacings of highs to the gain.
struct CompiledState {
    std::array<std::int32_t, 4> target{};
    std::array<std::int32_t, 4> gain_steps{};
    std::uint8_t shares = 0;
    std::uint8_t per_high = 0;
};

struct CompiledMoves {
    std::vector<CompiledState> states;
    std::array<MoveShares, share_sets> shares{};
    std::int64_t first_entry = 0;  // the number of states
};

// The entry table's layout: as many goal entries as the largest gain
// passes the top high by, ladders down to the deepest stop. Unused once
// `stop` is requested.
EntryTable lay_out_entries(const Progression& progression, const ChainSize& size,
                           const SolveStop& stop);

// The moves compiled into `moves` and the entries of `entries` (as
// lay_out_entries laid them out) made for the highs to keep what `kept`
// says, the stops named by the outcome rule; false when they pass a limit
// of the budget or a stop is requested.
// (In place: the shares are a table of 12 KiB.)
bool compile_chain(const CentsPlan& plan, const Progression& progression, Answers kept,
                   ChainBudget& budget, CompiledMoves& moves, EntryTable& entries);

}  // namespace morandel::odds
