/*
 * Each function here reads its target from the module's bindings afresh and calls it with
 * arguments converted to Python objects. Nothing found is kept for the next call, and clock, date
 * and environment values go back to the caller as the Python objects received.
 */
#include "host_calls.hpp"

#include <pyapi/values.hpp>

namespace morandel {

void pause(pyapi::handle module, Pause pause) {
    // A whole pause reaches sleep as an int and another as a float: 2 seconds gives sleep(2), 0.5
    // gives sleep(0.5).
    const pyapi::object seconds = pause.whole()
                                      ? pyapi::integer(static_cast<long long>(pause.seconds))
                                      : pyapi::real(pause.seconds);
    pyapi::call_method(pyapi::attr(module, "time"), "sleep", seconds);
}

pyapi::object clock_time(pyapi::handle module) {
    return pyapi::call_method(pyapi::attr(module, "time"), "time");
}

pyapi::object formatted_today(pyapi::handle module, const char* format) {
    const pyapi::object now = pyapi::call_method(pyapi::attr(module, "datetime"), "now");
    return pyapi::call_method(now, "strftime", pyapi::text(format));
}

pyapi::object new_live_chart(pyapi::handle module, pyapi::handle initial_balance) {
    return pyapi::call_method(pyapi::attr(module, "Live_Graph"), "LiveGraph",
                              pyapi::text("Live Stats"), pyapi::text("Morandel"),
                              pyapi::text("assets/Tessivar_logo.ico"), initial_balance);
}

pyapi::object sender_address(pyapi::handle module) {
    const pyapi::object environment = pyapi::attr(pyapi::attr(module, "os"), "environ");
    return pyapi::call_method(environment, "get", pyapi::text("MORANDEL_FROM_ADDR"),
                              pyapi::text(default_sender_address));
}

}  // namespace morandel
