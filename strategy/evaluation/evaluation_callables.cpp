/*
 * Plays Morandel sessions to estimate the chance of reaching a goal, and picks the chip value
 * whose estimate is highest. The single-estimate path looks up the simulator in the module's
 * namespace. The module's own simulator runs as native sessions inside with_simulated_sessions,
 * while a replacement is called as a Python object and its answers are counted. The table path
 * makes the same choice once for all candidates if the table and amounts also compute natively,
 * and otherwise anew for each admissible candidate. Either way the counts pass through per_cent,
 * so figures from both routes are comparable.
 */
#include "evaluation_callables.hpp"

#include "../host_calls.hpp"
#include "../module_state.hpp"
#include "../money_arguments.hpp"
#include "evaluation_rules.hpp"
#include "session_runs.hpp"

#include <pyapi/containers.hpp>
#include <pyapi/imports.hpp>

#include <vector>

namespace morandel {

namespace {

// Both the number of sessions played and the divisor in per_cent, so one session is worth 0.1 per
// cent.
constexpr std::int64_t repetitions = 1000;

// With 437 sessions reaching the goal, 43700 is scaled by 1/1000 to 43.7. The arithmetic stays in
// Money until the rounding is done, and only the result becomes a double.
double per_cent(std::int64_t reached) {
    return round2(Money::whole(reached * 100).ratio(1, repetitions)).as_double();
}

// Identity, not equality: a wrapper that merely calls the original counts as a replacement and is
// called through the interpreter.
bool is_own_simulator(pyapi::handle module, pyapi::handle simulator) {
    return simulator.is(state_of(module).own_simulator);
}

// The estimate from 1000 calls of a simulator that a host or a test put in
// the module's namespace, each answer compared with "yes".
double replaced_estimate(pyapi::handle simulator, pyapi::handle base_unit,
                         pyapi::handle initial_balance, pyapi::handle goal,
                         pyapi::handle max_loss) {
    const pyapi::object yes = pyapi::text("yes");
    std::int64_t reached = 0;
    for (std::int64_t session = 0; session < repetitions; ++session) {
        // The test is the interpreter's ==, so True or "Yes" counts as not reached, and an error
        // raised by the comparison ends the whole estimate.
        reached += pyapi::equals(
                       pyapi::call(simulator, base_unit, initial_balance, goal, max_loss), yes)
                       ? 1
                       : 0;
    }
    return per_cent(reached);
}

// The estimate in per cent from 1000 sessions of Morandel_Simulator as the
// module's namespace holds it. All sessions share one pause clock.
double goal_probability(pyapi::handle module, pyapi::handle base_unit,
                        pyapi::handle initial_balance, pyapi::handle goal,
                        pyapi::handle max_loss) {
    const pyapi::object simulator = pyapi::attr(module, "Morandel_Simulator");
    // Must come before the native sessions, which would otherwise bypass a simulator that a host
    // had put in place.
    if (!is_own_simulator(module, simulator)) {
        return replaced_estimate(simulator, base_unit, initial_balance, goal, max_loss);
    }
    return with_simulated_sessions(module, [&](SimulatedSessions& sessions) {
        SessionArguments arguments(base_unit, initial_balance, goal, max_loss);
        return per_cent(sessions.reaching_goal(arguments, repetitions));
    });
}

// Each candidate's estimate as goal_probability gives it. When the table
// and the amounts compute natively and the simulator is the module's own,
// nothing can draw between the estimates, so they share one transfer of
// the generator's state.
std::vector<double> percentages_of(pyapi::handle module, pyapi::handle base_units,
                                   pyapi::handle initial_balance, pyapi::handle goal,
                                   pyapi::handle max_loss) {
    // The simulator is tested first, so with a replaced one the table is not examined here at all.
    if (is_own_simulator(module, pyapi::attr(module, "Morandel_Simulator")) &&
        table_computes_natively(base_units, initial_balance, goal, max_loss)) {
        return with_simulated_sessions(module, [&](SimulatedSessions& sessions) {
            const auto estimate = [&](pyapi::handle base_unit) {
                // Built per candidate because the base unit differs, while `sessions` carries on
                // from one candidate to the next.
                SessionArguments arguments(base_unit, initial_balance, goal, max_loss);
                return per_cent(sessions.reaching_goal(arguments, repetitions));
            };
            return candidate_percentages(base_units, initial_balance, goal, max_loss, estimate);
        });
    }
    // Looks the simulator up again for each admissible candidate, so a replacement made while the
    // table is being walked applies from the next one on.
    const auto estimate = [&](pyapi::handle base_unit) {
        return goal_probability(module, base_unit, initial_balance, goal, max_loss);
    };
    return candidate_percentages(base_units, initial_balance, goal, max_loss, estimate);
}

}  // namespace

pyapi::object morandel_simulator(pyapi::handle module, pyapi::handle base_unit,
                                 pyapi::handle initial_balance, pyapi::handle goal,
                                 pyapi::handle max_loss) {
    SessionArguments arguments(base_unit, initial_balance, goal, max_loss);
    const bool reached = with_simulated_sessions(module, [&](SimulatedSessions& sessions) {
        // With one session the count is either 0 or 1, so comparing with 1 gives the outcome.
        return sessions.reaching_goal(arguments, 1) == 1;
    });
    return pyapi::text(reached ? "yes" : "no");
}

pyapi::object morandel_percentage(pyapi::handle module, pyapi::handle base_unit,
                                  pyapi::handle initial_balance, pyapi::handle goal,
                                  pyapi::handle max_loss, pyapi::handle /*extra_1*/,
                                  pyapi::handle /*extra_2*/) {
    pyapi::print_line(module, pyapi::text("Please wait while calculating the probability ..."));
    return pyapi::real(goal_probability(module, base_unit, initial_balance, goal, max_loss));
}

pyapi::object morandel_optimal_base_unit(pyapi::handle module, pyapi::handle casino,
                                         pyapi::handle table, pyapi::handle currency,
                                         pyapi::handle initial_balance, pyapi::handle goal,
                                         pyapi::handle max_loss, pyapi::handle /*extra*/) {
    pyapi::print_line(module,
                      pyapi::text("Please wait while calculating the optimal base unit ..."));
    // This one object is walked for the figures and then indexed for the winner, so it must
    // support both and keep its order in between.
    const pyapi::object base_units = tessivar(module, "get_base_units", casino, table, currency);
    return best_candidate(base_units,
                          percentages_of(module, base_units, initial_balance, goal, max_loss));
}

}  // namespace morandel
