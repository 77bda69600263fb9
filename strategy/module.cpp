// Module `Morandel`: binds the host's modules and the interpreter's
// facilities, in the order the system imports them, then defines its
// callables. The imports come first in the namespace, so the callables are
// added by the exec step rather than by the module definition.
#include "evaluation/evaluation_callables.hpp"
#include "evaluation/exact_callables.hpp"
#include "module_state.hpp"
#include "observation/observation_callables.hpp"
#include "session/strategy_callable.hpp"

#include <pyapi/call.hpp>
#include <pyapi/module.hpp>

#include <new>

namespace morandel {

namespace {

PyMethodDef callables[] = {
    pyapi::fastcall_method("read_data_from_file",
                           pyapi::fastcall<read_data_from_file_parameters, read_data_from_file>,
                           read_data_from_file_doc),
    pyapi::fastcall_method("process_data", pyapi::fastcall<process_data_parameters, process_data>,
                           process_data_doc),
    pyapi::fastcall_method("scan_n_numbers",
                           pyapi::fastcall<scan_n_numbers_parameters, scan_n_numbers>,
                           scan_n_numbers_doc),
    pyapi::fastcall_method("Morandel_Strategy",
                           pyapi::fastcall<morandel_strategy_parameters, morandel_strategy>,
                           morandel_strategy_doc),
    pyapi::fastcall_method("Morandel_Simulator",
                           pyapi::fastcall<morandel_simulator_parameters, morandel_simulator>,
                           morandel_simulator_doc),
    pyapi::fastcall_method("Morandel_Percentage",
                           pyapi::fastcall<morandel_percentage_parameters, morandel_percentage>,
                           morandel_percentage_doc),
    pyapi::fastcall_method(
        "Morandel_Optimal_Base_Unit",
        pyapi::fastcall<morandel_optimal_base_unit_parameters, morandel_optimal_base_unit>,
        morandel_optimal_base_unit_doc),
    pyapi::fastcall_method(
        "Morandel_Exact_Outcomes",
        pyapi::fastcall<morandel_exact_outcomes_parameters, morandel_exact_outcomes>,
        morandel_exact_outcomes_doc),
    pyapi::fastcall_method("Morandel_Exact_Optimal_Base_Unit",
                           pyapi::fastcall<morandel_exact_optimal_base_unit_parameters,
                                           morandel_exact_optimal_base_unit>,
                           morandel_exact_optimal_base_unit_doc),
    {nullptr, nullptr, 0, nullptr},
};

pyapi::object list_of(std::initializer_list<int> numbers) {
    pyapi::object list = pyapi::checked(PyList_New(0));
    for (int number : numbers) {
        pyapi::check_status(PyList_Append(list.ptr(), pyapi::integer(number).ptr()));
    }
    return list;
}

void bind_imports(pyapi::handle module) {
    for (const char* name : {"Tessivar", "time", "random", "Live_Graph", "json", "os"}) {
        pyapi::set_attr(module, name, pyapi::import(name));
    }
    pyapi::set_attr(module, "datetime", pyapi::import_from("datetime", "datetime"));
}

// What tells that random.randint is still the standard one, as found where
// the standard modules keep it. A `random` (or its C part) that a host has
// replaced may lack them: then every draw goes through random.randint.
void remember_originals(pyapi::handle module, ModuleState& state) {
    state.own_simulator = pyapi::attr(module, "Morandel_Simulator");
    const pyapi::object random = pyapi::attr(module, "random");
    state.random_class = pyapi::attr_if_present(random, "Random");
    state.randint_function = pyapi::attr_if_present(state.random_class, "randint");
    state.randrange_function = pyapi::attr_if_present(state.random_class, "randrange");
    state.randbelow_function = pyapi::attr_if_present(state.random_class, "_randbelow");
    state.randbelow_bits_function =
        pyapi::attr_if_present(state.random_class, "_randbelow_with_getrandbits");
    state.getrandbits_function = pyapi::attr_if_present(state.random_class, "getrandbits");
    const pyapi::object twister_class =
        pyapi::attr_if_present(pyapi::optional_import("_random"), "Random");
    state.twister_getstate = pyapi::attr_if_present(twister_class, "getstate");
    state.twister_setstate = pyapi::attr_if_present(twister_class, "setstate");
    state.winning_numbers =
        list_of({0, 1, 2, 3, 8, 11, 13, 14, 15, 17, 18, 20, 27, 30, 31, 32, 33, 34, 35, 36});
    state.square_numbers = list_of({0, 1, 2, 3});
    state.cheval_numbers = list_of({8, 11, 13, 14, 15, 18, 17, 20, 27, 30});
    state.six_line_numbers = list_of({31, 32, 33, 34, 35, 36});
    state.zero = pyapi::integer(0);
    state.thirty_six = pyapi::integer(36);
}

ModuleState* raw_state(PyObject* module) {
    return static_cast<ModuleState*>(PyModule_GetState(module));
}

int exec_module(PyObject* module) {
    return pyapi::guarded_status([&] {
        void* memory = PyModule_GetState(module);
        if (memory == nullptr) {
            throw pyapi::error_already_set{};
        }
        ModuleState* state = new (memory) ModuleState{};
        bind_imports(module);
        pyapi::check_status(PyModule_AddFunctions(module, callables));
        remember_originals(module, *state);
    });
}

int traverse_module(PyObject* module, visitproc visit, void* arg) {
    ModuleState* state = raw_state(module);
    int status = 0;
    if (state != nullptr) {
        state->for_each([&](pyapi::object& member) {
            if (status == 0 && member) {
                status = visit(member.ptr(), arg);
            }
        });
    }
    return status;
}

int clear_module(PyObject* module) {
    if (ModuleState* state = raw_state(module)) {
        state->for_each([](pyapi::object& member) { member = pyapi::object{}; });
    }
    return 0;
}

void free_module(void* module) {
    if (ModuleState* state = raw_state(static_cast<PyObject*>(module))) {
        state->~ModuleState();
    }
}

PyModuleDef_Slot slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {Py_mod_multiple_interpreters, Py_MOD_PER_INTERPRETER_GIL_SUPPORTED},
    {0, nullptr},
};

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
    ModuleState* state = raw_state(module.ptr());
    if (state == nullptr) {
        throw pyapi::error_already_set{};
    }
    return *state;
}

}  // namespace morandel

PyMODINIT_FUNC PyInit_Morandel() { return PyModuleDef_Init(&morandel::definition); }
