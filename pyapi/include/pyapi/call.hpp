// Calls of Python callables, each failing with `error_already_set`.
#pragma once

#include "attributes.hpp"

#include <array>

namespace pyapi {

// `callable(*args)`, by position.
template <class... Args>
object call(handle callable, const Args&... args) {
    std::array<PyObject*, sizeof...(Args) + 1> stack{nullptr, handle(args).ptr()...};
    return checked(PyObject_Vectorcall(callable.ptr(), stack.data() + 1,
                                       sizeof...(Args) | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr));
}

// `target.name(*args)`: the attribute is looked up at the time of the call.
template <class... Args>
object call_method(handle target, const char* name, const Args&... args) {
    return call(attr(target, name), args...);
}

// `callable(*args, keyword=value)`.
template <class... Args>
object call_with_keyword(handle callable, const char* keyword, handle value, const Args&... args) {
    std::array<PyObject*, sizeof...(Args) + 2> stack{nullptr, handle(args).ptr()..., value.ptr()};
    object names = checked(Py_BuildValue("(s)", keyword));
    return checked(PyObject_Vectorcall(callable.ptr(), stack.data() + 1,
                                       sizeof...(Args) | PY_VECTORCALL_ARGUMENTS_OFFSET,
                                       names.ptr()));
}

}  // namespace pyapi
