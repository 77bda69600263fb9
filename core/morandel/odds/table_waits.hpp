// The spins a live session waits through without betting: before each
// fresh progression it waits for `wait_count` uncovered numbers in a row
// (scan_n_numbers), and at its start it first reads the table's history.
#pragma once

#include <string_view>

namespace morandel {

// What the wait before the first bet reads of the results the table
// already shows: the latest `wait_count` of them, stopping at a covered one
// (whose run then counts from nothing); or, where only a changed list of
// results is read, the latest one only.
enum class HistoryRead { latest_run, latest_result };

// The casino whose wait reads a winning number only when the table's list
// of results has changed, and so the latest one only at the start.
inline constexpr std::string_view casino_reading_changes_only = "Stake_us";

// How the wait reads the history at the tables of `casino`.
inline HistoryRead history_read_at(std::string_view casino) {
    return casino == casino_reading_changes_only ? HistoryRead::latest_result
                                                 : HistoryRead::latest_run;
}

// Expected spins from a run of `run` uncovered numbers until it is
// `wait_count` long, each spin uncovered with chance 17/37.
double expected_run_spins(int wait_count, int run);

// Expected spins waited through in a session that begins `progressions`
// fresh progressions on average (0 when it never bets): the first wait
// after the history is read, every later one from a covered number (the
// win that brought the balance back to its high).
double expected_waiting_spins(double progressions, int wait_count, HistoryRead history);

}  // namespace morandel
