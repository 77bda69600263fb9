// The block removals: delete_blocks_from_html_file and
// delete_blocks_from_js_file. They catch nothing, print nothing and return
// None.
#pragma once

#include <pyapi/callable.hpp>

namespace installer {

// Counts "<div" minus "</div>" on each line from the marker line on, and drops lines until the sum
// is zero or less. Line sums of 2, -1 and -1 drop three lines; a marker line whose own sum is 0
// goes alone.
pyapi::object delete_blocks_from_html_file(pyapi::handle module, pyapi::handle file_path,
                                           pyapi::handle start_markers);
pyapi::object delete_blocks_from_js_file(pyapi::handle module, pyapi::handle file_path,
                                         pyapi::handle start_markers);

// Listed in the order in which the functions take them after `module`.
inline constexpr std::array removal_parameters{"file_path", "start_markers"};

inline constexpr pyapi::callable delete_blocks_from_html_file_callable{
    pyapi::parameters{"delete_blocks_from_html_file", removal_parameters},
    "Delete blocks of code from an HTML file. A block starts at a line that\n"
    "holds one of the start markers and ends with the line that closes the\n"
    "div elements opened since.\n\n"
    ":param file_path: Path to the HTML file.\n"
    ":param start_markers: List of start markers that signify the beginning\n"
    "    of a block to remove.",
    &delete_blocks_from_html_file};

// Same counting with "{" and "}": a line such as "} else {" adds 0, so the block goes on through
// it. A marker met inside a block restarts the count at that line.
inline constexpr pyapi::callable delete_blocks_from_js_file_callable{
    pyapi::parameters{"delete_blocks_from_js_file", removal_parameters},
    "Delete blocks of code from a JavaScript file. A block starts at a line\n"
    "that holds one of the start markers and ends with the line that closes\n"
    "the curly braces opened since.\n\n"
    ":param file_path: Path to the JavaScript file.\n"
    ":param start_markers: List of start markers that signify the beginning\n"
    "    of a block to remove.",
    &delete_blocks_from_js_file};

}  // namespace installer
