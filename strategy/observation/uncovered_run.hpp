// scan_n_numbers: holds a live session back until the table has shown
// `scan_times` winning numbers in a row that the bet does not cover.
#pragma once

#include <pyapi/object.hpp>

namespace morandel {

struct ScanArguments {
    pyapi::handle casino;
    pyapi::handle table;
    pyapi::handle currency;
    pyapi::handle balance;
    pyapi::handle initial_balance;
    pyapi::handle version;
    pyapi::handle scan_times;
    pyapi::handle just_start;
};

// Whether the wait reads a winning number only when the table's list of
// results has changed, and so reads only the latest one at the start: at
// the casino that table_waits.hpp names.
bool reads_only_changes(pyapi::handle casino);

// Returns in the betting window of the spin after which the run is long
// enough, before any chip is touched in it.
void wait_for_uncovered_run(pyapi::handle module, const ScanArguments& given);

}  // namespace morandel
