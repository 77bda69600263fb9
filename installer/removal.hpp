// The block removals: delete_blocks_from_html_file and
// delete_blocks_from_js_file. They catch nothing, print nothing and return
// None.
#pragma once

#include <Python.h>

namespace installer {

PyObject* delete_blocks_from_html_file(PyObject* module, PyObject* const* args,
                                       Py_ssize_t nargs, PyObject* kwnames) noexcept;
PyObject* delete_blocks_from_js_file(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                                     PyObject* kwnames) noexcept;

extern const char delete_blocks_from_html_file_doc[];
extern const char delete_blocks_from_js_file_doc[];

}  // namespace installer
