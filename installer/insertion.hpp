// The line-anchored insertions: add_code_after_line,
// add_code_after_two_lines and add_code_after_three_lines. They report every
// outcome but success as one printed line and return None.
#pragma once

#include <pyapi/callable.hpp>

namespace installer {

pyapi::object add_code_after_line(pyapi::handle module, pyapi::handle file_path,
                                  pyapi::handle code_to_add, pyapi::handle target_line);
pyapi::object add_code_after_two_lines(pyapi::handle module, pyapi::handle file_path,
                                       pyapi::handle code_to_add, pyapi::handle target_line);
pyapi::object add_code_after_three_lines(pyapi::handle module, pyapi::handle file_path,
                                         pyapi::handle code_to_add, pyapi::handle target_line);

inline constexpr std::array insertion_parameters{"file_path", "code_to_add", "target_line"};

inline constexpr pyapi::callable add_code_after_line_callable{
    pyapi::parameters{"add_code_after_line", insertion_parameters},
    "Insert code_to_add into the text file after the first line that contains\n"
    "target_line. That line loses its line end, so the text continues it: to\n"
    "stand on lines of its own, the text begins and ends with a line feed.\n"
    "A missing anchor or any error is reported as one printed line.",
    &add_code_after_line};

inline constexpr pyapi::callable add_code_after_two_lines_callable{
    pyapi::parameters{"add_code_after_two_lines", insertion_parameters},
    "Insert code_to_add into the text file after the first line that contains\n"
    "target_line and the line after it (when there is one). A missing anchor\n"
    "or any error is reported as one printed line.",
    &add_code_after_two_lines};

inline constexpr pyapi::callable add_code_after_three_lines_callable{
    pyapi::parameters{"add_code_after_three_lines", insertion_parameters},
    "Insert code_to_add into the text file after the first line that contains\n"
    "target_line and the three lines after it (directly after the anchor line\n"
    "when fewer follow). A missing anchor or any error is reported as one\n"
    "printed line.",
    &add_code_after_three_lines};

// The position of the first of `lines` (a list) for which
// `target_line in line` holds, tested in order; -1 when there is none.
Py_ssize_t first_line_containing(pyapi::handle lines, pyapi::handle target_line);

}  // namespace installer
