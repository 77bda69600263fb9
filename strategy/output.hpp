// The module's lines on standard output.
#pragma once

#include <pyapi/call.hpp>

namespace morandel {

// print(line), with `print` resolved as a module global would be: the
// module's own binding if it has one, else the built-in, which writes to
// the interpreter's sys.stdout as it stands at the time of the call.
inline void print_line(pyapi::handle module, const char* line) {
    PyObject* namespace_dict = PyModule_GetDict(module.ptr());  // borrowed
    if (namespace_dict == nullptr) {
        throw pyapi::error_already_set{};
    }
    pyapi::object print = pyapi::object::borrow(PyDict_GetItemString(namespace_dict, "print"));
    if (!print) {
        print = pyapi::attr(pyapi::import("builtins"), "print");
    }
    pyapi::call(print, pyapi::text(line));
}

}  // namespace morandel
