// Plain values made and read, and the interpreter's truth, comparison and
// arithmetic on objects, each failing with `error_already_set`.
#pragma once

#include "object.hpp"

#include <cstddef>
#include <string_view>

namespace pyapi {

// An interned str, the key that attribute lookups find fastest.
inline object interned(const char* value) { return checked(PyUnicode_InternFromString(value)); }

inline object integer(long long value) { return checked(PyLong_FromLongLong(value)); }
inline object real(double value) { return checked(PyFloat_FromDouble(value)); }
inline object boolean(bool value) { return checked(PyBool_FromLong(value ? 1 : 0)); }
inline object text(std::string_view value) {
    return checked(
        PyUnicode_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size())));
}

// PyUnicode_FromFormat over objects: each argument is passed as its pointer
// (for %U, %S, %R) or as it is (numbers, C strings).
template <class... Args>
object text_format(const char* format, const Args&... args) {
    return checked(PyUnicode_FromFormat(format, detail::pass(args)...));
}

// UTF-8 view of a str object, valid while the object lives.
inline std::string_view utf8(handle value) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    if (data == nullptr) {
        throw error_already_set{};
    }
    return {data, static_cast<std::size_t>(size)};
}

// The value as a replacement field of an f-string shows it: format(value, ""),
// which a str subclass or an exception may define for itself.
inline object formatted(handle value) { return checked(PyObject_Format(value.ptr(), nullptr)); }

// The length of a str, its character at `index`, and `value[start:end]`.
inline Py_ssize_t text_length(handle value) { return check_size(PyUnicode_GetLength(value.ptr())); }
inline Py_UCS4 text_char(handle value, Py_ssize_t index) {
    const Py_UCS4 character = PyUnicode_ReadChar(value.ptr(), index);
    throw_if_error();
    return character;
}
inline object text_slice(handle value, Py_ssize_t start, Py_ssize_t end) {
    return checked(PyUnicode_Substring(value.ptr(), start, end));
}

// `value.count(token)` of a str, as the str type counts.
inline Py_ssize_t text_count(handle value, handle token) {
    return check_size(PyUnicode_Count(value.ptr(), token.ptr(), 0, PY_SSIZE_T_MAX));
}

// The whole number in an int (subclasses included), or in an int's
// __index__; an OverflowError beyond long long.
inline long long whole_value(handle value) {
    const long long whole = PyLong_AsLongLong(value.ptr());
    throw_if_error();
    return whole;
}

// The value of a plain int when it fits in a long, else nothing.
inline bool fits_long(handle value, long& result) {
    int overflow = 0;
    result = PyLong_AsLongAndOverflow(value.ptr(), &overflow);
    throw_if_error();
    return overflow == 0;
}

// float(value) of a float (subclasses included) or of its __float__.
inline double real_value(handle value) {
    const double real = PyFloat_AsDouble(value.ptr());
    throw_if_error();
    return real;
}

// The exact types and their subclasses, as the interpreter tells them.
inline bool is_int(handle value) { return PyLong_Check(value.ptr()) != 0; }
inline bool is_exact_int(handle value) { return PyLong_CheckExact(value.ptr()) != 0; }
inline bool is_bool(handle value) { return PyBool_Check(value.ptr()) != 0; }
inline bool is_float(handle value) { return PyFloat_Check(value.ptr()) != 0; }
inline bool is_exact_float(handle value) { return PyFloat_CheckExact(value.ptr()) != 0; }
inline bool is_exact_list(handle value) { return PyList_CheckExact(value.ptr()) != 0; }
inline bool is_exact_tuple(handle value) { return PyTuple_CheckExact(value.ptr()) != 0; }
inline bool is_str(handle value) { return PyUnicode_Check(value.ptr()) != 0; }
inline bool is_type(handle value) { return PyType_Check(value.ptr()) != 0; }
// `callable(value)`.
inline bool is_callable(handle value) { return PyCallable_Check(value.ptr()) != 0; }
// A sequence by the interpreter's protocol (indexable by position, not a dict).
inline bool is_sequence(handle value) { return PySequence_Check(value.ptr()) != 0; }

// `issubclass(derived, base)`.
inline bool is_subclass(handle derived, handle base) {
    return check_status(PyObject_IsSubclass(derived.ptr(), base.ptr())) != 0;
}

// The Py_ssize_t in an int; an OverflowError beyond its range.
inline Py_ssize_t size_value(handle value) {
    const Py_ssize_t size = PyLong_AsSsize_t(value.ptr());
    throw_if_error();
    return size;
}

// `type(value).__name__`.
inline object type_name(handle value) { return checked(PyType_GetName(Py_TYPE(value.ptr()))); }

// `type(value)`.
inline object type_of(handle value) {
    return object::borrow(reinterpret_cast<PyObject*>(Py_TYPE(value.ptr())));
}

// A method of a built-in or extension type (float.__round__, float.__le__),
// not a function written in Python.
inline bool is_built_in_method(handle attribute) {
    const PyTypeObject* kind = Py_TYPE(attribute.ptr());
    return kind == &PyMethodDescr_Type || kind == &PyWrapperDescr_Type;
}

// `type(value) is type`, exactly.
inline bool is_exactly(handle value, handle type) {
    return Py_IS_TYPE(value.ptr(), reinterpret_cast<PyTypeObject*>(type.ptr()));
}

// The interpreter's truth test, `bool(value)`.
inline bool truth(handle value) { return check_status(PyObject_IsTrue(value.ptr())) != 0; }

// `left OP right`, then its truth: no identity shortcut, as the operator.
inline bool compare(handle left, handle right, int op) {
    return truth(checked(PyObject_RichCompare(left.ptr(), right.ptr(), op)));
}

// `left == right`, then its truth.
inline bool equals(handle left, handle right) { return compare(left, right, Py_EQ); }

// `value in container`.
inline bool contains(handle container, handle value) {
    return check_status(PySequence_Contains(container.ptr(), value.ptr())) != 0;
}

// `left + right`, `left - right`, `left * right`.
inline object add(handle left, handle right) {
    return checked(PyNumber_Add(left.ptr(), right.ptr()));
}
inline object subtract(handle left, handle right) {
    return checked(PyNumber_Subtract(left.ptr(), right.ptr()));
}
inline object multiply(handle left, handle right) {
    return checked(PyNumber_Multiply(left.ptr(), right.ptr()));
}

}  // namespace pyapi
