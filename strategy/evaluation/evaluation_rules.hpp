// What the estimate and the exact odds share: the admissibility of a
// table's candidate base unit, and the first-of-best choice among the
// candidates.
#pragma once

#include <morandel/odds/base_unit_choice.hpp>

#include <pyapi/containers.hpp>
#include <pyapi/object.hpp>

#include <vector>

namespace morandel {

// The admissibility rule (best_choice.hpp) with the interpreter's
// comparisons: `base_unit <= goal and base_unit <= initial_balance and
// base_unit <= max_loss`.
bool admissible(pyapi::handle base_unit, pyapi::handle initial_balance, pyapi::handle goal,
                pyapi::handle max_loss);

// One per-cent figure per candidate of the host's table, walked once in
// its order: `estimate(base_unit)` for an admissible one, 0.0 otherwise.
template <class Estimate>
std::vector<double> candidate_percentages(pyapi::handle base_units,
                                          pyapi::handle initial_balance, pyapi::handle goal,
                                          pyapi::handle max_loss, Estimate&& estimate) {
    std::vector<double> percentages;
    pyapi::for_each(base_units, [&](pyapi::handle base_unit) {
        percentages.push_back(admissible(base_unit, initial_balance, goal, max_loss)
                                  ? estimate(base_unit)
                                  : 0.0);
    });
    return percentages;
}

// The table's candidates as the reading of the host's choice takes them:
// each compared with the amounts as the interpreter compares them, the
// amounts converted once, at the first that counts, as the simulator
// converts them, and each one that counts converted as its stakes use it
// (none for one that does not count).
ChoiceAsked counting_candidates(pyapi::handle base_units, pyapi::handle initial_balance,
                                pyapi::handle goal, pyapi::handle max_loss);

// (base_units[index], percentages[index]) for the first of the largest
// figures; the interpreter's ValueError of max() when there is none.
pyapi::object best_candidate(pyapi::handle base_units, const std::vector<double>& percentages);

}  // namespace morandel
