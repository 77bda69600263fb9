/*
 * Finds the best base unit for each goal and max loss, and solves the base units that do not count
 * as well. Each prepared pair becomes two choices, all of them go through a single
 * choose_base_units call, and the two results are merged back into one row of cells. Flags and
 * base units are matched by position, so both public functions must be given the same base units
 * in the same order.
 */
#include <morandel/odds/decision_grid.hpp>

#include <optional>

namespace morandel {

namespace {

// The base units of `counts` that are counted (`counted`) or not, the
// others none.
ChoiceAsked candidates_of(const DecisionAsked& pair, std::span<const Money> base_units,
                          bool counted) {
    ChoiceAsked asked{pair.amounts, {}};
    for (std::size_t unit = 0; unit < base_units.size(); ++unit) {
        // An excluded unit keeps its place as nullopt, so a unit has the same index in both
        // choices and in the merged cells.
        asked.candidates.push_back(pair.counts[unit] == counted ? std::optional(base_units[unit])
                                                                : std::nullopt);
    }
    return asked;
}

}  // namespace

DecisionAsked decision_asked(const GivenAmounts& amounts, std::span<const Money> base_units) {
    DecisionAsked asked{rounded_amounts(amounts), {}};
    for (const Money base_unit : base_units) {
        asked.counts.push_back(counts_for(amounts, base_unit));
    }
    return asked;
}

std::vector<DecisionPair> decide_base_units(std::span<const DecisionAsked> asked,
                                            std::span<const Money> base_units,
                                            const TableLimits& table, ExactOddsLimits limits,
                                            const std::atomic<bool>* stop,
                                            const std::function<void()>& cell_solved) {
    // Two choices a pair: the one among the base units that count, whose
    // best is the pair's, and one that solves the others for their cells.
    std::vector<ChoiceAsked> choices_asked;
    for (const DecisionAsked& pair : asked) {
        choices_asked.push_back(candidates_of(pair, base_units, true));
        choices_asked.push_back(candidates_of(pair, base_units, false));
    }
    // `limits` is a copy, so the caller's own setting stays as it was.
    limits.session_figures = true;
    std::vector<BaseUnitChoice> choices =
        choose_base_units(choices_asked, table, limits, stop, cell_solved);
    std::vector<DecisionPair> pairs;
    for (std::size_t pair = 0; pair < asked.size(); ++pair) {
        // Follows the order of the pushes above: pair 3 has its choices at 6 and 7.
        BaseUnitChoice& counted = choices[2 * pair];
        BaseUnitChoice& uncounted = choices[2 * pair + 1];
        DecisionPair decided{{},
                             counted.best,
                             counted.unplayable ? counted.unplayable : uncounted.unplayable,
                             counted.stopped || uncounted.stopped};
        // With counts {true, false, true}, cells 0 and 2 are moved out of `counted` and cell 1 out
        // of `uncounted`.
        for (std::size_t unit = 0; unit < base_units.size(); ++unit) {
            decided.cells.push_back(std::move(
                asked[pair].counts[unit] ? counted.candidates[unit] : uncounted.candidates[unit]));
        }
        pairs.push_back(std::move(decided));
    }
    return pairs;
}

}  // namespace morandel
