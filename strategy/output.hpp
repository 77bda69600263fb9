// The module's lines on standard output.
#pragma once

#include <pyapi/call.hpp>

namespace morandel {

// print(line), with `print` resolved as a module global: the built-in
// writes to the interpreter's sys.stdout as it stands at the time of the call.
inline void print_line(pyapi::handle module, const char* line) {
    pyapi::call(pyapi::module_global(module, "print"), pyapi::text(line));
}

}  // namespace morandel
