// The interpreter's shared random generator (the instance behind
// random.randint), driven natively: its state is taken in, the draws are
// made in C++, and the state is put back, so that the interpreter's
// generator ends exactly where the same draws through randint leave it.
// The state moves in place when the load's checks allowed it, else through
// getstate() and setstate().
#pragma once

#include "../module_state.hpp"
#include "pause_clock.hpp"
#include <morandel/simulation/wheel_draws.hpp>

namespace morandel {

class SharedGenerator final : public DrawPacer {
public:
    // The instance that `random.randint`, looked up now through the module's
    // own binding of `random`, draws from, when the native draws are the
    // interpreter's and randint is still the standard method of a
    // random.Random whose methods behind it are the standard ones; nothing
    // when a host or a test has replaced any part of it.
    static pyapi::object original_instance(pyapi::handle module);

    // Remembers random.randint as bound now, when it is the standard method
    // (ModuleState::shared_randint), so that calls find it at once.
    static void remember_randint(pyapi::handle module, ModuleState& state);

    // Pauses when `pause_clock`, which outlives it, says so.
    SharedGenerator(const ModuleState& state, pyapi::object instance, PauseClock& pause_clock);
    SharedGenerator(const SharedGenerator&) = delete;
    SharedGenerator& operator=(const SharedGenerator&) = delete;
    ~SharedGenerator() = default;

    WheelDraws& draws() { return draws_; }

    // Writes the state back. A pending Python error is kept as it is.
    void write_back();

    // Whenever the pause clock is due: write the state back, let other threads run and signals be handled,
    // then read the state afresh, since another thread may have drawn from
    // the generator meanwhile.
    void at_block_boundary(WheelDraws& draws) override;

private:
    void read_state(TwisterState& twister) const;
    void write_state() const;

    const ModuleState* state_;
    pyapi::object instance_;
    WheelDraws draws_;
    PauseClock* pause_clock_;
};

}  // namespace morandel
