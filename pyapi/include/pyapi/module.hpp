// The boundary between the interpreter and C++: a callable's body runs
// inside `guarded`, which turns a C++ exception back into the interpreter's
// error indicator, so that no exception ever crosses into the interpreter.
#pragma once

#include "object.hpp"

#include <new>
#include <stdexcept>

namespace pyapi {

template <class Body>
PyObject* guarded(Body&& body) noexcept {
    try {
        return body().release();
    } catch (const error_already_set&) {
        if (PyErr_Occurred() == nullptr) {  // a failure that named no error
            PyErr_SetString(PyExc_SystemError, "C-API failure without an error set");
        }
        return nullptr;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    } catch (const std::overflow_error& error) {
        PyErr_SetString(PyExc_OverflowError, error.what());
        return nullptr;
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_SystemError, error.what());
        return nullptr;
    } catch (...) {
        PyErr_SetString(PyExc_SystemError, "unexpected C++ exception");
        return nullptr;
    }
}

// Adds the callables of a method table to a module's namespace.
inline void add_functions(handle module, PyMethodDef* table) {
    check_status(PyModule_AddFunctions(module.ptr(), table));
}

// For slots that report failure as -1 (a module's exec step).
template <class Body>
int guarded_status(Body&& body) noexcept {
    const object finished = object::steal(guarded([&] {
        body();
        return none();
    }));
    return finished ? 0 : -1;
}

}  // namespace pyapi
