// What the module keeps beside its namespace: the interpreter objects that
// tell whether a name still holds its original (so that the native fast
// paths may stand in for it), and the constant lists that winning numbers
// are compared against. Nothing of a session or an estimate is kept here.
#pragma once

#include <pyapi/object.hpp>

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
    pyapi::object winning_numbers;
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

    template <class Visit>
    void for_each(Visit&& visit) {
        for (pyapi::object* member :
             {&own_simulator, &random_class, &randint_function, &randrange_function,
              &randbelow_function, &randbelow_bits_function, &getrandbits_function,
              &twister_getstate, &twister_setstate, &winning_numbers, &square_numbers,
              &cheval_numbers, &six_line_numbers, &zero, &thirty_six, &shared_randint,
              &shared_instance, &names.random,
              &names.randint, &names.bound_to, &names.function,
              &names.randrange, &names.randbelow, &names.randbelow_bits, &names.getrandbits}) {
            visit(*member);
        }
    }
};

// The state of module `Morandel` (the callables receive it as `self`).
ModuleState& state_of(pyapi::handle module);

}  // namespace morandel
