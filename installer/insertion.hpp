// The line-anchored insertions: add_code_after_line,
// add_code_after_two_lines and add_code_after_three_lines. They report every
// outcome but success as one printed line and return None.
#pragma once

#include <pyapi/object.hpp>

namespace installer {

PyObject* add_code_after_line(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                              PyObject* kwnames) noexcept;
PyObject* add_code_after_two_lines(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                                   PyObject* kwnames) noexcept;
PyObject* add_code_after_three_lines(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                                     PyObject* kwnames) noexcept;

extern const char add_code_after_line_doc[];
extern const char add_code_after_two_lines_doc[];
extern const char add_code_after_three_lines_doc[];

// The position of the first of `lines` (a list) for which
// `target_line in line` holds, tested in order; -1 when there is none.
Py_ssize_t first_line_containing(pyapi::handle lines, pyapi::handle target_line);

}  // namespace installer
