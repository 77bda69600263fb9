// The rules of the choice of the best base unit among a table's
// candidates: which candidates count, the first of the highest estimates
// as max() over the candidates in their order picks it, and the simulated
// figures that cannot be told apart from it. The host's estimate, the exact
// choice (odds/base_unit_choice.hpp) and the command all follow them.
#pragma once

#include <cmath>
#include <cstddef>

namespace morandel {

// A candidate counts only when it is at most the goal, the balance and the
// max loss, compared in this order and stopping at the first that fails;
// one that does not counts 0. `at_most(a, b)` is `a <= b` as the caller
// compares: the interpreter's for the host's own values, which may raise.
template <class Amount, class AtMost>
bool admissible(const Amount& base_unit, const Amount& initial_balance, const Amount& goal,
                const Amount& max_loss, AtMost&& at_most) {
    return at_most(base_unit, goal) && at_most(base_unit, initial_balance) &&
           at_most(base_unit, max_loss);
}

// The index of the first element whose score is the highest; 0 when there
// is none. `score(element)` gives a double.
template <class Elements, class Score>
std::size_t first_of_best(const Elements& elements, Score&& score) {
    std::size_t best = 0;
    for (std::size_t index = 1; index < elements.size(); ++index) {
        if (score(elements[index]) > score(elements[best])) {
            best = index;
        }
    }
    return best;
}

// A simulated candidate that its simulation does not tell apart from the
// best one: its chance within two standard errors (of both) of the best's.
inline bool near_best(double best_chance, double best_error, double chance, double error) {
    return best_chance - chance < 2 * std::hypot(error, best_error);
}

}  // namespace morandel
