// A tuple of 32-bit words followed by a count, the shape of the state that
// the C generator behind random.Random saves and restores.
#pragma once

#include "object.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pyapi {

template <std::size_t WordCount>
struct words_and_count {
    std::array<std::uint32_t, WordCount> words;
    long count;
};

// The words and the count of `value`, or nothing when it is not a tuple of
// WordCount + 1 items; an item that is no int of its range fails.
template <std::size_t WordCount>
std::optional<words_and_count<WordCount>> words_and_count_of(handle value) {
    constexpr auto items = static_cast<Py_ssize_t>(WordCount + 1);
    if (!PyTuple_Check(value.ptr()) || PyTuple_Size(value.ptr()) != items) {
        return std::nullopt;
    }
    words_and_count<WordCount> parts{};
    for (std::size_t k = 0; k < WordCount; ++k) {
        PyObject* word = PyTuple_GetItem(value.ptr(), static_cast<Py_ssize_t>(k));  // borrowed
        parts.words[k] = static_cast<std::uint32_t>(PyLong_AsUnsignedLong(word));
        throw_if_error();
    }
    parts.count = PyLong_AsLong(PyTuple_GetItem(value.ptr(), items - 1));  // borrowed
    throw_if_error();
    return parts;
}

// `(*words, count)`.
template <std::size_t WordCount>
object words_and_count_tuple(const std::array<std::uint32_t, WordCount>& words, long count) {
    constexpr auto items = static_cast<Py_ssize_t>(WordCount + 1);
    object tuple = checked(PyTuple_New(items));
    for (std::size_t k = 0; k < WordCount; ++k) {
        object word = checked(PyLong_FromUnsignedLong(words[k]));
        check_status(PyTuple_SetItem(tuple.ptr(), static_cast<Py_ssize_t>(k), word.release()));
    }
    object last = checked(PyLong_FromLong(count));
    check_status(PyTuple_SetItem(tuple.ptr(), items - 1, last.release()));
    return tuple;
}

}  // namespace pyapi
