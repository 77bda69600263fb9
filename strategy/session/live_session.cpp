/*
 * Collects the points of a live session's chart, sends them to the host's graph, and tests a stake
 * against the table's corner limit and its position limits.
 */
#include "live_session.hpp"

#include "../money_arguments.hpp"

#include <pyapi/containers.hpp>

namespace morandel {

bool LiveSession::live_stats() const { return pyapi::truth(given.liveStats); }

void record_point(LiveSession& session) {
    // The x value trails the spin counter by one, so spin 5 is recorded as 4; both lists grow
    // together to keep each balance paired with its spin.
    pyapi::append(session.spins, pyapi::integer(session.spin - 1));
    pyapi::append(session.balances, to_python(session.betting.balance));
}

void update_chart(const LiveSession& session, pyapi::handle xs, pyapi::handle ys,
                  pyapi::handle stake) {
    pyapi::call_method(session.live_graph, "update_graph", pyapi::text("Morandel"), xs, ys,
                       stake);
    pyapi::call_method(session.live_graph, "keep_alive");
}

namespace {

// round2(bet_amount / 6), compared with the table's corner-bet limit.
pyapi::object table_limit_share(const LiveSession& session) {
    return to_python(corner_share(session.betting.bet_amount));
}

bool chip_beyond_position_limit(const LiveSession& session) {
    return chip_over_limit(session.betting.bet_amount, session.position_limits).has_value();
}

}  // namespace

bool within_table_limits(const LiveSession& session) {
    return pyapi::compare(table_limit_share(session), session.max_corner, Py_LE) &&
           !chip_beyond_position_limit(session);
}

// Asked with its own comparison, not as the negation of within_table_limits: a NaN corner limit
// answers false to both, unless a chip exceeds its position limit.
bool beyond_table_limits(const LiveSession& session) {
    return pyapi::compare(table_limit_share(session), session.max_corner, Py_GT) ||
           chip_beyond_position_limit(session);
}

}  // namespace morandel
