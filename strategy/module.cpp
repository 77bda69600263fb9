// Module `Morandel`: binds the host's modules and the interpreter's
// facilities, in the order the system imports them, then defines its
// callables. The imports come first in the namespace, so the callables are
// added by the exec step rather than by the module definition.
#include "evaluation/evaluation_callables.hpp"
#include "evaluation/decision_callable.hpp"
#include "evaluation/exact_callables.hpp"
#include "evaluation/generator_checks.hpp"
#include "evaluation/session_rules.hpp"
#include "module_state.hpp"
#include "observation/observation_callables.hpp"
#include "session/strategy_callable.hpp"

#include <morandel/bet_layout.hpp>

#include <pyapi/containers.hpp>
#include <pyapi/imports.hpp>
#include <pyapi/module.hpp>

#include <new>
#include <span>

namespace morandel {

namespace {

// Needs static storage, because the function objects made from it keep pointing at their entries
// for as long as they live. The closing entry marks the end for the interpreter.
PyMethodDef callables[] = {
    pyapi::method<read_data_from_file_callable>(),
    pyapi::method<process_data_callable>(),
    pyapi::method<scan_n_numbers_callable>(),
    pyapi::method<morandel_strategy_callable>(),
    pyapi::method<morandel_simulator_callable>(),
    pyapi::method<morandel_percentage_callable>(),
    pyapi::method<morandel_optimal_base_unit_callable>(),
    pyapi::method<morandel_exact_outcomes_callable>(),
    pyapi::method<morandel_exact_optimal_base_unit_callable>(),
    pyapi::method<morandel_session_rules_callable>(),
    pyapi::method<morandel_exact_decision_callable>(),
    pyapi::end_of_methods,
};

// The bet's numbers as a list, in their order.
pyapi::object list_of(std::span<const int> numbers) {
    pyapi::object list = pyapi::new_list();
    for (const int number : numbers) {
        pyapi::append(list, pyapi::integer(number));
    }
    return list;
}

void bind_imports(pyapi::handle module) {
    for (const char* name : {"Tessivar", "time", "random", "Live_Graph", "json", "os"}) {
        pyapi::set_attr(module, name, pyapi::import(name));
    }
    // Binds the class and not the module of the same name, which is why formatted_today can call
    // `now` on it directly.
    pyapi::set_attr(module, "datetime", pyapi::import_from("datetime", "datetime"));
}

// What tells that random.randint is still the standard one, as found where
// the standard modules keep it. A `random` (or its C part) that a host has
// replaced may lack them: then every draw goes through random.randint.
void remember_originals(pyapi::handle module, ModuleState& state) {
    // Reads a callable of this module, so the functions must have been added to it before this
    // runs.
    state.own_simulator = pyapi::attr(module, "Morandel_Simulator");
    const pyapi::object random = pyapi::attr(module, "random");
    state.random_class = pyapi::attr_if_present(random, "Random");
    state.randint_function = pyapi::attr_if_present(state.random_class, "randint");
    state.randrange_function = pyapi::attr_if_present(state.random_class, "randrange");
    state.randbelow_function = pyapi::attr_if_present(state.random_class, "_randbelow");
    state.randbelow_bits_function =
        pyapi::attr_if_present(state.random_class, "_randbelow_with_getrandbits");
    state.getrandbits_function = pyapi::attr_if_present(state.random_class, "getrandbits");
    // Taken from the C base class because random.Random overrides both methods in Python and wraps
    // the raw state in a tuple with a version and the pending gauss value.
    const pyapi::object twister_class =
        pyapi::attr_if_present(pyapi::optional_import("_random"), "Random");
    state.twister_getstate = pyapi::attr_if_present(twister_class, "getstate");
    state.twister_setstate = pyapi::attr_if_present(twister_class, "setstate");
    state.covered_numbers = list_of(covered_numbers);
    state.square_numbers = list_of(square_numbers);
    state.cheval_numbers = list_of(cheval_numbers);
    state.six_line_numbers = list_of(six_line_numbers);
    state.zero = pyapi::integer(0);
    state.thirty_six = pyapi::integer(36);
    // Filled by position, so the order here must match the order in which ModuleState declares the
    // names.
    state.names = {pyapi::interned("random"),      pyapi::interned("randint"),
                   pyapi::interned("__self__"),    pyapi::interned("__func__"),
                   pyapi::interned("randrange"),   pyapi::interned("_randbelow"),
                   pyapi::interned("_randbelow_with_getrandbits"),
                   pyapi::interned("getrandbits")};
}

// Gives null when there is no state, without raising, so that the collector's hooks below can test
// for it themselves.
ModuleState* raw_state(PyObject* module) {
    return static_cast<ModuleState*>(PyModule_GetState(module));
}

// The module's state memory, where callables and the exec step need it.
void* state_memory(PyObject* module) {
    void* memory = PyModule_GetState(module);
    if (memory == nullptr) {
        // If the interpreter has set an error of its own, that one is raised; the SystemError
        // covers a null that came without one.
        pyapi::throw_if_error();
        pyapi::raise(PyExc_SystemError, "module Morandel has no state");
    }
    return memory;
}

// The order of steps matters: the state is constructed before anything is stored in it, the
// imports and functions are bound before remember_originals reads them, and the generator check
// comes last because it works with the originals found. Exceptions become the status code that the
// interpreter expects.
int exec_module(PyObject* module) {
    return pyapi::guarded_status([&] {
        ModuleState* state = new (state_memory(module)) ModuleState{};
        bind_imports(module);
        pyapi::check_status(PyModule_AddFunctions(module, callables));
        remember_originals(module, *state);
        check_the_standard_generator(module, *state);
    });
}

int traverse_module(PyObject* module, visitproc visit, void* arg) {
    ModuleState* state = raw_state(module);
    int status = 0;
    if (state != nullptr) {
        for_each_reference(*state, [&](const pyapi::object& member) {
            // After the first nonzero status nothing more is visited, and that status is returned,
            // as the collector's protocol requires. Members that were never filled are skipped.
            if (status == 0 && member) {
                status = visit(member.ptr(), arg);
            }
        });
    }
    return status;
}

int clear_module(PyObject* module) {
    if (ModuleState* state = raw_state(module)) {
        // Emptying the members breaks cycles such as module, state, own simulator function and
        // back to the module. The state remains a valid object, so free_module can still destroy
        // it.
        for_each_reference(*state, [](pyapi::object& member) { member = pyapi::object{}; });
    }
    return 0;
}

void free_module(void* module) {
    if (ModuleState* state = raw_state(static_cast<PyObject*>(module))) {
        // The state was built by placement new, so its destructor has to be called by hand; the
        // memory itself belongs to the interpreter, which releases it.
        state->~ModuleState();
    }
}

// Loading under a separate interpreter lock is declared possible; the Python objects held for a
// module live in its own ModuleState and not in globals.
PyModuleDef_Slot slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {Py_mod_multiple_interpreters, Py_MOD_PER_INTERPRETER_GIL_SUPPORTED},
    {0, nullptr},
};

// The size given here makes the interpreter reserve one ModuleState for each module object, which
// exec_module then constructs.
PyModuleDef definition = {
    PyModuleDef_HEAD_INIT,
    "Morandel",
    "The Morandel system for the single-zero roulette wheel: live session,\n"
    "table observation, saved settings and offline evaluation.",
    sizeof(ModuleState),
    nullptr,
    slots,
    traverse_module,
    clear_module,
    free_module,
};

}  // namespace

ModuleState& state_of(pyapi::handle module) {
    return *static_cast<ModuleState*>(state_memory(module.ptr()));
}

}  // namespace morandel

// Only the definition is returned: the interpreter creates the module from it and runs the exec
// slot afterwards.
PyMODINIT_FUNC PyInit_Morandel() { return PyModuleDef_Init(&morandel::definition); }
