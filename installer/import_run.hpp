// What importing the installer does: bind the module's names in their
// order, then add the Morandel option to the host's page.
#pragma once

#include <pyapi/object.hpp>

namespace installer {

// The module's exec step. `operations` are the five callables, bound after
// `os` and `sys` so that the namespace keeps the order of the names.
void run_import(pyapi::handle module, PyMethodDef* operations);

}  // namespace installer
