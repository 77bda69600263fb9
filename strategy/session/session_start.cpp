/*
 * Turns the caller's arguments into the LiveSession that the passes work on. The checks come
 * first, then the values asked of the host; the session is made once they are all there, and after
 * that it waits for the table and opens its chart. The raw arguments stay in it as borrowed
 * handles, so the caller's objects must outlive the session.
 */
#include "session_start.hpp"

#include "../host_contract.hpp"
#include "../money_arguments.hpp"
#include "../observation/saved_settings.hpp"

#include <pyapi/containers.hpp>

namespace morandel {

namespace {

// While the host reports the table not ready: mute it once, and speak the
// message twice, 7 seconds apart, once.
void wait_until_table_ready(const TableHost& host) {
    // Both flags stand outside the loop, so the muting and the message happen on its first pass
    // alone, while is_light is asked again on each. A table that is ready at once gets neither.
    bool mute_called = false;
    bool message_told = false;
    while (pyapi::truth(host.call("is_light"))) {
        if (!mute_called) {
            host.call("mute");
            mute_called = true;
        }
        if (!message_told) {
            tessivar(host.module(), "speak_message");
            pause(host.module(), announcement_pause);
            tessivar(host.module(), "speak_message");
            message_told = true;
        }
    }
}

// The chart with one point: spin 0 at the starting balance, stake 0.
void open_chart(LiveSession& session) {
    const pyapi::object initial_balance = to_python(session.initial_balance);
    // The chart has to be in the session before update_chart, which is given no other chart to
    // draw on.
    session.live_graph = new_live_chart(session.module(), initial_balance);
    update_chart(session, pyapi::list_of(pyapi::integer(0)), pyapi::list_of(initial_balance),
                 pyapi::integer(0));
}

}  // namespace

LiveSession start_session(pyapi::handle module, const StrategyArguments& given) {
    // Refused before anything is done: with no positive stake the session
    // would never end.
    const Money base_unit = playable_base_unit(given.base_unit);
    require_bet_laid_exactly(base_unit, given.base_unit);
    require_host_operations(module, pyapi::truth(given.liveStats));
    pyapi::object number = pyapi::object::borrow(given.number.ptr());
    // The interpreter compares, so 0.0 and False ask the form as well.
    if (pyapi::equals(number, pyapi::integer(0))) {
        number = wait_count_from_form(module);
    }
    // Read after the form and before the wait for the table, so the reported duration leaves out
    // the first and includes the second.
    pyapi::object start = clock_time(module);
    const Money initial_balance = rounded_amount(given.initial_balance);
    const Money max_loss = rounded_amount(given.max_loss);
    const Money goal = rounded_amount(given.goal);
    const TableHost host(module, given.casino, given.table);
    pyapi::object max_corner = corner_limit(host);
    // Members not named here keep their defaults: spin 1, a scan due, no table account yet.
    LiveSession session{
        .given = given,
        .host = host,
        .module_state = &state_of(module),
        .base_unit = base_unit,
        .number = std::move(number),
        .start = std::move(start),
        .initial_balance = initial_balance,
        .max_loss = max_loss,
        .goal = goal,
        .betting = opening_state(initial_balance, base_unit),
        .max_corner = std::move(max_corner),
        .spins = pyapi::new_list(),
        .balances = pyapi::new_list(),
    };
    wait_until_table_ready(host);
    if (session.live_stats()) {
        open_chart(session);
    }
    return session;
}

}  // namespace morandel
