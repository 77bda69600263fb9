#include "pause_clock.hpp"

#include <pyapi/call.hpp>
#include <pyapi/imports.hpp>
#include <pyapi/values.hpp>

#include <algorithm>

namespace morandel {

namespace {

constexpr auto shortest_pause_interval = std::chrono::milliseconds(2);

// A thread waiting for the interpreter lock asks for it only after waiting
// a whole switch interval, and each release of the lock restarts its wait:
// pausing more often than that would starve it. Pausing just after that
// interval lets the interpreter's own forced switching hand the lock over.
std::chrono::steady_clock::duration pause_interval() {
    const pyapi::object interval =
        pyapi::call(pyapi::attr(pyapi::import("sys"), "getswitchinterval"));
    const double seconds = pyapi::real_value(interval);
    const auto after_switch = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds * 1.25));
    return std::max<std::chrono::steady_clock::duration>(shortest_pause_interval, after_switch);
}

}  // namespace

bool PauseClock::due() {
    const auto elapsed = std::chrono::steady_clock::now() - last_pause_;
    if (elapsed < (interval_known_ ? interval_ : shortest_pause_interval)) {
        return false;
    }
    if (!interval_known_) {
        interval_ = pause_interval();
        interval_known_ = true;
    }
    return elapsed >= interval_;
}

}  // namespace morandel
