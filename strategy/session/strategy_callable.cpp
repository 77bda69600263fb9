#include "strategy_callable.hpp"

#include "betting_cycle.hpp"
#include "session_end.hpp"
#include "session_start.hpp"

namespace morandel {

const char morandel_strategy_doc[] =
    "Morandel_Strategy($module, /, casino, table, currency, base_unit, initial_balance, goal, "
    "max_loss, number, to_addr, version, liveStats)\n--\n\n"
    "Play one Morandel session at the host's table until the goal, the loss\n"
    "limit or the table limit ends it; then store its records, send its\n"
    "report to to_addr and return None. number is the wait count of\n"
    "uncovered winning numbers before each fresh progression (0: from the\n"
    "saved form data); liveStats feeds the host's live chart.";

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
