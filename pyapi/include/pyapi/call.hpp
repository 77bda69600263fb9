// Calls, attribute lookups, conversions and the interpreter's truth and
// equality tests, each failing with `error_already_set`.
#pragma once

#include "object.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace pyapi {

// `target.name`; by a name object, an interned one hits the interpreter's
// attribute caches.
inline object attr(handle target, handle name) {
    return checked(PyObject_GetAttr(target.ptr(), name.ptr()));
}

inline object attr(handle target, const char* name) {
    return checked(PyObject_GetAttrString(target.ptr(), name));
}

// `target.name` when it exists, else an empty object (also for an empty
// target). As hasattr() decides: only an AttributeError means absent.
inline object attr_if_present(handle target, handle name) {
    if (!target) {
        return {};
    }
    PyObject* value = PyObject_GetAttr(target.ptr(), name.ptr());
    if (value == nullptr) {
        if (PyErr_ExceptionMatches(PyExc_AttributeError) == 0) {
            throw error_already_set{};
        }
        PyErr_Clear();
    }
    return object::steal(value);
}

inline object attr_if_present(handle target, const char* name) {
    if (!target) {
        return {};
    }
    return attr_if_present(target, checked(PyUnicode_FromString(name)));
}

inline void set_attr(handle target, const char* name, handle value) {
    check_status(PyObject_SetAttrString(target.ptr(), name, value.ptr()));
}

// `callable(*args)`, by position.
template <class... Args>
object call(handle callable, const Args&... args) {
    std::array<PyObject*, sizeof...(Args) + 1> stack{nullptr, handle(args).ptr()...};
    return checked(PyObject_Vectorcall(callable.ptr(), stack.data() + 1,
                                       sizeof...(Args) | PY_VECTORCALL_ARGUMENTS_OFFSET,
                                       nullptr));
}

// `target.name(*args)`: the attribute is looked up at the time of the call.
template <class... Args>
object call_method(handle target, const char* name, const Args&... args) {
    return call(attr(target, name), args...);
}

// `callable(*args, keyword=value)`.
template <class... Args>
object call_with_keyword(handle callable, const char* keyword, handle value,
                         const Args&... args) {
    std::array<PyObject*, sizeof...(Args) + 2> stack{nullptr, handle(args).ptr()...,
                                                     value.ptr()};
    object names = checked(Py_BuildValue("(s)", keyword));
    return checked(PyObject_Vectorcall(callable.ptr(), stack.data() + 1,
                                       sizeof...(Args) | PY_VECTORCALL_ARGUMENTS_OFFSET,
                                       names.ptr()));
}

// `with resource: return body()` for a resource whose exit is its
// close(), such as a file: closed after the body whether it failed or not;
// an error of close() itself takes the body's error as its context.
template <class Body>
object closing_after(handle resource, Body&& body) {
    object result;
    try {
        result = body();
    } catch (const error_already_set&) {
        object body_error = take_error();
        const object closed =
            object::steal(PyObject_CallMethod(resource.ptr(), "close", nullptr));
        if (closed) {
            raise_again(std::move(body_error));
        }
        object close_error = take_error();
        PyException_SetContext(close_error.ptr(), body_error.release());
        raise_again(std::move(close_error));
    }
    call_method(resource, "close");
    return result;
}

// An interned str, the key that attribute lookups find fastest.
inline object interned(const char* value) { return checked(PyUnicode_InternFromString(value)); }

inline object integer(long long value) { return checked(PyLong_FromLongLong(value)); }
inline object real(double value) { return checked(PyFloat_FromDouble(value)); }
inline object text(std::string_view value) {
    return checked(PyUnicode_FromStringAndSize(value.data(),
                                               static_cast<Py_ssize_t>(value.size())));
}

// The interpreter's truth test, `bool(value)`.
inline bool truth(handle value) { return check_status(PyObject_IsTrue(value.ptr())) != 0; }

// `left == right`, then its truth: no identity shortcut, as the operator.
inline bool equals(handle left, handle right) {
    return truth(checked(PyObject_RichCompare(left.ptr(), right.ptr(), Py_EQ)));
}

// `left OP right`, then its truth.
inline bool compare(handle left, handle right, int op) {
    return truth(checked(PyObject_RichCompare(left.ptr(), right.ptr(), op)));
}

// `value in container`.
inline bool contains(handle container, handle value) {
    return check_status(PySequence_Contains(container.ptr(), value.ptr())) != 0;
}

inline object item(handle container, Py_ssize_t index) {
    object key = integer(index);
    return checked(PyObject_GetItem(container.ptr(), key.ptr()));
}

// `list[index]` of a list, for an index known to be in range.
inline object list_item(handle list, Py_ssize_t index) {
    PyObject* element = PyList_GetItem(list.ptr(), index);  // borrowed
    if (element == nullptr) {
        throw error_already_set{};
    }
    return object::borrow(element);
}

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

// import(name), or nothing when it cannot be imported (an ImportError).
inline object optional_import(const char* name) {
    PyObject* found = PyImport_ImportModule(name);
    if (found == nullptr) {
        if (!PyErr_ExceptionMatches(PyExc_ImportError)) {
            throw error_already_set{};
        }
        PyErr_Clear();
    }
    return object::steal(found);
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
    const object message = checked(
        path && PyUnicode_Check(path.ptr())
            ? PyUnicode_FromFormat("cannot import name %R from %R (%S)", wanted.ptr(),
                                   package.ptr(), path.ptr())
            : PyUnicode_FromFormat("cannot import name %R from %R (unknown location)",
                                   wanted.ptr(), package.ptr()));
    PyErr_SetImportError(message.ptr(), package.ptr(), path.ptr());
    throw error_already_set{};
}

// UTF-8 view of a str object, valid while the object lives.
inline std::string_view utf8(handle value) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    if (data == nullptr) {
        throw error_already_set{};
    }
    return {data, static_cast<size_t>(size)};
}

}  // namespace pyapi
