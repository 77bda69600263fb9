#include "import_run.hpp"

#include "insertion.hpp"
#include "text_file.hpp"

#include <pyapi/containers.hpp>
#include <pyapi/exceptions.hpp>
#include <pyapi/imports.hpp>

#include <string>

namespace installer {

namespace {

constexpr char morandel_option[] = "<option value=\"Morandel\">Morandel</option>";
// The host's Varekine option line; the space after its closing tag is part
// of what the page must hold.
constexpr char varekine_anchor[] = "<option value=\"Varekine\">Varekine</option> ";
constexpr std::size_t option_indent = 44;

// A line of its own under the anchor line, which add_code_after_line joins.
pyapi::object option_line() {
    return pyapi::text("\n" + std::string(option_indent, ' ') + morandel_option + "\n");
}

// sys._MEIPASS in a packaged host (the folder its files are unpacked to),
// else the folder of this module's own file.
pyapi::object page_folder(pyapi::handle module, pyapi::handle os, pyapi::handle sys) {
    if (pyapi::object unpacked = pyapi::attr_if_present(sys, "_MEIPASS")) {
        return unpacked;
    }
    const pyapi::object os_path = pyapi::attr(os, "path");
    const pyapi::object own_file =
        pyapi::call(pyapi::attr(os_path, "abspath"), pyapi::attr(module, "__file__"));
    return pyapi::call(pyapi::attr(os_path, "dirname"), own_file);
}

// Whether the line right after the first anchor line already holds the
// option, so that a page that persists from one start of the host to the
// next gets one copy. A page that cannot be read counts as without it: the
// insertion then meets the same error and reports it.
bool option_already_added(pyapi::handle page, pyapi::handle anchor) {
    bool added = false;
    pyapi::catching(
        PyExc_Exception,
        [&] {
            const pyapi::object lines = read_lines(page);
            const Py_ssize_t at = first_line_containing(lines, anchor);
            added = at >= 0 && at + 1 < pyapi::size(lines) &&
                    pyapi::contains(pyapi::item(lines, at + 1), pyapi::text(morandel_option));
            return pyapi::none();
        },
        [](pyapi::handle) {});
    return added;
}

}  // namespace

void run_import(pyapi::handle module, PyMethodDef* operations) {
    const pyapi::object os = pyapi::import("os");
    pyapi::set_attr(module, "os", os);
    const pyapi::object sys = pyapi::import("sys");
    pyapi::set_attr(module, "sys", sys);
    pyapi::add_functions(module, operations);
    pyapi::set_attr(module, "code1", option_line());
    const pyapi::object base_path = page_folder(module, os, sys);
    pyapi::set_attr(module, "base_path", base_path);
    const pyapi::object join = pyapi::attr(pyapi::attr(os, "path"), "join");
    pyapi::set_attr(module, "file_path_html",
                    pyapi::call(join, base_path, pyapi::text("index.html")));
    pyapi::set_attr(module, "file_path_js",
                    pyapi::call(join, base_path, pyapi::text("scripts.js")));

    const pyapi::object page = pyapi::attr(module, "file_path_html");
    const pyapi::object anchor = pyapi::text(varekine_anchor);
    if (!option_already_added(page, anchor)) {
        pyapi::call(pyapi::attr(module, "add_code_after_line"), page, pyapi::attr(module, "code1"),
                    anchor);
    }
}

}  // namespace installer
