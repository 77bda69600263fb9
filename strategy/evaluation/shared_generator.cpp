#include "shared_generator.hpp"

#include "generator_state.hpp"

#include <pyapi/call.hpp>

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
    const double seconds = PyFloat_AsDouble(interval.ptr());
    pyapi::throw_if_error();
    const auto after_switch = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds * 1.25));
    return std::max<std::chrono::steady_clock::duration>(shortest_pause_interval, after_switch);
}

bool class_method_unchanged(const ModuleState& state, pyapi::handle name, pyapi::handle original) {
    return pyapi::attr(state.random_class, name).is(original);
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
    const pyapi::object instance = pyapi::attr_if_present(random, names.instance);
    if (!randint || !instance) {
        return {};
    }
    const pyapi::object bound_to = pyapi::attr_if_present(randint, names.bound_to);
    const pyapi::object function = pyapi::attr_if_present(randint, names.function);
    const bool original =
        bound_to.is(instance) && function.is(state.randint_function) &&
        Py_IS_TYPE(instance.ptr(), reinterpret_cast<PyTypeObject*>(state.random_class.ptr())) &&
        class_method_unchanged(state, names.randrange, state.randrange_function) &&
        class_method_unchanged(state, names.randbelow, state.randbelow_function) &&
        class_method_unchanged(state, names.randbelow_bits, state.randbelow_bits_function) &&
        class_method_unchanged(state, names.getrandbits, state.getrandbits_function);
    return original ? instance : pyapi::object{};
}

SharedGenerator::SharedGenerator(const ModuleState& state, pyapi::object instance)
    : state_(&state),
      instance_(std::move(instance)),
      draws_(read_state(), *this),
      pause_interval_(shortest_pause_interval),
      last_pause_(std::chrono::steady_clock::now()) {}

TwisterState SharedGenerator::read_state() const {
    return state_->state_in_place ? state_in_place(instance_)
                                  : transferred_state(*state_, instance_);
}

void SharedGenerator::write_state(const TwisterState& twister) const {
    if (state_->state_in_place) {
        write_in_place(instance_, twister);
    } else {
        transfer_state(*state_, instance_, twister);
    }
}

void SharedGenerator::write_back() {
    PyObject* pending = PyErr_GetRaisedException();
    try {
        write_state(draws_.state());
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
    const auto now = std::chrono::steady_clock::now();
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
    PyEval_RestoreThread(PyEval_SaveThread());
    pyapi::check_status(PyErr_CheckSignals());
    draws.resume(read_state());
    last_pause_ = std::chrono::steady_clock::now();
}

}  // namespace morandel
