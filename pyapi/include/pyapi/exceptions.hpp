// The interpreter's `try`/`except` and `with` over a file, for C++ code that
// calls back into the interpreter. A body returns an object (or throws);
// C++ exceptions in it become interpreter errors first, as at the boundary.
#pragma once

#include "call.hpp"
#include "module.hpp"

#include <utility>

namespace pyapi {

// While it lives, `exception` is the exception being handled, as inside an
// `except` block: an error raised meanwhile gets it as its __context__.
class handling_exception {
public:
    explicit handling_exception(handle exception)
        : outer_(object::steal(PyErr_GetHandledException())) {
        PyErr_SetHandledException(exception.ptr());
    }
    handling_exception(const handling_exception&) = delete;
    handling_exception& operator=(const handling_exception&) = delete;
    ~handling_exception() { PyErr_SetHandledException(outer_.ptr()); }

private:
    object outer_;
};

namespace detail {

// The body's result, or an empty object with the error indicator set.
template <class Body>
object attempt(Body&& body) {
    return object::steal(guarded(body));
}

}  // namespace detail

// `try: return body()` / `except BaseException: cleanup(); raise`.
template <class Body, class Cleanup>
object on_failure(Body&& body, Cleanup&& cleanup) {
    object result = detail::attempt(body);
    if (!result) {
        object failure = take_error();
        {
            const handling_exception scope(failure);
            cleanup();
        }
        raise_again(std::move(failure));
    }
    return result;
}

// `try: body()` / `except type as error: handler(error)`; errors of other
// types go on.
template <class Body, class Handler>
void catching(PyObject* type, Body&& body, Handler&& handler) {
    if (detail::attempt(body)) {
        return;
    }
    if (PyErr_ExceptionMatches(type) == 0) {
        throw error_already_set{};
    }
    const object error = take_error();
    const handling_exception scope(error);
    handler(error);
}

// `with file: return body()`: the file is closed on the way out, also
// when the body fails; an error of close() itself then takes the body's
// error as its context.
template <class Body>
object closing(handle file, Body&& body) {
    object result = on_failure(body, [&] { call_method(file, "close"); });
    call_method(file, "close");
    return result;
}

}  // namespace pyapi
