// The interpreter's shared random generator (the instance behind
// random.randint), driven natively: its state is taken in, the draws are
// made in C++, and the state is put back, so that the interpreter's
// generator ends exactly where the same draws through randint leave it.
// The state moves in place when the load's checks allowed it, else through
// getstate() and setstate().
#pragma once

#include "../module_state.hpp"
#include <morandel/simulation/wheel_draws.hpp>

#include <chrono>

namespace morandel {

class SharedGenerator final : public DrawPacer {
public:
    // The shared instance when the native draws are the interpreter's and
    // `random.randint`, looked up now through the module's own binding of
    // `random`, is still its original method; nothing when a host or a test
    // has replaced any part of it.
    static pyapi::object original_instance(pyapi::handle module);

    SharedGenerator(const ModuleState& state, pyapi::object instance);
    SharedGenerator(const SharedGenerator&) = delete;
    SharedGenerator& operator=(const SharedGenerator&) = delete;
    ~SharedGenerator() = default;

    WheelDraws& draws() { return draws_; }

    // Writes the state back. A pending Python error is kept as it is.
    void write_back();

    // Every few milliseconds (just over the interpreter's switch interval):
    // write the state back, let other threads run and signals be handled,
    // then read the state afresh, since another thread may have drawn from
    // the generator meanwhile.
    void at_block_boundary(WheelDraws& draws) override;

private:
    TwisterState read_state() const;
    void write_state(const TwisterState& twister) const;

    const ModuleState* state_;
    pyapi::object instance_;
    WheelDraws draws_;
    // The shortest interval until the first pause, the one that follows the
    // switch interval after it: short calls never ask the interpreter.
    std::chrono::steady_clock::duration pause_interval_;
    bool interval_known_ = false;
    std::chrono::steady_clock::time_point last_pause_;
};

}  // namespace morandel
