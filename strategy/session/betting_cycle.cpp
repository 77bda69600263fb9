#include "betting_cycle.hpp"

#include "../host_contract.hpp"
#include "../money_arguments.hpp"
#include "../winning_number.hpp"
#include "bet_placement.hpp"

#include <pyapi/values.hpp>

namespace morandel {

namespace {

// The stop tests, in order: the stake fits above the loss floor, the goal
// is not reached, the stake is within the table limit.
bool may_bet(const LiveSession& session) {
    return bet_covered(session.betting, session.initial_balance, session.max_loss) &&
           below_goal(session.betting, session.initial_balance, session.goal) &&
           pyapi::compare(table_limit_share(session), session.max_corner, Py_LE);
}

void scan_for_uncovered_run(const LiveSession& session) {
    const StrategyArguments& given = session.given;
    pyapi::call(pyapi::attr(session.module(), "scan_n_numbers"), given.casino, given.table,
                given.currency, to_python(session.betting.balance),
                to_python(session.initial_balance), given.version, session.number,
                pyapi::integer(session.just_start ? 1 : 0));
}

// While the table accepts bets: the statistics point, the chart (but in the
// first pass, whose point the start has drawn), the wait for a run of
// uncovered numbers before a fresh progression, and the bet.
void bet_phase(LiveSession& session) {
    record_point(session);
    if (!session.just_start && session.live_stats()) {
        update_chart(session, session.spins, session.balances,
                     to_python(round2(session.betting.bet_amount)));
    }
    if (pyapi::compare(session.number, pyapi::integer(0), Py_GT) && session.scan_due) {
        scan_for_uncovered_run(session);
        session.scan_due = false;
    }
    place_bet(session);
}

void settle(LiveSession& session, pyapi::handle result) {
    const Hit hit = hit_of_drawn_number(result, *session.module_state);
    switch (settle_spin(session.betting, hit, session.base_unit)) {
        case SpinOutcome::back_at_high:
            session.repeat_last_bet = false;
            session.scan_due = true;
            break;
        case SpinOutcome::still_below_high:
            session.repeat_last_bet = true;
            break;
        case SpinOutcome::losing_number:
            session.repeat_last_bet = false;
            break;
    }
}

// One spin. The stake is paid whether or not chips were placed; a spin is
// settled only once betting has closed and opened again.
void play_pass(LiveSession& session) {
    if (pyapi::truth(session.host.call("can_I_bet"))) {
        bet_phase(session);
    }
    pay_stake(session.betting);
    pause(session.module(), spin_pause);
    session.just_start = false;
    if (!pyapi::truth(session.host.call("bet_time_closed"))) {
        return;
    }
    if (!pyapi::truth(session.host.call("can_I_bet"))) {
        return;
    }
    session.spin += 1;
    settle(session, winning_number(session.host, 1));
}

}  // namespace

void play_betting_cycle(LiveSession& session) {
    while (may_bet(session)) {
        play_pass(session);
    }
}

}  // namespace morandel
