// Attribute lookups and assignments, each failing with `error_already_set`.
#pragma once

#include "object.hpp"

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
    object value = object::steal(PyObject_GetAttr(target.ptr(), name.ptr()));
    if (!value) {
        clear_error_of_type(PyExc_AttributeError);
    }
    return value;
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

}  // namespace pyapi
