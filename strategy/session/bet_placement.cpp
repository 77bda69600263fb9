#include "bet_placement.hpp"

#include "../host_contract.hpp"
#include "../money_arguments.hpp"

#include <pyapi/values.hpp>

namespace morandel {

namespace {

// For each (chip, count) of the host's combination, in its order: select
// the chip, then click `count` times, pausing 0.01 s after each click.
template <class Click>
void lay_chips(const LiveSession& session, const std::vector<ChipCount>& combination,
               Click&& click) {
    const StrategyArguments& given = session.given;
    for (const auto& [chip, count] : combination) {
        session.host.call("click_at_base_unit", given.currency, chip,
                          to_python(session.betting.balance), to_python(session.initial_balance),
                          given.version);
        for (long long clicks = count; clicks > 0; --clicks) {
            click();
            pause(session.module(), chip_pause);
        }
    }
}

// The host's chips for `amount`, checked before any of them is laid.
std::vector<ChipCount> chips_for(const LiveSession& session, Money amount) {
    return chip_combination(session.host, session.given.currency, amount, session.given.version);
}

// Square, the five chevals in their order, then the six-line.
void lay_fresh_bet(const LiveSession& session) {
    const Money unit = unit_amount(session.betting.bet_amount);
    const TableHost& host = session.host;
    lay_chips(session, chips_for(session, unit),
              [&] { host.call("click_on_square", pyapi::integer(0)); });
    const std::vector<ChipCount> cheval_chips = chips_for(session, unit);
    for (const auto& pair : cheval_pairs) {
        const int split1 = pair.first;
        const int split2 = pair.second;
        lay_chips(session, cheval_chips, [&] {
            host.call("click_on_cheval", pyapi::integer(split1), pyapi::integer(split2));
        });
    }
    lay_chips(session, chips_for(session, six_line_amount(session.betting.bet_amount)),
              [&] { host.call("click_on_six", pyapi::integer(11)); });
}

void press_button(const LiveSession& session, const char* button) {
    session.host.call(button, to_python(session.initial_balance), session.given.version);
    pause(session.module(), button_pause);
}

}  // namespace

void place_bet(LiveSession& session) {
    if (session.betting.level == 1) {
        lay_fresh_bet(session);
        return;
    }
    // The previous spin's bet again: after a win below the high as it was,
    // after a losing number doubled.
    press_button(session, "click_at_repeat");
    if (session.repeat_last_bet) {
        session.repeat_last_bet = false;
        return;
    }
    press_button(session, "click_at_double");
}

}  // namespace morandel
