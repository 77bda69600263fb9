// Lists, subscripts, unpacking and whole-number counts as the interpreter's
// own statements do them, each failing with `error_already_set`.
#pragma once

#include "call.hpp"

#include <utility>

namespace pyapi {

inline object new_list() { return checked(PyList_New(0)); }

inline void append(handle list, handle value) {
    check_status(PyList_Append(list.ptr(), value.ptr()));
}

// `[values...]`.
template <class... Values>
object list_of(const Values&... values) {
    object list = new_list();
    (append(list, values), ...);
    return list;
}

// `for value in iterable: visit(value)`.
template <class Visit>
void for_each(handle iterable, Visit&& visit) {
    const object iterator = checked(PyObject_GetIter(iterable.ptr()));
    while (const object value = object::steal(PyIter_Next(iterator.ptr()))) {
        visit(value);
    }
    throw_if_error();
}

// `container[key]`.
inline object subscript(handle container, handle key) {
    return checked(PyObject_GetItem(container.ptr(), key.ptr()));
}

// `first, second = value`, with the interpreter's messages.
inline std::pair<object, object> unpack_pair(handle value) {
    PyObject* iterator = PyObject_GetIter(value.ptr());
    if (iterator == nullptr) {
        if (PyErr_ExceptionMatches(PyExc_TypeError) != 0) {
            PyErr_Clear();
            const object type_name = checked(PyType_GetName(Py_TYPE(value.ptr())));
            PyErr_Format(PyExc_TypeError, "cannot unpack non-iterable %U object",
                         type_name.ptr());
        }
        throw error_already_set{};
    }
    const object items = object::steal(iterator);
    object values[2];
    for (int got = 0; got < 2; ++got) {
        values[got] = object::steal(PyIter_Next(items.ptr()));
        if (!values[got]) {
            throw_if_error();
            PyErr_Format(PyExc_ValueError, "not enough values to unpack (expected 2, got %d)",
                         got);
            throw error_already_set{};
        }
    }
    if (object::steal(PyIter_Next(items.ptr()))) {
        raise(PyExc_ValueError, "too many values to unpack (expected 2)");
    }
    throw_if_error();
    return {std::move(values[0]), std::move(values[1])};
}

// The whole number that range() takes from `value`.
inline long long count_of(handle value) {
    const object whole = checked(PyNumber_Index(value.ptr()));
    const long long count = PyLong_AsLongLong(whole.ptr());
    throw_if_error();
    return count;
}

}  // namespace pyapi
