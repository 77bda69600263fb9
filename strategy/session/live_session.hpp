// The values of one live session, from its start to its end, and the few
// steps that its start, its passes and its end share.
#pragma once

#include "../host_calls.hpp"
#include "../module_state.hpp"
#include <morandel/odds/position_limit.hpp>
#include <morandel/settlement.hpp>

#include <cstdint>
#include <optional>

namespace morandel {

// Morandel_Strategy's arguments, borrowed from the call.
struct StrategyArguments {
    pyapi::handle casino;
    pyapi::handle table;
    pyapi::handle currency;
    pyapi::handle base_unit;
    pyapi::handle initial_balance;
    pyapi::handle goal;
    pyapi::handle max_loss;
    pyapi::handle number;
    pyapi::handle to_addr;
    pyapi::handle version;
    pyapi::handle liveStats;
};

struct LiveSession {
    StrategyArguments given;
    TableHost host;
    const ModuleState* module_state;
    Money base_unit;
    pyapi::object number;  // the wait count handed to scan_n_numbers
    pyapi::object start;   // time.time() at the start
    Money initial_balance;
    Money max_loss;
    Money goal;
    BettingState betting;
    pyapi::object max_corner;  // the table's corner-bet limit, max_bets[3]
    // The split's and the six-line's limits, when the host reports them.
    PositionLimits position_limits{};
    // The table's account before the first bet, when the host tells it.
    std::optional<Money> table_start{};
    // A stake was paid since the table's account was last compared.
    bool paid_since_compared = false;
    // The next bet repeats the last one as it is (a win below the high).
    bool repeat_last_bet = false;
    // A fresh progression waits for a run of uncovered numbers first.
    bool scan_due = true;
    // No spin has been paid yet; the host gets it as 1 or 0.
    bool just_start = true;
    std::int64_t spin = 1;  // one more than the spins settled
    pyapi::object spins;     // list: spin - 1 at each statistics point
    pyapi::object balances;  // list: the balance at each statistics point
    pyapi::object live_graph{};  // made at the start when liveStats is true

    pyapi::handle module() const { return host.module(); }
    bool live_stats() const;
};

// Appends the statistics point (spin - 1, balance).
void record_point(LiveSession& session);

// The chart's update_graph("Morandel", xs, ys, stake), then its keep_alive().
void update_chart(const LiveSession& session, pyapi::handle xs, pyapi::handle ys,
                  pyapi::handle stake);

// The stop test of the table's limits: round2(bet_amount / 6) within the
// corner-bet limit, and every chip of the stake within its position's
// limit where the host reports one.
bool within_table_limits(const LiveSession& session);

// Its mirror in the outcome rule: the stake beyond either.
bool beyond_table_limits(const LiveSession& session);

}  // namespace morandel
