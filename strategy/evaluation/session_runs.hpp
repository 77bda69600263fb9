// Simulated sessions on the interpreter's shared generator.
#pragma once

#include "../money_arguments.hpp"
#include "shared_generator.hpp"
#include <morandel/simulation/simulated_session.hpp>

#include <pyapi/object.hpp>

#include <cstdint>
#include <optional>

namespace morandel {

// Plays simulated sessions with the draws of random.randint(0, 36) as the
// module's `random` binding resolves it: made natively while it is the
// shared instance's own method, through the replacement otherwise. The
// shared generator is read at the first native draw and written back by
// `finish`, so several estimates in one call transfer its state once. One
// pause clock serves all of them.
class SimulatedSessions {
public:
    explicit SimulatedSessions(pyapi::handle module);

    // Plays `sessions` sessions one after another and counts those that
    // reached the goal.
    std::int64_t reaching_goal(const SessionAmounts& amounts, std::int64_t sessions);

    // The same from the simulator's arguments: one conversion for all the
    // sessions when the arguments compute natively; else each session after
    // the first converts them afresh, with the generator's state written
    // back first, since their own Python code may draw.
    std::int64_t reaching_goal(SessionArguments& arguments, std::int64_t sessions);

    // Writes the generator's state back; a pending Python error is kept.
    // Called before Python code that may draw runs: the next native draw
    // reads the state afresh.
    void finish();

private:
    pyapi::handle module_;
    PauseClock pause_clock_;
    std::optional<SharedGenerator> generator_;
};

// Runs `body(sessions)` and finishes the sessions whether it returns or
// throws, so that the draws made stay drawn.
template <class Body>
auto with_simulated_sessions(pyapi::handle module, Body&& body) {
    SimulatedSessions sessions(module);
    try {
        auto result = body(sessions);
        sessions.finish();
        return result;
    } catch (...) {
        sessions.finish();
        throw;
    }
}

}  // namespace morandel
