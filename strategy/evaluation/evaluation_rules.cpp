#include "evaluation_rules.hpp"

#include "../money_arguments.hpp"

#include <morandel/best_choice.hpp>

#include <pyapi/call.hpp>
#include <pyapi/values.hpp>

namespace morandel {

SessionAmounts session_amounts(pyapi::handle base_unit, pyapi::handle initial_balance,
                               pyapi::handle goal, pyapi::handle max_loss) {
    const Money initial = rounded_amount(initial_balance);
    const Money loss = rounded_amount(max_loss);
    const Money profit = rounded_amount(goal);
    const Money unit = playable_base_unit(base_unit);
    return {unit, initial, profit, loss};
}

bool admissible(pyapi::handle base_unit, pyapi::handle initial_balance, pyapi::handle goal,
                pyapi::handle max_loss) {
    return pyapi::compare(base_unit, goal, Py_LE) &&
           pyapi::compare(base_unit, initial_balance, Py_LE) &&
           pyapi::compare(base_unit, max_loss, Py_LE);
}

std::size_t best_percentage(const std::vector<double>& percentages) {
    if (percentages.empty()) {
        pyapi::raise(PyExc_ValueError, "max() iterable argument is empty");
    }
    return first_of_best(percentages, [](double per_cent) { return per_cent; });
}

}  // namespace morandel
