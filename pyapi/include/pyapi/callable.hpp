// A module's callable, declared once: its name and parameters, the summary
// of its docstring and its plain body. The method table entry, the bound
// arguments and the `name($module, /, parameter, ..., *, keyword=None)`
// text signature that inspect.signature() reads are all made from that one
// declaration.
#pragma once

#include "arguments.hpp"
#include "module.hpp"

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

namespace pyapi {

// `Body` is `object body(handle module, handle argument...)`, one argument
// per parameter, in order.
template <std::size_t Count, class Body>
struct callable {
    parameters<Count> signature;
    const char* summary;
    Body* body;
};

template <std::size_t Count, class Body>
callable(parameters<Count>, const char*, Body*) -> callable<Count, Body>;

namespace detail {

// The docstring as the interpreter splits it: the text signature, the
// "--" line, a blank line, then the summary.
template <const auto& Callable>
constexpr auto docstring_text() {
    constexpr auto pieces = [] {
        std::array<std::string_view, 3 * Callable.signature.names.size() + 4> parts{};
        std::size_t at = 0;
        parts[at++] = Callable.signature.callable;
        parts[at++] = "($module, /";
        for (std::size_t index = 0; index < Callable.signature.names.size(); ++index) {
            parts[at++] = index == Callable.signature.positional() ? ", *, " : ", ";
            parts[at++] = Callable.signature.names[index];
            parts[at++] = index < Callable.signature.required() ? "" : "=None";
        }
        parts[at++] = ")\n--\n\n";
        parts[at++] = Callable.summary;
        return parts;
    }();
    constexpr std::size_t length = [&] {
        std::size_t total = 0;
        for (const std::string_view part : pieces) {
            total += part.size();
        }
        return total;
    }();
    std::array<char, length + 1> text{};
    std::size_t at = 0;
    for (const std::string_view part : pieces) {
        for (const char c : part) {
            text[at++] = c;
        }
    }
    return text;
}

template <const auto& Callable>
inline constexpr auto docstring = docstring_text<Callable>();

// The METH_FASTCALL | METH_KEYWORDS function: the call's arguments are
// bound first, so that an argument error comes before anything of the body.
template <const auto& Callable>
PyObject* fastcall(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                   PyObject* kwnames) noexcept {
    return guarded([&] {
        return std::apply(
            [&](auto*... bound) { return Callable.body(handle(module), handle(bound)...); },
            bind(Callable.signature, args, nargs, kwnames));
    });
}

}  // namespace detail

// The method table entry of a callable.
template <const auto& Callable>
PyMethodDef method() {
    return {
        Callable.signature.callable,
        reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&detail::fastcall<Callable>)),
        METH_FASTCALL | METH_KEYWORDS, detail::docstring<Callable>.data()};
}

// The entry that ends a method table.
inline constexpr PyMethodDef end_of_methods{nullptr, nullptr, 0, nullptr};

}  // namespace pyapi
