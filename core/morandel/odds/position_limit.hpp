// The chips of the bet against the limits of their positions. The live
// session stops only at its table limit, round2(stake / 6) beyond the
// corner's limit; a stake below it may still put a chip above the limit of
// its own position. At a table whose limits keep a real table's
// proportions (a split half a corner) the cheval's chip round2(stake / 8)
// passes the split limit first, at stakes above 8 times that limit.
#pragma once

#include <morandel/bet_layout.hpp>
#include <morandel/money.hpp>
#include <morandel/odds/exact_odds.hpp>
#include <morandel/simulation/cents_plan.hpp>

#include <array>
#include <optional>

namespace morandel {

// A table's limit for each kind of bet, in the order of TableBet; none
// where no limit is known.
using PositionLimits = std::array<std::optional<Money>, table_bet_count>;

// A chip of a stake above the limit of its position.
struct ChipOverLimit {
    const PayoutGroup* group = nullptr;  // whose positions hold that chip
    Money chip;
    Money limit;
};

// The first position, in the layout's order, whose chip of `stake` is above
// its limit (a position without one never is). The live session stops
// before such a stake, at a host that reports its position limits.
std::optional<ChipOverLimit> chip_over_limit(Money stake, const PositionLimits& limits);

// What a table holds the stakes to.
struct TableLimits {
    // The corner-bet limit, the live session's stop; none for the
    // simulator's session.
    std::optional<Money> max_corner;
    // The limits that a host reports (Tessivar.position_limits), at which
    // the live session stops as it does at the corner-bet limit.
    PositionLimits stops{};
};

// The first chip of a stake above its position's limit.
struct PositionOverLimit {
    int level_index = 0;               // 0 for level 1
    const PayoutGroup* group = nullptr;  // whose positions hold that chip
    Money stake;
    Money chip;
    Money limit;
};

// The first level whose stake puts a chip above its position's limit
// (positions in the layout's order), among the levels that the session can
// play: some balance below the goal covers the stake and the table limit
// has not refused it. None when every such stake fits. The chain with that
// level as its table limit tells how many sessions reach the stake.
std::optional<PositionOverLimit> first_position_over_limit(const CentsPlan& plan,
                                                           Money base_unit,
                                                           const PositionLimits& limits,
                                                           TableLimit table_limit);

// The live session's table limit at `table`: the first level whose stake
// the corner-bet limit refuses or that puts a chip above one of the
// reported limits it stops at.
TableLimit table_limit_at(const CentsPlan& plan, Money base_unit, const TableLimits& table);

}  // namespace morandel
