// read_data_from_file, process_data and scan_n_numbers, as the module
// exposes them.
#pragma once

#include <pyapi/arguments.hpp>

namespace morandel {

inline constexpr pyapi::parameters read_data_from_file_parameters{"read_data_from_file",
                                                                  std::array{"file_path"}};
inline constexpr pyapi::parameters process_data_parameters{"process_data", std::array{"data"}};
inline constexpr pyapi::parameters scan_n_numbers_parameters{
    "scan_n_numbers", std::array{"casino", "table", "currency", "balance", "initial_balance",
                                 "version", "scan_times", "just_start"}};

pyapi::object read_data_from_file(pyapi::handle module, pyapi::handle file_path);
pyapi::object process_data(pyapi::handle module, pyapi::handle data);
pyapi::object scan_n_numbers(pyapi::handle module, pyapi::handle casino, pyapi::handle table,
                             pyapi::handle currency, pyapi::handle balance,
                             pyapi::handle initial_balance, pyapi::handle version,
                             pyapi::handle scan_times, pyapi::handle just_start);

extern const char read_data_from_file_doc[];
extern const char process_data_doc[];
extern const char scan_n_numbers_doc[];

}  // namespace morandel
