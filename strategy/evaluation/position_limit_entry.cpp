/*
 * Finds the first stake that puts a chip above its position's limit, then solves the session's
 * chain as if the table stopped at that stake. One plan in cents serves both steps, so the level
 * index found by the search names the same level in the solve. Without such a stake the solve is
 * skipped.
 */
#include "position_limit_entry.hpp"

#include "../host_contract.hpp"
#include "../money_arguments.hpp"
#include "exact_solve.hpp"

#include <morandel/bet_layout.hpp>

#include <pyapi/containers.hpp>
#include <pyapi/values.hpp>

#include <cstddef>

namespace morandel {

std::optional<PositionLimits> position_limits_argument(pyapi::handle max_bets) {
    // None is answered here, so checked_max_bets sees only limits that were given.
    if (max_bets.is(pyapi::none())) {
        return std::nullopt;
    }
    return checked_max_bets(max_bets, "max_bets").positions;
}

pyapi::object position_limit_entry(const SessionAmounts& amounts, const TableLimits& table,
                                   const PositionLimits& limits, std::size_t max_memory_bytes,
                                   const ProgressShown& progress) {
    const CentsPlan plan = session_plan(amounts);
    // The table's own limit goes into the search because a stake beyond it is never played.
    const std::optional<PositionOverLimit> over = first_position_over_limit(
        plan, amounts.base_unit, limits, table_limit_at(plan, amounts.base_unit, table));
    if (!over) {
        return pyapi::none();
    }
    // Stopped before that stake, counting only the sessions that cover it.
    const SessionFigures stopped_there =
        solve_session_plan(plan, TableLimit{over->level_index, true}, max_memory_bytes, progress);
    if (!stopped_there.exact) {
        // The simulation tells the goal from the rest only, not this stop.
        pyapi::raise(PyExc_ValueError, ("the chance of reaching the stake of a chip above its "
                                        "position's limit is not computed: " +
                                        stopped_there.refusal)
                                           .c_str());
    }
    // The solve's table limit was the stake found, so this is the chance of reaching that stake,
    // not the real table's limit.
    const double reached = stopped_there.exact->table_limit_probability;
    // Compared with exactly zero: a chance however small still gives an entry.
    if (reached == 0) {
        return pyapi::none();  // no session gets there with the stake covered
    }
    pyapi::object entry = pyapi::new_dict();
    pyapi::set_key(entry, "stake", to_python(over->stake));
    pyapi::set_key(entry, "position", pyapi::text(over->group->position));
    pyapi::set_key(entry, "chip", to_python(over->chip));
    pyapi::set_key(entry, "limit", to_python(over->limit));
    // The solve gives a fraction of 1: 0.0125 is returned as 1.25.
    pyapi::set_key(entry, "probability", pyapi::real(100 * reached));
    return entry;
}

}  // namespace morandel
