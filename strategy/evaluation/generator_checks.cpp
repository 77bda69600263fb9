#include "generator_checks.hpp"

#include "generator_state.hpp"
#include "shared_generator.hpp"
#include <morandel/simulation/wheel_draws.hpp>

#include <pyapi/attributes.hpp>
#include <pyapi/call.hpp>
#include <pyapi/imports.hpp>
#include <pyapi/values.hpp>

#include <array>
#include <string_view>

namespace morandel {

namespace {

enum class Fault { none, layout, read, write, draws };

#ifdef MORANDEL_FAULT_HOOKS
// The test build's hook: MORANDEL_GENERATOR_FAULT names the check to spoil.
Fault fault_to_force() {
    const pyapi::object environ = pyapi::attr(pyapi::import("os"), "environ");
    const pyapi::object name = pyapi::text("MORANDEL_GENERATOR_FAULT");
    const pyapi::object value = pyapi::call_method(environ, "get", name);
    if (!pyapi::is_str(value)) {
        return Fault::none;
    }
    const std::string_view fault = pyapi::utf8(value);
    for (const auto& [known, kind] : {std::pair{"layout", Fault::layout},
                                      std::pair{"read", Fault::read},
                                      std::pair{"write", Fault::write},
                                      std::pair{"draws", Fault::draws}}) {
        if (fault == known) {
            return kind;
        }
    }
    return Fault::none;
}
#else
// The module that ships spoils nothing: every comparison with a fault folds away.
constexpr Fault fault_to_force() { return Fault::none; }
#endif

// Scratch generators: a seed, and the words drawn after seeding, so that the
// next word is the first of a block still to be made, the second, one
// midway and the last.
struct Scratch {
    unsigned long seed;
    int words_drawn;
};
constexpr std::array<Scratch, 4> scratches{{{0, 0}, {1, 1}, {2026, 300}, {4294967295UL, 623}}};

// Enough draws from any of the scratch positions to cross into the next
// block (each takes 64/37 words on average).
constexpr int checked_draws = 400;
// Words drawn after a write: past the end of the block written.
constexpr int words_after_write = TwisterState::word_count + 76;

pyapi::object scratch_generator(const ModuleState& state, const Scratch& scratch) {
    pyapi::object generator = pyapi::call(state.random_class, pyapi::integer(
                                                                  static_cast<long long>(scratch.seed)));
    if (scratch.words_drawn > 0) {
        pyapi::call_method(generator, "getrandbits", pyapi::integer(32LL * scratch.words_drawn));
    }
    return generator;
}

bool drawn_number_is(pyapi::handle drawn, int number) {
    long value = 0;
    return pyapi::is_exact_int(drawn) && pyapi::fits_long(drawn, value) && value == number;
}

bool native_draws_agree(const ModuleState& state, Fault fault) {
    for (const Scratch& scratch : scratches) {
        const pyapi::object generator = scratch_generator(state, scratch);
        NoPause pacer;
        WheelDraws draws(transferred_state(state, generator), pacer);
        for (int draw = 0; draw < checked_draws; ++draw) {
            int number = draws.next_number();
            if (fault == Fault::draws && draw == checked_draws / 2) {
                number = (number + 1) % 37;
            }
            const pyapi::object drawn =
                pyapi::call_method(generator, "randint", state.zero, state.thirty_six);
            if (!drawn_number_is(drawn, number)) {
                return false;
            }
        }
        if (!(draws.state() == transferred_state(state, generator))) {
            return false;
        }
    }
    return true;
}

Py_ssize_t type_size(pyapi::handle type, const char* which) {
    return pyapi::size_value(pyapi::attr(type, which));
}

// Both the C type and the class of the shared instance have exactly the
// size of the expected layout and no items.
bool layout_expected(const ModuleState& state, Fault fault) {
    const pyapi::object twister_class = pyapi::attr_if_present(state.twister_getstate, "__objclass__");
    if (!twister_class || !pyapi::is_type(twister_class) || !pyapi::is_type(state.random_class) ||
        !pyapi::is_subclass(state.random_class, twister_class)) {
        return false;
    }
    const Py_ssize_t expected =
        static_cast<Py_ssize_t>(sizeof(TwisterObject)) + (fault == Fault::layout ? 8 : 0);
    for (const pyapi::handle type : {twister_class.ptr(), state.random_class.ptr()}) {
        if (type_size(type, "__basicsize__") != expected || type_size(type, "__itemsize__") != 0) {
            return false;
        }
    }
    return true;
}

bool reads_agree(const ModuleState& state, Fault fault) {
    for (const Scratch& scratch : scratches) {
        const pyapi::object generator = scratch_generator(state, scratch);
        TwisterState read;
        read_in_place(generator, read);
        if (fault == Fault::read) {
            read.words[scratch.words_drawn] ^= 1U;
        }
        if (!(read == transferred_state(state, generator))) {
            return false;
        }
    }
    return true;
}

// A state written in place into one generator, and given by setstate() to
// another: the same getstate() afterwards, and the same words drawn.
bool writes_agree(const ModuleState& state, Fault fault) {
    const Scratch blank{7, 0};
    const pyapi::object bits = pyapi::integer(32LL * words_after_write);
    for (const Scratch& scratch : scratches) {
        const TwisterState wanted = transferred_state(state, scratch_generator(state, scratch));
        TwisterState written = wanted;
        if (fault == Fault::write) {
            written.words[TwisterState::word_count - 1] ^= 1U << 7U;
        }
        const pyapi::object in_place = scratch_generator(state, blank);
        write_in_place(in_place, written);
        const pyapi::object set = scratch_generator(state, blank);
        transfer_state(state, set, wanted);
        if (!(transferred_state(state, in_place) == transferred_state(state, set)) ||
            !pyapi::equals(pyapi::call_method(in_place, "getrandbits", bits),
                           pyapi::call_method(set, "getrandbits", bits))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void check_the_standard_generator(pyapi::handle module, ModuleState& state) {
    state.native_draws = false;
    state.state_in_place = false;
    if (!state.knows_the_standard_generator()) {
        return;
    }
    try {
        const Fault fault = fault_to_force();
        state.native_draws = native_draws_agree(state, fault);
        state.state_in_place = state.native_draws && layout_expected(state, fault) &&
                               reads_agree(state, fault) && writes_agree(state, fault);
        if (state.native_draws) {
            SharedGenerator::remember_randint(module, state);
        }
    } catch (const pyapi::error_already_set&) {
        // The system's own load runs none of this: what fails here only
        // keeps the slower ways.
        static_cast<void>(pyapi::take_error());
        state.native_draws = false;
        state.state_in_place = false;
    }
}

}  // namespace morandel
