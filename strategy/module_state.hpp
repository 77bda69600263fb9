// What the module keeps beside its namespace: the interpreter objects that
// tell whether a name still holds its original (so that the native fast
// paths may stand in for it), and the constant lists that winning numbers
// are compared against. Nothing of a session or an estimate is kept here.
#pragma once

#include <pyapi/object.hpp>

#include <array>

namespace morandel {

struct ModuleState {
    // The module's own Morandel_Simulator, as bound at load.
    pyapi::object own_simulator;
    // random.Random and the methods behind random.randint, as found at load.
    pyapi::object random_class;
    pyapi::object randint_function;
    pyapi::object randrange_function;
    pyapi::object randbelow_function;
    pyapi::object randbelow_bits_function;
    pyapi::object getrandbits_function;
    // The C generator's own getstate and setstate.
    pyapi::object twister_getstate;
    pyapi::object twister_setstate;
    // Lists compared against a winning number that is not a plain int.
    pyapi::object winning_numbers;
    pyapi::object square_numbers;
    pyapi::object cheval_numbers;
    pyapi::object six_line_numbers;
    // The arguments of randint(0, 36).
    pyapi::object zero;
    pyapi::object thirty_six;

    // All of the standard generator's parts were found at load.
    bool knows_the_standard_generator() const {
        return random_class && randint_function && randrange_function && randbelow_function &&
               randbelow_bits_function && getrandbits_function && twister_getstate &&
               twister_setstate;
    }
};

// Every member of the state, for the garbage collector's walk (traverse and
// clear). A member added to the struct and not here fails the size check.
inline constexpr std::array module_state_members{
    &ModuleState::own_simulator,       &ModuleState::random_class,
    &ModuleState::randint_function,    &ModuleState::randrange_function,
    &ModuleState::randbelow_function,  &ModuleState::randbelow_bits_function,
    &ModuleState::getrandbits_function, &ModuleState::twister_getstate,
    &ModuleState::twister_setstate,    &ModuleState::winning_numbers,
    &ModuleState::square_numbers,      &ModuleState::cheval_numbers,
    &ModuleState::six_line_numbers,    &ModuleState::zero,
    &ModuleState::thirty_six,
};
static_assert(sizeof(ModuleState) == module_state_members.size() * sizeof(pyapi::object),
              "every member of ModuleState is listed in module_state_members");

// The state of module `Morandel` (the callables receive it as `self`).
ModuleState& state_of(pyapi::handle module);

}  // namespace morandel
