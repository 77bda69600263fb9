// Imports and the names a module's own code resolves, each failing with
// `error_already_set`.
#pragma once

#include "call.hpp"
#include "values.hpp"

namespace pyapi {

inline object import(const char* name) { return checked(PyImport_ImportModule(name)); }

// `name` as code of the module would resolve it, at the time of the call:
// the module's own binding if it has one, else the built-in of that name.
inline object module_global(handle module, const char* name) {
    PyObject* globals = PyModule_GetDict(module.ptr());  // borrowed
    if (globals == nullptr) {
        throw error_already_set{};
    }
    const object key = text(name);
    object value = object::borrow(PyDict_GetItemWithError(globals, key.ptr()));
    if (value) {
        return value;
    }
    throw_if_error();
    return attr(import("builtins"), name);
}

// `print(line)` in the module's own code: `print` is resolved as a module
// global at the time of the call, so the built-in writes to sys.stdout as
// it stands then.
inline void print_line(handle module, handle line) { call(module_global(module, "print"), line); }

// import(name), or nothing when it cannot be imported (an ImportError).
inline object optional_import(const char* name) {
    object found = object::steal(PyImport_ImportModule(name));
    if (!found) {
        clear_error_of_type(PyExc_ImportError);
    }
    return found;
}

// `from module_name import name`, with the interpreter's ImportError when
// the module lacks the name.
inline object import_from(const char* module_name, const char* name) {
    const object module = import(module_name);
    if (object found = attr_if_present(module, name)) {
        return found;
    }
    object package = attr_if_present(module, "__name__");
    if (!package || !PyUnicode_Check(package.ptr())) {
        package = text("<unknown module name>");
    }
    const object path = object::steal(PyModule_GetFilenameObject(module.ptr()));
    if (!path) {
        PyErr_Clear();  // no file: "unknown location"
    }
    const object wanted = text(name);
    const object message =
        checked(path && PyUnicode_Check(path.ptr())
                    ? PyUnicode_FromFormat("cannot import name %R from %R (%S)", wanted.ptr(),
                                           package.ptr(), path.ptr())
                    : PyUnicode_FromFormat("cannot import name %R from %R (unknown location)",
                                           wanted.ptr(), package.ptr()));
    PyErr_SetImportError(message.ptr(), package.ptr(), path.ptr());
    throw error_already_set{};
}

}  // namespace pyapi
