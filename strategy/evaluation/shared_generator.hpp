// The interpreter's shared random generator (the instance behind
// random.randint), driven natively: its state is copied in, the draws are
// made in C++, and the state is written back, so that the interpreter's
// generator ends exactly where the same draws through randint leave it.
#pragma once

#include "../module_state.hpp"
#include "pause_clock.hpp"
#include <morandel/simulation/wheel_draws.hpp>

namespace morandel {

class SharedGenerator final : public DrawPacer {
public:
    // The shared instance when `random.randint`, looked up now through the
    // module's own binding of `random`, is still its original method;
    // nothing when a host or a test has replaced any part of it.
    static pyapi::object original_instance(pyapi::handle module);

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
    TwisterState read_state() const;

    const ModuleState* state_;
    pyapi::object instance_;
    WheelDraws draws_;
    PauseClock* pause_clock_;
};

}  // namespace morandel
