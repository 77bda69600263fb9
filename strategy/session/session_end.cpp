/*
 * Closes a live session by turning its final state into the records and the mail that the host
 * receives. The last point is added first, since the chart and the saved lists are read after it.
 * The outcome and the duration are worked out once each and handed as the same objects to the
 * stored row and to the mail, so the two agree.
 */
#include "session_end.hpp"

#include "../money_arguments.hpp"

#include <pyapi/imports.hpp>
#include <pyapi/containers.hpp>

namespace morandel {

namespace {

// The stop tests' mirror, with the table's limit as the host gives it.
Outcome outcome_of(const LiveSession& session) {
    // The limit test goes in as a callable, so that outcome_of settles when it is asked.
    return outcome_of(session_end_of(session.betting, session.initial_balance, session.goal,
                                     session.max_loss),
                      [&] { return beyond_table_limits(session); });
}

// format_time(int(time.time() - start)): whole seconds, the fraction cut off.
pyapi::object duration_text(const LiveSession& session) {
    const pyapi::object end = clock_time(session.module());
    const pyapi::object elapsed =
        pyapi::subtract(end, session.start);
    // int is looked up by name through the module; with the usual int, 125.9 seconds become 125.
    const pyapi::object seconds = pyapi::call(pyapi::module_global(session.module(), "int"), elapsed);
    return tessivar(session.module(), "format_time", seconds);
}

// date, casino, "Morandel", base unit, initial balance, goal, final balance,
// outcome, duration.
pyapi::object summary_row(const LiveSession& session, pyapi::handle result,
                          pyapi::handle total_time) {
    const pyapi::object formatted_date = formatted_today(session.module(), "%d/%m/%Y");
    // The base unit is the caller's own object, while the balances and the goal are the session's
    // Money values converted back.
    return pyapi::list_of(formatted_date, session.given.casino, pyapi::text("Morandel"),
                          session.given.base_unit, to_python(session.initial_balance),
                          to_python(session.goal), to_python(session.betting.balance), result,
                          total_time);
}

void send_report(const LiveSession& session, pyapi::handle result, pyapi::handle total_time) {
    const StrategyArguments& given = session.given;
    const pyapi::object sender = sender_address(session.module());
    // Only from_addr goes by keyword; the rest is positional, so the order counts. Here the final
    // balance stands before the goal, in the row after it.
    tessivar_with_keyword(session.module(), "send_email", "from_addr", sender, given.casino,
                          given.table, given.to_addr, result, given.currency, given.base_unit,
                          to_python(session.initial_balance), to_python(session.betting.balance),
                          to_python(session.goal), total_time, pyapi::text("Morandel"));
}

}  // namespace

void end_session(LiveSession& session) {
    record_point(session);
    if (session.live_stats()) {
        update_chart(session, session.spins, session.balances, pyapi::integer(0));
    }
    const pyapi::object result = pyapi::text(outcome_name(outcome_of(session)));
    const pyapi::object total_time = duration_text(session);
    const pyapi::object row = summary_row(session, result, total_time);
    // Equal positions in the two lists belong to the same point; the host gets the spins first,
    // the balances second.
    tessivar(session.module(), "save_balance", session.spins);
    tessivar(session.module(), "save_balance", session.balances);
    tessivar(session.module(), "save_data", row);
    send_report(session, result, total_time);
    // Last, so that the records and the mail are already handed over however long run() takes.
    if (session.live_stats()) {
        pyapi::call_method(session.live_graph, "run");
    }
}

}  // namespace morandel
