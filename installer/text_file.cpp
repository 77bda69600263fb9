#include "text_file.hpp"

#include <pyapi/containers.hpp>
#include <pyapi/imports.hpp>
#include <pyapi/exceptions.hpp>

namespace installer {

namespace {

// Looked up at every call, as the name `open` in Python code would be.
pyapi::object builtin_open() { return pyapi::attr(pyapi::import("builtins"), "open"); }

}  // namespace

pyapi::object read_lines(pyapi::handle file_path) {
    const pyapi::object file = pyapi::call(builtin_open(), file_path, pyapi::text("r"));
    return pyapi::closing(file, [&] {
        return pyapi::list_from(pyapi::call_method(file, "readlines"));
    });
}

void replace_lines(pyapi::handle file_path, pyapi::handle lines) {
    const pyapi::object os = pyapi::import("os");
    const pyapi::object os_path = pyapi::attr(os, "path");
    const pyapi::object target = pyapi::call(pyapi::attr(os_path, "realpath"), file_path);
    const pyapi::object status = pyapi::call(pyapi::attr(os, "stat"), target);
    const pyapi::object permissions = pyapi::call(
        pyapi::attr(pyapi::import("stat"), "S_IMODE"), pyapi::attr(status, "st_mode"));
    const pyapi::object made =
        pyapi::call_with_keyword(pyapi::attr(pyapi::import("tempfile"), "mkstemp"), "dir",
                                 pyapi::call(pyapi::attr(os_path, "dirname"), target));
    const pyapi::object descriptor = pyapi::item(made, 0);
    const pyapi::object temporary = pyapi::item(made, 1);
    pyapi::on_failure(
        [&] {
            const pyapi::object file = pyapi::on_failure(
                [&] { return pyapi::call(builtin_open(), descriptor, pyapi::text("w")); },
                [&] { pyapi::call(pyapi::attr(os, "close"), descriptor); });
            pyapi::closing(file, [&] { return pyapi::call_method(file, "writelines", lines); });
            pyapi::call(pyapi::attr(os, "chmod"), temporary, permissions);
            return pyapi::call(pyapi::attr(os, "replace"), temporary, target);
        },
        [&] { pyapi::call(pyapi::attr(os, "remove"), temporary); });
}

}  // namespace installer
