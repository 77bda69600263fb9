// The checks, made once when the module is loaded, that decide how the
// evaluation may reach the interpreter's shared generator. Whatever does not
// match leaves the slower, always correct way in place: the state through
// getstate() and setstate(), the draws through random.randint.
#pragma once

#include "../module_state.hpp"

namespace morandel {

// Sets `state.native_draws` when, on seeded generators of the module's own,
// the native draws equal randint(0, 36) and leave the same state, and
// `state.state_in_place` when, besides, the generator type has the size of
// the layout that in-place access expects and the state read and written in
// place agrees with getstate(), setstate() and the draws that follow. An
// error on the way only leaves both off: the load itself goes on.
//
// In the test build (build/fault_hooks, compiled with MORANDEL_FAULT_HOOKS)
// the environment variable MORANDEL_GENERATOR_FAULT set to `layout`, `read`,
// `write` or `draws` spoils what that check compares, so that it must fail;
// the module that ships reads no such setting. Once the native draws are
// trusted, random.randint as the module finds it now is remembered
// (SharedGenerator::remember_randint).
void check_the_standard_generator(pyapi::handle module, ModuleState& state);

}  // namespace morandel
