// Money values crossing the module's surface. Each argument is converted
// here, once, into the core's plain amount, with the interpreter's rounding
// and errors; here too is the one rule that says when that conversion
// stands for every session of a call and when a value's own Python code
// must run again at each session. The amounts go back out as ints and
// floats.
#pragma once

#include <morandel/money.hpp>
#include <morandel/simulation/simulated_session.hpp>

#include <pyapi/object.hpp>

namespace morandel {

// A plain number (exactly an int, a bool or a float), or an int or float
// subclass (a host's own number type) whose rounding, multiplication and
// comparisons are all built-in methods rather than Python code: converting,
// comparing and multiplying it runs no Python code, gives the same result
// every time, and cannot draw from the shared generator.
bool computes_natively(pyapi::handle value);

// round(value, 2), the first arithmetic that the system does on an amount.
// Any value but a plain number goes through the interpreter's round(), with
// whatever its own __round__ raises; the result must be an int or a float.
Money rounded_amount(pyapi::handle value);

// The three amounts of a session rounded in the simulator's order
// (initial_balance, max_loss, goal), with a base unit of 0.
SessionAmounts rounded_session_amounts(pyapi::handle initial_balance, pyapi::handle goal,
                                       pyapi::handle max_loss);

// The base unit, used unrounded in every stake. Any value but a plain
// number first goes through round(8 * base_unit, 2), as the first stake
// does, with whatever that raises; then an int or a float subclass counts
// by its value, and anything else fails. Refused with ValueError naming
// `base_unit` when its first stake round(8 * base_unit, 2) is not greater
// than 0.
Money playable_base_unit(pyapi::handle value);

// The value of an int (bool included) or a float, subclasses included, as
// it is; TypeError for anything else.
Money amount_as_given(pyapi::handle value);

// The simulator's four money arguments, converted as its session starts:
// initial_balance, max_loss and goal rounded, in this order, then the base
// unit. The values are borrowed from the call.
class SessionArguments {
public:
    SessionArguments(pyapi::handle base_unit, pyapi::handle initial_balance, pyapi::handle goal,
                     pyapi::handle max_loss);

    const SessionAmounts& amounts() const { return amounts_; }

    // Some argument does not compute natively: its conversion runs its own
    // Python code (which may raise at any call, or draw), so every session
    // of an estimate converts all four afresh, as each session of the
    // simulator does. Otherwise this one conversion stands for all of them.
    bool per_session() const;

    // The next session's conversion.
    void convert_again();

private:
    pyapi::handle base_unit_;
    pyapi::handle initial_balance_;
    pyapi::handle goal_;
    pyapi::handle max_loss_;
    SessionAmounts amounts_;
};

// Candidates (an exact list or tuple) and amounts that all compute
// natively: walking, comparing and converting them runs no Python code, so
// nothing else can draw while the estimates of all candidates share one
// transfer of the generator's state.
bool table_computes_natively(pyapi::handle base_units, pyapi::handle initial_balance,
                             pyapi::handle goal, pyapi::handle max_loss);

pyapi::object to_python(Money value);

}  // namespace morandel
