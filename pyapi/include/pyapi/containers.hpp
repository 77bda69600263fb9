// Lists, subscripts, unpacking and whole-number counts as the interpreter's
// own statements do them, each failing with `error_already_set`.
#pragma once

#include "values.hpp"

#include <type_traits>
#include <utility>

namespace pyapi {

inline object new_list() { return checked(PyList_New(0)); }
inline object new_dict() { return checked(PyDict_New()); }

// `dict[key] = value` of a dict. The key is a str of its own, not an
// interned one (which the interpreter would keep until it exits).
inline void set_key(handle dict, const char* key, handle value) {
    const object name = checked(PyUnicode_FromString(key));
    check_status(PyDict_SetItem(dict.ptr(), name.ptr(), value.ptr()));
}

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

// `list(iterable)`.
inline object list_from(handle iterable) { return checked(PySequence_List(iterable.ptr())); }

// `(first, second)`.
inline object pair_of(handle first, handle second) {
    return checked(PyTuple_Pack(2, first.ptr(), second.ptr()));
}

// `(first, second, third)`.
inline object triple_of(handle first, handle second, handle third) {
    return checked(PyTuple_Pack(3, first.ptr(), second.ptr(), third.ptr()));
}

// `len(container)`.
inline Py_ssize_t size(handle container) { return check_size(PyObject_Size(container.ptr())); }

// `container[key]`.
inline object subscript(handle container, handle key) {
    return checked(PyObject_GetItem(container.ptr(), key.ptr()));
}

// `container[index]`.
inline object item(handle container, Py_ssize_t index) {
    return subscript(container, integer(index));
}

// `container[index]`, or an empty object when the container cannot be
// indexed (TypeError) or holds no such element (IndexError, KeyError); any
// other error goes on.
inline object item_if_present(handle container, Py_ssize_t index) {
    const object key = integer(index);
    object value = object::steal(PyObject_GetItem(container.ptr(), key.ptr()));
    if (!value) {
        if (PyErr_ExceptionMatches(PyExc_TypeError) == 0 &&
            PyErr_ExceptionMatches(PyExc_LookupError) == 0) {
            throw error_already_set{};
        }
        PyErr_Clear();
    }
    return value;
}

// `list[index] = value` of a list.
inline void set_item(handle list, Py_ssize_t index, handle value) {
    check_status(PyList_SetItem(list.ptr(), index, object::borrow(value.ptr()).release()));
}

// `list.insert(index, value)` of a list.
inline void insert(handle list, Py_ssize_t index, handle value) {
    check_status(PyList_Insert(list.ptr(), index, value.ptr()));
}

// `for value in iterable: visit(value)`; a visit that returns true stops
// the walk (as `break`), and then for_each returns true.
template <class Visit>
bool for_each(handle iterable, Visit&& visit) {
    const object iterator = checked(PyObject_GetIter(iterable.ptr()));
    while (const object value = object::steal(PyIter_Next(iterator.ptr()))) {
        if constexpr (std::is_same_v<decltype(visit(value)), bool>) {
            if (visit(value)) {
                return true;
            }
        } else {
            visit(value);
        }
    }
    throw_if_error();
    return false;
}

// `first, second = value`, with the interpreter's messages.
inline std::pair<object, object> unpack_pair(handle value) {
    const object items = object::steal(PyObject_GetIter(value.ptr()));
    if (!items) {
        clear_error_of_type(PyExc_TypeError);
        raise_format(PyExc_TypeError, "cannot unpack non-iterable %U object", type_name(value));
    }
    object values[2];
    for (int got = 0; got < 2; ++got) {
        values[got] = object::steal(PyIter_Next(items.ptr()));
        if (!values[got]) {
            throw_if_error();
            PyErr_Format(PyExc_ValueError, "not enough values to unpack (expected 2, got %d)", got);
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
    return whole_value(whole);
}

}  // namespace pyapi
