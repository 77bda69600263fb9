// Names that the module's code uses as a Python module's code would: the
// module's own global of that name if it has one, else the built-in.
#pragma once

#include <pyapi/call.hpp>

namespace morandel {

// The global `name` as seen from module `Morandel`, at the time of the call.
inline pyapi::object module_global(pyapi::handle module, const char* name) {
    PyObject* namespace_dict = PyModule_GetDict(module.ptr());  // borrowed
    if (namespace_dict == nullptr) {
        throw pyapi::error_already_set{};
    }
    pyapi::object found = pyapi::object::borrow(PyDict_GetItemString(namespace_dict, name));
    if (found) {
        return found;
    }
    return pyapi::attr(pyapi::import("builtins"), name);
}

}  // namespace morandel
