// Every call that the module makes outside itself during a live session:
// the host's modules `Tessivar` and `Live_Graph`, the clock, the pauses and
// the date. Each is looked up at the time of the call through the module's
// own bindings, so that a host or a test that replaces one sees it used.
#pragma once

#include "pauses.hpp"

#include <pyapi/call.hpp>

namespace morandel {

// Tessivar.<operation>(*args).
template <class... Args>
pyapi::object tessivar(pyapi::handle module, const char* operation, const Args&... args) {
    return pyapi::call_method(pyapi::attr(module, "Tessivar"), operation, args...);
}

// Tessivar.<operation>(*args, keyword=value).
template <class... Args>
pyapi::object tessivar_with_keyword(pyapi::handle module, const char* operation,
                                    const char* keyword, pyapi::handle value,
                                    const Args&... args) {
    return pyapi::call_with_keyword(pyapi::attr(pyapi::attr(module, "Tessivar"), operation),
                                    keyword, value, args...);
}

// The host's operations at one table: casino and table come first in each.
class TableHost {
public:
    TableHost(pyapi::handle module, pyapi::handle casino, pyapi::handle table)
        : module_(module), casino_(casino), table_(table) {}

    template <class... Args>
    pyapi::object call(const char* operation, const Args&... args) const {
        return tessivar(module_, operation, casino_, table_, args...);
    }

    pyapi::handle module() const { return module_; }
    pyapi::handle casino() const { return casino_; }
    pyapi::handle table() const { return table_; }

private:
    pyapi::handle module_;
    pyapi::handle casino_;
    pyapi::handle table_;
};

// time.sleep with one of the session's pauses.
void pause(pyapi::handle module, Pause pause);

// time.time().
pyapi::object clock_time(pyapi::handle module);

// datetime.now().strftime(format): today's local date as text.
pyapi::object formatted_today(pyapi::handle module, const char* format);

// Live_Graph.LiveGraph("Live Stats", "Morandel", "assets/Tessivar_logo.ico", initial_balance).
pyapi::object new_live_chart(pyapi::handle module, pyapi::handle initial_balance);

// The sender of the session report: the environment variable
// MORANDEL_FROM_ADDR as it stands now, else `default_sender_address`.
pyapi::object sender_address(pyapi::handle module);

inline constexpr const char* default_sender_address = "morandel-reports@localhost";

}  // namespace morandel
