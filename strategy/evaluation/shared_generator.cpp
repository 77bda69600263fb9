/*
 * Carries the state of a Python random generator into native draws and back. original_instance
 * decides whether native draws may stand in for randint; if so, the object built on that instance
 * reads its state, serves draws and writes the state back. Between reading and writing, the Python
 * instance lags behind the draws made here, so the state goes back before anything else may use
 * that instance.
 */
#include "shared_generator.hpp"

#include "generator_state.hpp"

#include <pyapi/imports.hpp>
#include <pyapi/threads.hpp>

namespace morandel {

namespace {

bool class_method_unchanged(const ModuleState& state, pyapi::handle name, pyapi::handle original) {
    return pyapi::attr(state.random_class, name).is(original);
}

// The instance that `randint` is bound to when it is the standard method.
pyapi::object instance_of_standard_randint(const ModuleState& state, pyapi::handle randint) {
    // A bound method carries both its function and its instance, so the function's identity proves
    // it standard before the instance is trusted to be the source of the draws.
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
    // The remembered method is matched by identity, without looking into it. The other branch
    // serves a method bound anew, as when `random` is bound to a random.Random object, which makes
    // a new bound method at each lookup.
    const pyapi::object instance = randint.is(state.shared_randint)
                                       ? state.shared_instance
                                       : instance_of_standard_randint(state, randint);
    // The exact class rules out overrides in a subclass; the four lookups then tell whether a
    // method that randint relies on was replaced on the class itself.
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

// The reader given to draws_ uses state_ and instance_, so both must stay declared before it. It
// also holds `this`, so the object has to stay where it was built.
SharedGenerator::SharedGenerator(const ModuleState& state, pyapi::object instance,
                                 PauseClock& pause_clock)
    : state_(&state),
      instance_(std::move(instance)),
      draws_(*this, [this](TwisterState& twister) { read_state(twister); }),
      pause_clock_(&pause_clock) {}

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
    // An error already on its way is set aside while the state is written. If the writing fails
    // too, the earlier error wins; with none held, the new one is thrown.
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
    if (!pause_clock_->due()) {
        return;
    }
    // The state must be back before other threads or signal handlers run, since they may draw from
    // the same instance. Reading it again before the next block keeps their draws from being
    // repeated here.
    write_back();
    pyapi::let_other_threads_run();
    pyapi::handle_signals();
    draws.resume_from([this](TwisterState& twister) { read_state(twister); });
    pause_clock_->paused();
}

}  // namespace morandel
