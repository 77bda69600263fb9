#include "shared_generator.hpp"

#include <pyapi/imports.hpp>
#include <pyapi/threads.hpp>
#include <pyapi/word_tuples.hpp>

#include <algorithm>
#include <optional>

namespace morandel {

namespace {

constexpr auto shortest_pause_interval = std::chrono::milliseconds(2);

// A thread waiting for the interpreter lock asks for it only after waiting
// a whole switch interval, and each release of the lock restarts its wait:
// pausing more often than that would starve it. Pausing just after that
// interval lets the interpreter's own forced switching hand the lock over.
std::chrono::steady_clock::duration pause_interval() {
    const pyapi::object interval =
        pyapi::call(pyapi::attr(pyapi::import("sys"), "getswitchinterval"));
    const double seconds = pyapi::real_value(interval);
    const auto after_switch = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds * 1.25));
    return std::max<std::chrono::steady_clock::duration>(shortest_pause_interval, after_switch);
}

bool class_method_unchanged(const ModuleState& state, const char* name, pyapi::handle original) {
    return pyapi::attr(state.random_class, name).is(original);
}

}  // namespace

pyapi::object SharedGenerator::original_instance(pyapi::handle module) {
    const ModuleState& state = state_of(module);
    if (!state.knows_the_standard_generator()) {
        return {};
    }
    const pyapi::object random = pyapi::attr(module, "random");
    const pyapi::object randint = pyapi::attr_if_present(random, "randint");
    const pyapi::object instance = pyapi::attr_if_present(random, "_inst");
    if (!randint || !instance) {
        return {};
    }
    const pyapi::object bound_to = pyapi::attr_if_present(randint, "__self__");
    const pyapi::object function = pyapi::attr_if_present(randint, "__func__");
    const bool original = bound_to.is(instance) && function.is(state.randint_function) &&
                          pyapi::is_exactly(instance, state.random_class) &&
                          class_method_unchanged(state, "randrange", state.randrange_function) &&
                          class_method_unchanged(state, "_randbelow", state.randbelow_function) &&
                          class_method_unchanged(state, "_randbelow_with_getrandbits",
                                                 state.randbelow_bits_function) &&
                          class_method_unchanged(state, "getrandbits", state.getrandbits_function);
    return original ? instance : pyapi::object{};
}

SharedGenerator::SharedGenerator(const ModuleState& state, pyapi::object instance)
    : state_(&state),
      instance_(std::move(instance)),
      draws_(read_state(), *this),
      pause_interval_(pause_interval()),
      last_pause_(std::chrono::steady_clock::now()) {}

TwisterState SharedGenerator::read_state() const {
    const pyapi::object saved = pyapi::call(state_->twister_getstate, instance_);
    const std::optional<pyapi::words_and_count<TwisterState::word_count>> parts =
        pyapi::words_and_count_of<TwisterState::word_count>(saved);
    if (!parts) {
        pyapi::raise(PyExc_SystemError, "unexpected state of the shared random generator");
    }
    TwisterState twister;
    twister.words = parts->words;
    twister.position = static_cast<int>(parts->count);
    return twister;
}

void SharedGenerator::write_back() {
    const pyapi::pending_error pending;
    try {
        const TwisterState twister = draws_.state();
        pyapi::call(state_->twister_setstate, instance_,
                    pyapi::words_and_count_tuple(twister.words, twister.position));
    } catch (const pyapi::error_already_set&) {
        if (!pending.held()) {
            throw;
        }
    }
}

void SharedGenerator::at_block_boundary(WheelDraws& draws) {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_pause_ < pause_interval_) {
        return;
    }
    write_back();
    pyapi::let_other_threads_run();
    pyapi::handle_signals();
    draws.resume(read_state());
    last_pause_ = std::chrono::steady_clock::now();
}

}  // namespace morandel
