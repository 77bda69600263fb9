// Argument binding for METH_FASTCALL | METH_KEYWORDS callables, with the
// messages that the interpreter gives for a plain `def` of the same
// parameters (positional or keyword; the last `defaulted` ones default to
// None, the others are required; of those, the last `keyword_only` ones
// follow the `*` and are given by keyword only).
#pragma once

#include "object.hpp"

#include <array>
#include <cstddef>
#include <string>

namespace pyapi {

template <std::size_t Count>
struct parameters {
    const char* callable = nullptr;
    std::array<const char*, Count> names{};
    std::size_t defaulted = 0;
    std::size_t keyword_only = 0;  // at most `defaulted`
    constexpr std::size_t required() const { return Count - defaulted; }
    constexpr std::size_t positional() const { return Count - keyword_only; }
};

template <std::size_t Count>
parameters(const char*, std::array<const char*, Count>) -> parameters<Count>;
template <std::size_t Count>
parameters(const char*, std::array<const char*, Count>, std::size_t) -> parameters<Count>;
template <std::size_t Count>
parameters(const char*, std::array<const char*, Count>, std::size_t, std::size_t)
    -> parameters<Count>;

namespace detail {

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'": the interpreter's listing.
inline std::string listing(const std::string* quoted, std::size_t count) {
    if (count == 1) {
        return quoted[0];
    }
    if (count == 2) {
        return quoted[0] + " and " + quoted[1];
    }
    std::string joined;
    for (std::size_t i = 0; i + 2 < count; ++i) {
        joined += (i == 0 ? "" : ", ") + quoted[i];
    }
    return joined + ", " + quoted[count - 2] + ", and " + quoted[count - 1];
}

template <std::size_t Count>
[[noreturn]] void raise_missing(const parameters<Count>& signature,
                                const std::array<PyObject*, Count>& bound) {
    std::array<std::string, Count> quoted;
    std::size_t missing = 0;
    for (std::size_t i = 0; i < signature.required(); ++i) {
        if (bound[i] == nullptr) {
            quoted[missing++] = std::string("'") + signature.names[i] + "'";
        }
    }
    PyErr_Format(PyExc_TypeError, "%s() missing %zu required positional argument%s: %s",
                 signature.callable, missing, missing == 1 ? "" : "s",
                 listing(quoted.data(), missing).c_str());
    throw error_already_set{};
}

// "f() takes 2 positional arguments but 3 were given", with "from 1 to 2"
// when some are defaulted and "3 positional arguments (and 1 keyword-only
// argument) were given" when keyword-only ones came too.
template <std::size_t Count>
[[noreturn]] void raise_too_many_positional(const parameters<Count>& signature, std::size_t given,
                                            const std::array<PyObject*, Count>& bound) {
    const std::size_t positional = signature.positional();
    std::size_t keywords_given = 0;
    for (std::size_t i = positional; i < Count; ++i) {
        keywords_given += bound[i] != nullptr ? 1 : 0;
    }
    const std::string takes =
        positional == signature.required()
            ? std::to_string(positional) + " positional argument" + (positional == 1 ? "" : "s")
            : "from " + std::to_string(signature.required()) + " to " + std::to_string(positional) +
                  " positional arguments";
    const std::string also =
        keywords_given == 0 ? std::string()
                            : std::string(" positional argument") + (given == 1 ? "" : "s") +
                                  " (and " + std::to_string(keywords_given) +
                                  " keyword-only argument" + (keywords_given == 1 ? "" : "s") + ")";
    PyErr_Format(PyExc_TypeError, "%s() takes %s but %zu%s %s given", signature.callable,
                 takes.c_str(), given, also.c_str(),
                 given == 1 && keywords_given == 0 ? "was" : "were");
    throw error_already_set{};
}

}  // namespace detail

// Binds the call's arguments to the parameters, in order. The pointers are
// borrowed from the caller's argument vector and live as long as the call.
template <std::size_t Count>
std::array<PyObject*, Count> bind(const parameters<Count>& signature, PyObject* const* args,
                                  Py_ssize_t nargsf, PyObject* kwnames) {
    const auto given = static_cast<std::size_t>(PyVectorcall_NARGS(nargsf));
    std::array<PyObject*, Count> bound{};
    for (std::size_t i = 0; i < given && i < signature.positional(); ++i) {
        bound[i] = args[i];
    }
    // Keywords first: the interpreter reports a bad keyword before a
    // surplus of positional arguments.
    const Py_ssize_t keyword_count = kwnames == nullptr ? 0 : PyTuple_Size(kwnames);
    if (keyword_count < 0) {
        throw error_already_set{};
    }
    for (Py_ssize_t k = 0; k < keyword_count; ++k) {
        PyObject* keyword = PyTuple_GetItem(kwnames, k);
        if (keyword == nullptr) {
            throw error_already_set{};
        }
        if (!PyUnicode_Check(keyword)) {
            PyErr_Format(PyExc_TypeError, "%s() keywords must be strings", signature.callable);
            throw error_already_set{};
        }
        std::size_t slot = Count;
        for (std::size_t i = 0; i < Count; ++i) {
            if (PyUnicode_CompareWithASCIIString(keyword, signature.names[i]) == 0) {
                slot = i;
                break;
            }
        }
        if (slot == Count) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'",
                         signature.callable, keyword);
            throw error_already_set{};
        }
        if (bound[slot] != nullptr) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%S'",
                         signature.callable, keyword);
            throw error_already_set{};
        }
        bound[slot] = args[given + static_cast<std::size_t>(k)];
    }
    if (given > signature.positional()) {
        detail::raise_too_many_positional(signature, given, bound);
    }
    for (std::size_t i = 0; i < Count; ++i) {
        if (bound[i] != nullptr) {
            continue;
        }
        if (i < signature.required()) {
            detail::raise_missing(signature, bound);
        }
        bound[i] = Py_None;
    }
    return bound;
}

}  // namespace pyapi
