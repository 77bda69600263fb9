// What the module keeps beside its namespace: the interpreter objects that
// tell whether a name still holds its original (so that the native fast
// paths may stand in for it), and the constant lists that winning numbers
// are compared against. Nothing of a session or an estimate is kept here.
#pragma once

#include <pyapi/object.hpp>

#include <array>

namespace morandel {

// Interned names of the lookups that every evaluation call makes.
struct LookupNames {
    pyapi::object random;
    pyapi::object randint;
    pyapi::object bound_to;  // `__self__`
    pyapi::object function;  // `__func__`
    pyapi::object randrange;
    pyapi::object randbelow;
    pyapi::object randbelow_bits;
    pyapi::object getrandbits;
};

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
    pyapi::object covered_numbers;
    pyapi::object square_numbers;
    pyapi::object cheval_numbers;
    pyapi::object six_line_numbers;
    // The arguments of randint(0, 36).
    pyapi::object zero;
    pyapi::object thirty_six;
    // What the load's checks of the standard generator found
    // (evaluation/generator_checks): its state may be read and written in
    // place; the native draws are those of its randint(0, 36).
    bool state_in_place = false;
    bool native_draws = false;
    // random.randint as the load found it, the standard method bound to the
    // shared instance, and that instance: while the name holds this very
    // object (a bound method never changes), neither is looked at again.
    pyapi::object shared_randint;
    pyapi::object shared_instance;
    LookupNames names;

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
    &ModuleState::twister_setstate,    &ModuleState::covered_numbers,
    &ModuleState::square_numbers,      &ModuleState::cheval_numbers,
    &ModuleState::six_line_numbers,    &ModuleState::zero,
    &ModuleState::thirty_six,          &ModuleState::shared_randint,
    &ModuleState::shared_instance,
};
inline constexpr std::array lookup_name_members{
    &LookupNames::random,    &LookupNames::randint,   &LookupNames::bound_to,
    &LookupNames::function,  &LookupNames::randrange, &LookupNames::randbelow,
    &LookupNames::randbelow_bits, &LookupNames::getrandbits,
};
static_assert(sizeof(LookupNames) == lookup_name_members.size() * sizeof(pyapi::object),
              "every member of LookupNames is listed in lookup_name_members");
// The references, then the names, then the two flags of the load's checks.
static_assert(sizeof(ModuleState) ==
                  (module_state_members.size() + lookup_name_members.size() + 1) *
                      sizeof(pyapi::object),
              "every member of ModuleState is listed in module_state_members");

// Every reference the state holds, for the garbage collector's walk.
template <class Visit>
void for_each_reference(ModuleState& state, Visit&& visit) {
    for (const auto member : module_state_members) {
        visit(state.*member);
    }
    for (const auto member : lookup_name_members) {
        visit(state.names.*member);
    }
}

// The state of module `Morandel` (the callables receive it as `self`).
ModuleState& state_of(pyapi::handle module);

}  // namespace morandel
