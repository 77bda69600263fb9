#include "session_rules.hpp"

#include "../money_arguments.hpp"
#include "evaluation_rules.hpp"

#include <morandel/bet_layout.hpp>
#include <morandel/settlement.hpp>
#include <morandel/simulation/cents_plan.hpp>

#include <pyapi/containers.hpp>
#include <pyapi/values.hpp>

namespace morandel {

namespace {

pyapi::object numbers_where(bool covered) {
    pyapi::object numbers = pyapi::new_list();
    for (int number = 0; number < wheel_numbers; ++number) {
        if ((hit_for_number(number) != Hit::uncovered) == covered) {
            pyapi::append(numbers, pyapi::integer(number));
        }
    }
    return numbers;
}

// Level 1 up to the first level whose stake needs a balance at the goal
// line or above it (balance_covering, the session's first stop test), as
// many as the cents plan has levels at most.
pyapi::object level_stakes(const SessionAmounts& amounts, Money goal_balance) {
    pyapi::object stakes = pyapi::new_list();
    for (int level = 1; level <= CentsPlan::max_levels; ++level) {
        const Money stake = stake_for_level(level, amounts.base_unit);
        pyapi::append(stakes, to_python(stake));
        if (!(balance_covering(stake, amounts.initial_balance, amounts.max_loss) <
              goal_balance)) {
            break;
        }
    }
    return stakes;
}

}  // namespace

pyapi::object morandel_session_rules(pyapi::handle /*module*/, pyapi::handle initial_balance,
                                     pyapi::handle goal, pyapi::handle max_loss,
                                     pyapi::handle base_unit) {
    const bool has_base_unit = !base_unit.is(pyapi::none());
    // The simulator's rounding and its refusal of a base unit.
    const SessionAmounts amounts =
        has_base_unit ? SessionArguments(base_unit, initial_balance, goal, max_loss).amounts()
                      : rounded_session_amounts(initial_balance, goal, max_loss);
    const Money goal_balance = amounts.initial_balance + amounts.goal;
    pyapi::object rules = pyapi::new_dict();
    pyapi::set_key(rules, "goal_balance", to_python(goal_balance));
    pyapi::set_key(rules, "loss_floor",
                   to_python(loss_floor(amounts.initial_balance, amounts.max_loss)));
    pyapi::set_key(rules, "covered_numbers", numbers_where(true));
    pyapi::set_key(rules, "uncovered_numbers", numbers_where(false));
    pyapi::set_key(rules, "stakes",
                   has_base_unit ? level_stakes(amounts, goal_balance) : pyapi::new_list());
    return rules;
}

}  // namespace morandel
