#include "pause_clock.hpp"

#include <pyapi/call.hpp>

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
    const double seconds = PyFloat_AsDouble(interval.ptr());
    pyapi::throw_if_error();
    const auto after_switch = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds * 1.25));
    return std::max<std::chrono::steady_clock::duration>(shortest_pause_interval, after_switch);
}

}  // namespace

PauseClock::PauseClock()
    : interval_(pause_interval()), last_pause_(std::chrono::steady_clock::now()) {}

}  // namespace morandel
