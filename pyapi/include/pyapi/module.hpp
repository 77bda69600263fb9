// The boundary between the interpreter and C++: a callable's body runs
// inside `guarded`, which turns a C++ exception back into the interpreter's
// error indicator, so that no exception ever crosses into the interpreter.
#pragma once

#include "arguments.hpp"
#include "object.hpp"

#include <new>
#include <stdexcept>
#include <tuple>

namespace pyapi {

template <class Body>
PyObject* guarded(Body&& body) noexcept {
    try {
        return body().release();
    } catch (const error_already_set&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    } catch (const std::overflow_error& error) {
        PyErr_SetString(PyExc_OverflowError, error.what());
        return nullptr;
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_SystemError, error.what());
        return nullptr;
    }
}

// A method table entry for a METH_FASTCALL | METH_KEYWORDS callable.
inline PyMethodDef fastcall_method(const char* name,
                                   PyObject* (*function)(PyObject*, PyObject* const*, Py_ssize_t,
                                                         PyObject*) noexcept,
                                   const char* doc) {
    return {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function)),
            METH_FASTCALL | METH_KEYWORDS, doc};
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

// A METH_FASTCALL | METH_KEYWORDS function over a plain body
// `object body(handle module, handle argument...)`: the call's arguments are
// bound to `Signature` first, so that an argument error comes before
// anything of the body.
template <const auto& Signature, auto Body>
PyObject* fastcall(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                   PyObject* kwnames) noexcept {
    return guarded([&] {
        return std::apply(
            [&](auto*... bound) { return Body(handle(module), handle(bound)...); },
            bind(Signature, args, nargs, kwnames));
    });
}

}  // namespace pyapi
