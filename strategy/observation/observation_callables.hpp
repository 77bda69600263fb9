// read_data_from_file, process_data and scan_n_numbers, as the module
// exposes them.
#pragma once

#include <pyapi/callable.hpp>

namespace morandel {

// Emptiness is judged by file size before opening, and a file holding JSON null gives None too. A
// session's start looks this function up on the module, so a replacement bound there is used.
pyapi::object read_data_from_file(pyapi::handle module, pyapi::handle file_path);
// Calls the get method of data itself; for a dict, a missing entry and a stored null both give
// None.
pyapi::object process_data(pyapi::handle module, pyapi::handle data);
pyapi::object scan_n_numbers(pyapi::handle module, pyapi::handle casino, pyapi::handle table,
                             pyapi::handle currency, pyapi::handle balance,
                             pyapi::handle initial_balance, pyapi::handle version,
                             pyapi::handle scan_times, pyapi::handle just_start);

inline constexpr pyapi::callable read_data_from_file_callable{
    pyapi::parameters{"read_data_from_file", std::array{"file_path"}},
    "Return the JSON document of the saved form data file, or None when the\n"
    "file is empty.",
    &read_data_from_file};

inline constexpr pyapi::callable process_data_callable{
    pyapi::parameters{"process_data", std::array{"data"}},
    "Return the form's \"wait\" value as it stands, or None when it has none.", &process_data};

// After the first pass, a covered number resets the count: with scan_times 3, two uncovered
// numbers and then a covered one leave three still to come. just_start matters in the first pass
// only.
inline constexpr pyapi::callable scan_n_numbers_callable{
    pyapi::parameters{"scan_n_numbers",
                      std::array{"casino", "table", "currency", "balance", "initial_balance",
                                 "version", "scan_times", "just_start"}},
    "Watch the table until it has shown scan_times winning numbers in a row\n"
    "that the Morandel bet does not cover; return None in the betting window\n"
    "that follows. just_start is true before the session's first spin.",
    &scan_n_numbers};

}  // namespace morandel
