#include "shared_generator.hpp"

#include "generator_state.hpp"

#include <pyapi/imports.hpp>
#include <pyapi/threads.hpp>

#include <algorithm>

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

bool class_method_unchanged(const ModuleState& state, pyapi::handle name, pyapi::handle original) {
    return pyapi::attr(state.random_class, name).is(original);
}

// The instance that `randint` is bound to when it is the standard method.
pyapi::object instance_of_standard_randint(const ModuleState& state, pyapi::handle randint) {
    const pyapi::object function = pyapi::attr_if_present(randint, state.names.function);
    return function.is(state.randint_function)
               ? pyapi::attr_if_present(randint, state.names.bound_to)
               : pyapi::object{};
}

}  // namespace

pyapi::object SharedGenerator::original_instance(pyapi::handle module) {
    const ModuleState& state = state_of(module);
    if (!state.native_draws) {
        return {};
    }
    const LookupNames& names = state.names;
    const pyapi::object random = pyapi::attr(module, names.random);
    const pyapi::object randint = pyapi::attr_if_present(random, names.randint);
    if (!randint) {
        return {};
    }
    const pyapi::object instance = randint.is(state.shared_randint)
                                       ? state.shared_instance
                                       : instance_of_standard_randint(state, randint);
    const bool original =
        instance && pyapi::is_exactly(instance, state.random_class) &&
        class_method_unchanged(state, names.randrange, state.randrange_function) &&
        class_method_unchanged(state, names.randbelow, state.randbelow_function) &&
        class_method_unchanged(state, names.randbelow_bits, state.randbelow_bits_function) &&
        class_method_unchanged(state, names.getrandbits, state.getrandbits_function);
    return original ? instance : pyapi::object{};
}

void SharedGenerator::remember_randint(pyapi::handle module, ModuleState& state) {
    const pyapi::object randint =
        pyapi::attr_if_present(pyapi::attr(module, state.names.random), state.names.randint);
    if (pyapi::object instance = randint ? instance_of_standard_randint(state, randint)
                                         : pyapi::object{}) {
        state.shared_randint = randint;
        state.shared_instance = std::move(instance);
    }
}

SharedGenerator::SharedGenerator(const ModuleState& state, pyapi::object instance)
    : state_(&state),
      instance_(std::move(instance)),
      draws_(*this, [this](TwisterState& twister) { read_state(twister); }),
      pause_interval_(shortest_pause_interval) {}

void SharedGenerator::read_state(TwisterState& twister) const {
    if (state_->state_in_place) {
        read_in_place(instance_, twister);
    } else {
        twister = transferred_state(*state_, instance_);
    }
}

// In place, the words are written only when a block was made since they
// were read: a short call moves the position alone.
void SharedGenerator::write_state() const {
    if (!state_->state_in_place) {
        transfer_state(*state_, instance_, draws_.state());
        return;
    }
    if (draws_.words_changed()) {
        write_words_in_place(instance_, draws_.words());
    }
    write_position_in_place(instance_, draws_.position());
}

void SharedGenerator::write_back() {
    const pyapi::pending_error pending;
    try {
        write_state();
    } catch (const pyapi::error_already_set&) {
        if (!pending.held()) {
            throw;
        }
    }
}

void SharedGenerator::at_block_boundary(WheelDraws& draws) {
    const auto now = std::chrono::steady_clock::now();
    if (last_pause_ == std::chrono::steady_clock::time_point{}) {
        last_pause_ = now;
        return;
    }
    if (now - last_pause_ < pause_interval_) {
        return;
    }
    if (!interval_known_) {
        pause_interval_ = pause_interval();
        interval_known_ = true;
        if (now - last_pause_ < pause_interval_) {
            return;
        }
    }
    write_back();
    pyapi::let_other_threads_run();
    pyapi::handle_signals();
    draws.resume_from([this](TwisterState& twister) { read_state(twister); });
    last_pause_ = std::chrono::steady_clock::now();
}

}  // namespace morandel
