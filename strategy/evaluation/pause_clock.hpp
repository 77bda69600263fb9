// When a long native computation next lets the rest of the process in:
// kept for a whole call, so that a call of many short sessions pauses as
// often as one long session does.
#pragma once

#include <chrono>

namespace morandel {

class PauseClock {
public:
    PauseClock() : last_pause_(std::chrono::steady_clock::now()) {}

    // The pause interval has passed since the start or the last pause. The
    // interval is just over the interpreter's switch interval, asked for
    // only when the shortest one has passed: short calls never ask.
    bool due();
    void paused() { last_pause_ = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::duration interval_{};
    bool interval_known_ = false;
    std::chrono::steady_clock::time_point last_pause_;
};

}  // namespace morandel
