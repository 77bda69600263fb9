#include "generator_state.hpp"

#include <pyapi/call.hpp>

#include <cstddef>
#include <cstring>

namespace morandel {

TwisterState transferred_state(const ModuleState& state, pyapi::handle generator) {
    const pyapi::object saved = pyapi::call(state.twister_getstate, generator);
    if (!PyTuple_Check(saved.ptr()) || PyTuple_Size(saved.ptr()) != TwisterState::word_count + 1) {
        pyapi::raise(PyExc_SystemError, "unexpected state of the shared random generator");
    }
    TwisterState twister;
    for (int k = 0; k < TwisterState::word_count; ++k) {
        twister.words[k] = static_cast<std::uint32_t>(
            PyLong_AsUnsignedLong(PyTuple_GetItem(saved.ptr(), k)));  // borrowed
        pyapi::throw_if_error();
    }
    twister.position = static_cast<int>(
        PyLong_AsLong(PyTuple_GetItem(saved.ptr(), TwisterState::word_count)));
    pyapi::throw_if_error();
    return twister;
}

void transfer_state(const ModuleState& state, pyapi::handle generator,
                    const TwisterState& twister) {
    const pyapi::object saved = pyapi::checked(PyTuple_New(TwisterState::word_count + 1));
    for (int k = 0; k < TwisterState::word_count; ++k) {
        pyapi::object word = pyapi::checked(PyLong_FromUnsignedLong(twister.words[k]));
        pyapi::check_status(PyTuple_SetItem(saved.ptr(), k, word.release()));
    }
    pyapi::object position = pyapi::integer(twister.position);
    pyapi::check_status(
        PyTuple_SetItem(saved.ptr(), TwisterState::word_count, position.release()));
    pyapi::call(state.twister_setstate, generator, saved);
}

namespace {

// Byte copies: the object is reached as raw memory, never through a
// TwisterObject pointer.
char* object_bytes(pyapi::handle generator) { return reinterpret_cast<char*>(generator.ptr()); }

}  // namespace

void read_in_place(pyapi::handle generator, TwisterState& twister) {
    const char* bytes = object_bytes(generator);
    std::memcpy(&twister.position, bytes + offsetof(TwisterObject, position),
                sizeof twister.position);
    std::memcpy(twister.words.data(), bytes + offsetof(TwisterObject, words),
                sizeof twister.words);
}

void write_words_in_place(pyapi::handle generator,
                          const std::array<std::uint32_t, TwisterState::word_count>& words) {
    std::memcpy(object_bytes(generator) + offsetof(TwisterObject, words), words.data(),
                sizeof words);
}

void write_position_in_place(pyapi::handle generator, int position) {
    std::memcpy(object_bytes(generator) + offsetof(TwisterObject, position), &position,
                sizeof position);
}

void write_in_place(pyapi::handle generator, const TwisterState& twister) {
    write_words_in_place(generator, twister.words);
    write_position_in_place(generator, twister.position);
}

}  // namespace morandel
