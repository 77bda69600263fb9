#include "removal.hpp"

#include "text_file.hpp"

#include <pyapi/containers.hpp>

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
    return pyapi::for_each(start_markers,
                           [&](pyapi::handle marker) { return pyapi::contains(line, marker); });
}

// A marker line opens a block (afresh, also inside one); the block's lines
// are dropped up to the line after which its nesting is closed.
void remove_blocks(const RemovalRule& rule, pyapi::handle file_path, pyapi::handle start_markers) {
    const pyapi::object lines = read_lines(file_path);
    const pyapi::object remaining = pyapi::new_list();
    const pyapi::object opening = pyapi::text(rule.opening);
    const pyapi::object closing = pyapi::text(rule.closing);
    bool in_block = false;
    Py_ssize_t open_nesting = 0;
    pyapi::for_each(lines, [&](pyapi::handle line) {
        if (holds_marker(line, start_markers)) {
            in_block = true;
            open_nesting = 0;
        }
        if (in_block) {
            open_nesting += pyapi::text_count(line, opening) - pyapi::text_count(line, closing);
            in_block = open_nesting > 0;
        } else {
            pyapi::append(remaining, line);
        }
    });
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
