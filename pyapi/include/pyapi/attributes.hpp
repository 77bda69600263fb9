// Attribute lookups and assignments, each failing with `error_already_set`.
#pragma once

#include "object.hpp"

namespace pyapi {

inline object attr(handle target, const char* name) {
    return checked(PyObject_GetAttrString(target.ptr(), name));
}

// `target.name` when it exists, else an empty object (also for an empty
// target). As hasattr() decides: only an AttributeError means absent.
inline object attr_if_present(handle target, const char* name) {
    if (!target) {
        return {};
    }
    object value = object::steal(PyObject_GetAttrString(target.ptr(), name));
    if (!value) {
        clear_error_of_type(PyExc_AttributeError);
    }
    return value;
}

inline void set_attr(handle target, const char* name, handle value) {
    check_status(PyObject_SetAttrString(target.ptr(), name, value.ptr()));
}

}  // namespace pyapi
