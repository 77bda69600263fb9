#include "removal.hpp"

#include "text_file.hpp"

#include <pyapi/call.hpp>

namespace installer {

namespace {

// What sets the two removals apart: the tokens that open and close the
// nesting of a block.
struct RemovalRule {
    const char* opening;
    const char* closing;
};

constexpr RemovalRule html_blocks{"<div", "</div>"};
constexpr RemovalRule js_blocks{"{", "}"};

// `any(marker in line for marker in start_markers)`: markers are tried in
// order, up to the first that occurs.
bool holds_marker(pyapi::handle line, pyapi::handle start_markers) {
    const pyapi::object markers = pyapi::checked(PyObject_GetIter(start_markers.ptr()));
    while (const pyapi::object marker = pyapi::object::steal(PyIter_Next(markers.ptr()))) {
        if (pyapi::contains(line, marker)) {
            return true;
        }
    }
    pyapi::throw_if_error();
    return false;
}

Py_ssize_t occurrences(pyapi::handle line, pyapi::handle token) {
    const Py_ssize_t count = PyUnicode_Count(line.ptr(), token.ptr(), 0, PY_SSIZE_T_MAX);
    if (count < 0) {
        throw pyapi::error_already_set{};
    }
    return count;
}

// A marker line opens a block (afresh, also inside one); the block's lines
// are dropped up to the line after which its nesting is closed.
void remove_blocks(const RemovalRule& rule, pyapi::handle file_path,
                   pyapi::handle start_markers) {
    const pyapi::object lines = read_lines(file_path);
    const pyapi::object remaining = pyapi::checked(PyList_New(0));
    const pyapi::object opening = pyapi::text(rule.opening);
    const pyapi::object closing = pyapi::text(rule.closing);
    bool in_block = false;
    Py_ssize_t open_nesting = 0;
    const Py_ssize_t count = PyList_Size(lines.ptr());
    for (Py_ssize_t index = 0; index < count; ++index) {
        const pyapi::object line = pyapi::list_item(lines, index);
        if (holds_marker(line, start_markers)) {
            in_block = true;
            open_nesting = 0;
        }
        if (in_block) {
            open_nesting += occurrences(line, opening) - occurrences(line, closing);
            in_block = open_nesting > 0;
        } else {
            pyapi::check_status(PyList_Append(remaining.ptr(), line.ptr()));
        }
    }
    replace_lines(file_path, remaining);
}

}  // namespace

pyapi::object delete_blocks_from_html_file(pyapi::handle /*module*/, pyapi::handle file_path,
                                           pyapi::handle start_markers) {
    remove_blocks(html_blocks, file_path, start_markers);
    return pyapi::none();
}

pyapi::object delete_blocks_from_js_file(pyapi::handle /*module*/, pyapi::handle file_path,
                                         pyapi::handle start_markers) {
    remove_blocks(js_blocks, file_path, start_markers);
    return pyapi::none();
}

}  // namespace installer
