#include "saved_settings.hpp"

#include <pyapi/imports.hpp>
#include <pyapi/containers.hpp>
#include <pyapi/exceptions.hpp>

namespace morandel {

namespace {

pyapi::object os_path(pyapi::handle module) {
    return pyapi::attr(pyapi::attr(module, "os"), "path");
}

pyapi::object form_file_path(pyapi::handle module) {
    const pyapi::object os = pyapi::attr(module, "os");
    const pyapi::object environment = pyapi::attr(os, "environ");
    const pyapi::object application_data =
        pyapi::subscript(environment, pyapi::text("APPDATA"));
    const pyapi::object folder = pyapi::call_method(os_path(module), "join", application_data,
                                                    pyapi::text("Ostrivel_Roulette"));
    if (!pyapi::truth(pyapi::call_method(os_path(module), "exists", folder))) {
        pyapi::call_method(os, "makedirs", folder);
    }
    return pyapi::call_method(os_path(module), "join", folder, pyapi::text("form_data.txt"));
}

// read_data_from_file as the module's namespace holds it now.
pyapi::object read_through_namespace(pyapi::handle module, pyapi::handle file_path) {
    return pyapi::call(pyapi::attr(module, "read_data_from_file"), file_path);
}

// A read while the host may still be writing the form: a file that does
// not parse yet, or ends inside a character of several bytes, counts as not
// written (None), and is read again.
pyapi::object read_once_written(pyapi::handle module, pyapi::handle file_path) {
    try {
        return read_through_namespace(module, file_path);
    } catch (const pyapi::error_already_set&) {
        pyapi::object error = pyapi::take_error();
        const pyapi::object not_written_yet = pyapi::call(
            pyapi::module_global(module, "tuple"),
            pyapi::list_of(pyapi::attr(pyapi::attr(module, "json"), "JSONDecodeError"),
                           pyapi::module_global(module, "UnicodeDecodeError")));
        if (!pyapi::error_matches(error, not_written_yet)) {
            pyapi::raise_again(std::move(error));
        }
        return pyapi::none();
    }
}

// A FIFO or a device reads as empty and would block the emptying of the
// file for ever: anything but a regular file is refused at once.
void require_regular_file(pyapi::handle module, pyapi::handle file_path) {
    const pyapi::object status = pyapi::call_method(pyapi::attr(module, "os"), "stat", file_path);
    const pyapi::object regular = pyapi::call_method(pyapi::import("stat"), "S_ISREG",
                                                     pyapi::attr(status, "st_mode"));
    if (!pyapi::truth(regular)) {
        const pyapi::object message = pyapi::call_method(
            pyapi::text("the form file {!r} is not a regular file"), "format", file_path);
        pyapi::raise_again(pyapi::call(pyapi::module_global(module, "OSError"), message));
    }
}

void empty_file(pyapi::handle module, pyapi::handle file_path) {
    const pyapi::object file =
        pyapi::call(pyapi::module_global(module, "open"), file_path, pyapi::text("w"));
    pyapi::call_method(file, "close");
}

// No wait for false (0 included), a single blank, the empty text or None;
// else int() of the value.
pyapi::object wait_count_of(pyapi::handle module, pyapi::handle wait) {
    const bool no_wait = pyapi::equals(wait, Py_False) || pyapi::equals(wait, pyapi::text(" ")) ||
                         pyapi::equals(wait, pyapi::text("")) || pyapi::equals(wait, Py_None);
    return no_wait ? pyapi::integer(0) : pyapi::call(pyapi::module_global(module, "int"), wait);
}

}  // namespace

pyapi::object read_form_file(pyapi::handle module, pyapi::handle file_path) {
    const pyapi::object size = pyapi::call_method(os_path(module), "getsize", file_path);
    if (pyapi::equals(size, pyapi::integer(0))) {
        return pyapi::none();
    }
    const pyapi::object file =
        pyapi::call(pyapi::module_global(module, "open"), file_path, pyapi::text("r"));
    return pyapi::closing(
        file, [&] { return pyapi::call_method(pyapi::attr(module, "json"), "load", file); });
}

pyapi::object wait_entry(pyapi::handle data) {
    return pyapi::call_method(data, "get", pyapi::text("wait"));
}

pyapi::object wait_count_from_form(pyapi::handle module) {
    const pyapi::object file_path = form_file_path(module);
    require_regular_file(module, file_path);
    pyapi::object data = read_through_namespace(module, file_path);
    empty_file(module, file_path);
    // The host writes the form from another thread; each read gives it the GIL.
    while (pyapi::equals(data, Py_None)) {
        data = read_once_written(module, file_path);
    }
    const pyapi::object wait = pyapi::call(pyapi::attr(module, "process_data"), data);
    return wait_count_of(module, wait);
}

}  // namespace morandel
