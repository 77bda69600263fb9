// When a long native computation next lets the rest of the process in:
// kept for a whole call, so that a call of many short sessions pauses as
// often as one long session does.
#pragma once

#include <chrono>

namespace morandel {

class PauseClock {
public:
    // Starts now, with an interval just over the interpreter's switch
    // interval (sys.getswitchinterval(), read now).
    PauseClock();

    bool due() const { return std::chrono::steady_clock::now() - last_pause_ >= interval_; }
    void paused() { last_pause_ = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::duration interval_;
    std::chrono::steady_clock::time_point last_pause_;
};

}  // namespace morandel
