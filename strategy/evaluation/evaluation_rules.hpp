// What the estimate and the exact odds share: the simulator's reading of
// its amounts, the admissibility of a table's candidate base unit, and the
// first-of-best choice among the candidates.
#pragma once

#include <morandel/simulation/simulated_session.hpp>

#include <pyapi/object.hpp>

#include <cstddef>
#include <vector>

namespace morandel {

// The simulator's rounding of its inputs, in its order, and the refusal of
// a base unit whose first stake is not above 0.
SessionAmounts session_amounts(pyapi::handle base_unit, pyapi::handle initial_balance,
                               pyapi::handle goal, pyapi::handle max_loss);

// `base_unit <= goal and base_unit <= initial_balance and base_unit <= max_loss`.
bool admissible(pyapi::handle base_unit, pyapi::handle initial_balance, pyapi::handle goal,
                pyapi::handle max_loss);

// The position of the first of the largest per-cent figures; the
// interpreter's ValueError of max() when there is none.
std::size_t best_percentage(const std::vector<double>& percentages);

}  // namespace morandel
