#include "shared_generator.hpp"

#include <pyapi/call.hpp>

namespace morandel {

namespace {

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
                          Py_IS_TYPE(instance.ptr(), reinterpret_cast<PyTypeObject*>(
                                                         state.random_class.ptr())) &&
                          class_method_unchanged(state, "randrange", state.randrange_function) &&
                          class_method_unchanged(state, "_randbelow", state.randbelow_function) &&
                          class_method_unchanged(state, "_randbelow_with_getrandbits",
                                                 state.randbelow_bits_function) &&
                          class_method_unchanged(state, "getrandbits", state.getrandbits_function);
    return original ? instance : pyapi::object{};
}

SharedGenerator::SharedGenerator(const ModuleState& state, pyapi::object instance,
                                 PauseClock& pause_clock)
    : state_(&state),
      instance_(std::move(instance)),
      draws_(read_state(), *this),
      pause_clock_(&pause_clock) {}

TwisterState SharedGenerator::read_state() const {
    const pyapi::object saved = pyapi::call(state_->twister_getstate, instance_);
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

void SharedGenerator::write_back() {
    PyObject* pending = PyErr_GetRaisedException();
    try {
        const TwisterState twister = draws_.state();
        pyapi::object saved = pyapi::checked(PyTuple_New(TwisterState::word_count + 1));
        for (int k = 0; k < TwisterState::word_count; ++k) {
            pyapi::object word = pyapi::checked(PyLong_FromUnsignedLong(twister.words[k]));
            pyapi::check_status(PyTuple_SetItem(saved.ptr(), k, word.release()));
        }
        pyapi::object position = pyapi::integer(twister.position);
        pyapi::check_status(
            PyTuple_SetItem(saved.ptr(), TwisterState::word_count, position.release()));
        pyapi::call(state_->twister_setstate, instance_, saved);
    } catch (const pyapi::error_already_set&) {
        if (pending == nullptr) {
            throw;
        }
        PyErr_Clear();  // the error already under way is the one to report
    }
    if (pending != nullptr) {
        PyErr_SetRaisedException(pending);
    }
}

void SharedGenerator::at_block_boundary(WheelDraws& draws) {
    if (!pause_clock_->due()) {
        return;
    }
    write_back();
    PyEval_RestoreThread(PyEval_SaveThread());
    pyapi::check_status(PyErr_CheckSignals());
    draws.resume(read_state());
    pause_clock_->paused();
}

}  // namespace morandel
