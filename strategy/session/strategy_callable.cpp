/*
 * Runs one live session from start to end on a single LiveSession, which the cycle changes until a
 * stop test fails and the end then reports.
 */
#include "strategy_callable.hpp"

#include "betting_cycle.hpp"
#include "session_end.hpp"
#include "session_start.hpp"

namespace morandel {

pyapi::object morandel_strategy(pyapi::handle module, pyapi::handle casino, pyapi::handle table,
                                pyapi::handle currency, pyapi::handle base_unit,
                                pyapi::handle initial_balance, pyapi::handle goal,
                                pyapi::handle max_loss, pyapi::handle number,
                                pyapi::handle to_addr, pyapi::handle version,
                                pyapi::handle liveStats) {
    LiveSession session =
        start_session(module, {casino, table, currency, base_unit, initial_balance, goal,
                               max_loss, number, to_addr, version, liveStats});
    play_betting_cycle(session);
    end_session(session);
    return pyapi::none();
}

}  // namespace morandel
