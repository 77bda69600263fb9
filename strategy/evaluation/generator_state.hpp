// The state of a generator of the interpreter's `_random.Random` type: by
// the type's own getstate() and setstate(), or straight in the object's
// memory.
#pragma once

#include "../module_state.hpp"
#include <morandel/simulation/mersenne_twister.hpp>

#include <cstdint>

namespace morandel {

// `_random.Random.getstate(generator)`: 624 words and the position.
TwisterState transferred_state(const ModuleState& state, pyapi::handle generator);

// `_random.Random.setstate(generator, twister)`.
void transfer_state(const ModuleState& state, pyapi::handle generator,
                    const TwisterState& twister);

// The generator object as the interpreter's `_random` module lays it out:
// the object header, the position of the next word, the 624 words. That
// layout is not part of the stable ABI this module is built for, so the
// in-place access below is used only after the load has found, on
// generators of its own, that it agrees with getstate() and setstate() and
// that the type's size is this one (generator_checks).
struct TwisterObject {
    PyObject header;
    int position;
    std::uint32_t words[TwisterState::word_count];
};

void read_in_place(pyapi::handle generator, TwisterState& twister);
void write_in_place(pyapi::handle generator, const TwisterState& twister);
// Parts of the state: the words alone, the position alone.
void write_words_in_place(pyapi::handle generator,
                          const std::array<std::uint32_t, TwisterState::word_count>& words);
void write_position_in_place(pyapi::handle generator, int position);

}  // namespace morandel
