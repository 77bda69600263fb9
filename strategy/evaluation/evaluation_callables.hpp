// The offline evaluation: Morandel_Simulator, Morandel_Percentage and
// Morandel_Optimal_Base_Unit.
#pragma once

#include <Python.h>

namespace morandel {

PyObject* morandel_simulator(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                             PyObject* kwnames) noexcept;
PyObject* morandel_percentage(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                              PyObject* kwnames) noexcept;
PyObject* morandel_optimal_base_unit(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                                     PyObject* kwnames) noexcept;

extern const char morandel_simulator_doc[];
extern const char morandel_percentage_doc[];
extern const char morandel_optimal_base_unit_doc[];

}  // namespace morandel
