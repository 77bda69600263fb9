/*
 * Judges candidate base units with Python's own comparisons and picks the first one with the
 * largest figure. A candidate that does not count keeps an empty place, so an index into the
 * results still names the same item of base_units.
 */
#include "evaluation_rules.hpp"

#include "../money_arguments.hpp"

#include <morandel/best_choice.hpp>

#include <pyapi/call.hpp>
#include <pyapi/values.hpp>

namespace morandel {

bool admissible(pyapi::handle base_unit, pyapi::handle initial_balance, pyapi::handle goal,
                pyapi::handle max_loss) {
    return admissible(base_unit, initial_balance, goal, max_loss,
                      [](pyapi::handle value, pyapi::handle bound) {
                          return pyapi::compare(value, bound, Py_LE);
                      });
}

ChoiceAsked counting_candidates(pyapi::handle base_units, pyapi::handle initial_balance,
                                pyapi::handle goal, pyapi::handle max_loss) {
    ChoiceAsked table{{Money::whole(0), Money::whole(0), Money::whole(0), Money::whole(0)}, {}};
    bool converted = false;
    pyapi::for_each(base_units, [&](pyapi::handle base_unit) {
        if (!admissible(base_unit, initial_balance, goal, max_loss)) {
            table.candidates.emplace_back();
            return;
        }
        if (!converted) {
            // Converted only when needed: with no admissible candidate the amounts stay at four
            // zeros and are never rounded.
            table.amounts = rounded_session_amounts(initial_balance, goal, max_loss);
            converted = true;
        }
        table.candidates.emplace_back(playable_base_unit(base_unit));
    });
    return table;
}

pyapi::object best_candidate(pyapi::handle base_units, const std::vector<double>& percentages) {
    // Checked first, because percentages[best] below needs an element.
    if (percentages.empty()) {
        pyapi::raise(PyExc_ValueError, "max() iterable argument is empty");
    }
    // For 40, 55, 55 this is index 1, the first of the equal ones.
    const std::size_t best = first_of_best(percentages, [](double per_cent) { return per_cent; });
    const pyapi::object chosen = pyapi::item(base_units, static_cast<Py_ssize_t>(best));
    return pyapi::pair_of(chosen, pyapi::real(percentages[best]));
}

}  // namespace morandel
