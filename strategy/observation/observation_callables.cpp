/*
 * Thin adapters between the module's Python-visible signatures and the observation helpers: they
 * hold no state and catch nothing, so an error raised while reading the form or watching the table
 * reaches the caller unchanged.
 */
#include "observation_callables.hpp"

#include "saved_settings.hpp"
#include "uncovered_run.hpp"

namespace morandel {

pyapi::object read_data_from_file(pyapi::handle module, pyapi::handle file_path) {
    return read_form_file(module, file_path);
}

pyapi::object process_data(pyapi::handle /*module*/, pyapi::handle data) {
    return wait_entry(data);
}

pyapi::object scan_n_numbers(pyapi::handle module, pyapi::handle casino, pyapi::handle table,
                             pyapi::handle currency, pyapi::handle balance,
                             pyapi::handle initial_balance, pyapi::handle version,
                             pyapi::handle scan_times, pyapi::handle just_start) {
    // The braces fill ScanArguments by position; its fields are all handles, so a swapped pair
    // would still compile.
    wait_for_uncovered_run(module, {casino, table, currency, balance, initial_balance, version,
                                    scan_times, just_start});
    return pyapi::none();
}

}  // namespace morandel
