#include "observation_callables.hpp"

#include "saved_settings.hpp"
#include "uncovered_run.hpp"

namespace morandel {

const char read_data_from_file_doc[] =
    "read_data_from_file($module, /, file_path)\n--\n\n"
    "Return the JSON document of the saved form data file, or None when the\n"
    "file is empty.";

const char process_data_doc[] =
    "process_data($module, /, data)\n--\n\n"
    "Return the form's \"wait\" value as it stands, or None when it has none.";

const char scan_n_numbers_doc[] =
    "scan_n_numbers($module, /, casino, table, currency, balance, initial_balance, version, "
    "scan_times, just_start)\n--\n\n"
    "Watch the table until it has shown scan_times winning numbers in a row\n"
    "that the Morandel bet does not cover; return None in the betting window\n"
    "that follows. just_start is true before the session's first spin.";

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
    wait_for_uncovered_run(module, {casino, table, currency, balance, initial_balance, version,
                                    scan_times, just_start});
    return pyapi::none();
}

}  // namespace morandel
