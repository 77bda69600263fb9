// Owning and non-owning references to Python objects.
//
// `handle` never touches the reference count; `object` owns exactly one
// reference and gives it back when it goes out of scope. Every boundary says
// which one it is: `object::steal` takes over a new reference that a C-API
// call returned, `object::borrow` adds one to a borrowed reference.
#pragma once

#include <Python.h>

#include <utility>

namespace pyapi {

// Thrown when a C-API call failed: the interpreter's error indicator is set
// and stays set until the exception reaches the boundary of the callable.
struct error_already_set {};

class handle {
public:
    constexpr handle() = default;
    constexpr handle(PyObject* ptr) : ptr_(ptr) {}  // NOLINT: implicit by design

    PyObject* ptr() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool is(handle other) const { return ptr_ == other.ptr_; }

protected:
    PyObject* ptr_ = nullptr;
};

// The by-value assignment is both the copy and the move assignment.
class object : public handle {  // NOLINT(cppcoreguidelines-special-member-functions)
public:
    object() = default;
    object(const object& other) : handle(other.ptr_) { Py_XINCREF(ptr_); }
    object(object&& other) noexcept : handle(std::exchange(other.ptr_, nullptr)) {}
    object& operator=(object other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }
    ~object() { Py_XDECREF(ptr_); }

    static object steal(PyObject* ptr) {
        object result;
        result.ptr_ = ptr;
        return result;
    }
    static object borrow(PyObject* ptr) {
        Py_XINCREF(ptr);
        return steal(ptr);
    }
    // Hands the reference to the caller (a C-API slot that returns a new one).
    PyObject* release() { return std::exchange(ptr_, nullptr); }
};

// A new reference from a C-API call, or the call's failure as an exception.
inline object checked(PyObject* new_reference) {
    if (new_reference == nullptr) {
        throw error_already_set{};
    }
    return object::steal(new_reference);
}

// A C-API status (negative on failure), or the failure as an exception.
inline int check_status(int status) {
    if (status < 0) {
        throw error_already_set{};
    }
    return status;
}

// A C-API size (negative on failure), or the failure as an exception.
inline Py_ssize_t check_size(Py_ssize_t size) {
    if (size < 0) {
        throw error_already_set{};
    }
    return size;
}

// Raises `type` with `message` as the interpreter would.
[[noreturn]] inline void raise(PyObject* type, const char* message) {
    PyErr_SetString(type, message);
    throw error_already_set{};
}

namespace detail {

// An argument of the interpreter's printf-style formats: objects by pointer.
inline PyObject* pass(handle value) { return value.ptr(); }
inline PyObject* pass(const object& value) { return value.ptr(); }
template <class Plain>
Plain pass(Plain value) {
    return value;
}

}  // namespace detail

// PyErr_Format over objects: raises `type` with the formatted message.
template <class... Args>
[[noreturn]] void raise_format(PyObject* type, const char* format, const Args&... args) {
    PyErr_Format(type, format, detail::pass(args)...);
    throw error_already_set{};
}

// After a conversion that signals failure with a sentinel value.
inline void throw_if_error() {
    if (PyErr_Occurred() != nullptr) {
        throw error_already_set{};
    }
}

// Takes the pending error out of the interpreter's indicator, to look at it
// or to make other calls before it is raised again.
inline object take_error() { return object::steal(PyErr_GetRaisedException()); }

// Raises a taken error again.
[[noreturn]] inline void raise_again(object error) {
    PyErr_SetRaisedException(error.release());
    throw error_already_set{};
}

// `isinstance(error, type)` of a taken error, as `except type` decides.
inline bool error_matches(handle error, handle type) {
    return PyErr_GivenExceptionMatches(error.ptr(), type.ptr()) != 0;
}

// After a failed lookup: an error of `type` means "absent" and is cleared;
// any other error goes on.
inline void clear_error_of_type(PyObject* type) {
    if (PyErr_ExceptionMatches(type) == 0) {
        throw error_already_set{};
    }
    PyErr_Clear();
}

// Keeps an error already under way aside while cleanup calls the
// interpreter, and sets it again when the guard ends: it is the error to
// report, whatever the cleanup raised meanwhile. held() says whether there
// was one.
class pending_error {
public:
    pending_error() : error_(take_error()) {}
    pending_error(const pending_error&) = delete;
    pending_error& operator=(const pending_error&) = delete;
    ~pending_error() {
        if (error_) {
            PyErr_SetRaisedException(error_.release());
        }
    }
    bool held() const { return static_cast<bool>(error_); }

private:
    object error_;
};

inline object none() { return object::borrow(Py_None); }

}  // namespace pyapi
