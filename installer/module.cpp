// Module `Add_strategy_Morandel`: the installer of the Morandel system into
// the host's strategy drop-down. Importing it edits the host's page; its
// five callables edit text files. The import run binds `os` and `sys`
// first, so the callables are added by the exec step rather than by the
// module definition.
#include "import_run.hpp"
#include "insertion.hpp"
#include "removal.hpp"

#include <pyapi/module.hpp>

namespace installer {

namespace {

PyMethodDef operations[] = {
    pyapi::method<add_code_after_line_callable>(),
    pyapi::method<add_code_after_two_lines_callable>(),
    pyapi::method<add_code_after_three_lines_callable>(),
    pyapi::method<delete_blocks_from_html_file_callable>(),
    pyapi::method<delete_blocks_from_js_file_callable>(),
    pyapi::end_of_methods,
};

int exec_module(PyObject* module) {
    return pyapi::guarded_status([&] { run_import(module, operations); });
}

PyModuleDef_Slot slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {Py_mod_multiple_interpreters, Py_MOD_PER_INTERPRETER_GIL_SUPPORTED},
    {0, nullptr},
};

PyModuleDef definition = {
    PyModuleDef_HEAD_INIT,
    "Add_strategy_Morandel",
    "Adds the Morandel system to the host's strategy drop-down: importing it\n"
    "inserts the Morandel option under the Varekine option of the host's\n"
    "index.html. Offers line-anchored insertion and block removal for text files.",
    0,
    nullptr,
    slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace installer

PyMODINIT_FUNC PyInit_Add_strategy_Morandel() { return PyModuleDef_Init(&installer::definition); }
