// The choice of the best base unit: the first of the highest estimates, as
// max() over the candidates in their order picks it.
#pragma once

#include <cmath>
#include <cstddef>

namespace morandel {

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
