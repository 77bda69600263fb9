/*
 * Finds the first level of a progression that a table's limits rule out: one stake's chips are
 * checked group by group, that check runs level by level from the lowest stake, and a level it
 * finds replaces the limit that the corner bet alone gives.
 */
#include <morandel/odds/position_limit.hpp>

#include <morandel/settlement.hpp>

#include <algorithm>
#include <cstddef>

namespace morandel {

std::optional<ChipOverLimit> chip_over_limit(Money stake, const PositionLimits& limits) {
    for (const PayoutGroup& group : payout_groups) {
        const std::optional<Money>& limit = limits.at(static_cast<std::size_t>(group.limit));
        const Money chip = group_chips(group, stake);
        // A chip exactly at its limit still fits; only a larger one is reported.
        if (limit && chip > *limit) {
            return ChipOverLimit{&group, chip, *limit};
        }
    }
    return std::nullopt;
}

std::optional<PositionOverLimit> first_position_over_limit(const CentsPlan& plan,
                                                           Money base_unit,
                                                           const PositionLimits& limits,
                                                           TableLimit table_limit) {
    // The refused level itself is left out, and the cap holds the index below max_levels however
    // high the table limit lies.
    const int played_levels = std::min(table_limit.first_refused_level, CentsPlan::max_levels);
    for (int index = 0; index < played_levels; ++index) {
        if (plan.levels[index].floor == CentsPlan::unplayable) {
            break;  // no balance below the goal plays this stake or any later one
        }
        const Money stake = stake_for_level(index + 1, base_unit);
        if (const std::optional<ChipOverLimit> over = chip_over_limit(stake, limits)) {
            return PositionOverLimit{index, over->group, stake, over->chip, over->limit};
        }
    }
    return std::nullopt;
}

TableLimit table_limit_at(const CentsPlan& plan, Money base_unit, const TableLimits& table) {
    const TableLimit at_corner = table_limit_for(plan, base_unit, table.max_corner);
    const std::optional<PositionOverLimit> over =
        first_position_over_limit(plan, base_unit, table.stops, at_corner);
    // The search covers only levels before at_corner's, so a level found is the earlier of the
    // two: with the corner refusing index 7 and a chip over its limit at index 5, the result is 5.
    return over ? TableLimit{over->level_index} : at_corner;
}

}  // namespace morandel
