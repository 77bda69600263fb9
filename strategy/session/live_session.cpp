/*
 * Steps shared by the start, the passes and the end of a live session; the spins and balances
 * lists grow only together, so they stay equally long as the chart's x and y values.
 */
#include "live_session.hpp"

#include "../money_arguments.hpp"

#include <pyapi/containers.hpp>

namespace morandel {

bool LiveSession::live_stats() const { return pyapi::truth(given.liveStats); }

void record_point(LiveSession& session) {
    // spin starts at 1, so a point taken before any spin is settled stands at 0.
    pyapi::append(session.spins, pyapi::integer(session.spin - 1));
    pyapi::append(session.balances, to_python(session.betting.balance));
}

void update_chart(const LiveSession& session, pyapi::handle xs, pyapi::handle ys,
                  pyapi::handle stake) {
    pyapi::call_method(session.live_graph, "update_graph", pyapi::text("Morandel"), xs, ys,
                       stake);
    pyapi::call_method(session.live_graph, "keep_alive");
}

pyapi::object table_limit_share(const LiveSession& session) {
    return to_python(corner_share(session.betting.bet_amount));
}

}  // namespace morandel
