/*
 * Moves the words and the position of a Mersenne Twister between a generator object and a
 * TwisterState, either through the type's own getstate and setstate or by copying bytes at the
 * offsets of TwisterObject. The byte copies check neither the type nor the values, so they depend
 * on the layout having been confirmed at load. Both ways need the interpreter's lock.
 */
#include "generator_state.hpp"

#include <pyapi/call.hpp>
#include <pyapi/word_tuples.hpp>

#include <cstddef>
#include <cstring>
#include <optional>

namespace morandel {

TwisterState transferred_state(const ModuleState& state, pyapi::handle generator) {
    const pyapi::object saved = pyapi::call(state.twister_getstate, generator);
    const std::optional<pyapi::words_and_count<TwisterState::word_count>> parts =
        pyapi::words_and_count_of<TwisterState::word_count>(saved);
    // The dereferences below rely on this raise not returning.
    if (!parts) {
        pyapi::raise(PyExc_SystemError, "unexpected state of the shared random generator");
    }
    TwisterState twister;
    twister.words = parts->words;
    // The position may equal 624, as after seeding: the block is used up and the next draw makes a
    // new one.
    twister.position = static_cast<int>(parts->count);
    return twister;
}

void transfer_state(const ModuleState& state, pyapi::handle generator,
                    const TwisterState& twister) {
    pyapi::call(state.twister_setstate, generator,
                pyapi::words_and_count_tuple(twister.words, twister.position));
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
    // sizeof on a reference to an array gives the array's size, here 624 * 4 = 2496 bytes.
    std::memcpy(object_bytes(generator) + offsetof(TwisterObject, words), words.data(),
                sizeof words);
}

void write_position_in_place(pyapi::handle generator, int position) {
    std::memcpy(object_bytes(generator) + offsetof(TwisterObject, position), &position,
                sizeof position);
}

// Between the two calls the object holds new words with the old position; no Python code runs
// there to see it.
void write_in_place(pyapi::handle generator, const TwisterState& twister) {
    write_words_in_place(generator, twister.words);
    write_position_in_place(generator, twister.position);
}

}  // namespace morandel
