// What one session costs a player on average, from its figures: the
// expected loss, the amount wagered and the time at the table, waits
// included. The expected result of every choice is a loss: every position
// of the bet returns 36/37 of its chip.
#pragma once

#include <morandel/money.hpp>
#include <morandel/odds/session_figures.hpp>
#include <morandel/odds/table_waits.hpp>

#include <optional>

namespace morandel {

// How long the session takes at the table: the wait before each fresh
// progression, what the wait first reads of the table's history, and the
// seconds a spin takes.
struct TableTime {
    int wait_count = 2;
    HistoryRead history = HistoryRead::latest_run;
    double spin_seconds = 20;
};

// In money; nothing where a simulation does not tell it.
struct SessionCosts {
    double expected_final_balance = 0;
    double expected_loss = 0;  // the balance at the start less the expected final one
    std::optional<double> expected_wagered;
    std::optional<double> expected_progressions;
    std::optional<double> expected_waiting_spins;
    std::optional<double> expected_hours;  // every spin, waits included
    double final_balance_sd = 0;
};

// Of figures solved with ExactOddsLimits::session_figures, or simulated;
// `initial_balance` as the session rounds it.
SessionCosts session_costs(const SessionFigures& figures, Money initial_balance,
                           const TableTime& time);

}  // namespace morandel
