#include "insertion.hpp"

#include "text_file.hpp"

#include <pyapi/containers.hpp>
#include <pyapi/exceptions.hpp>
#include <pyapi/imports.hpp>

namespace installer {

namespace {

// What sets the three insertions apart.
struct InsertionRule {
    // The anchor line loses its line end, so the text continues that line.
    bool joins_anchor_line;
    // Lines after the anchor line that stand ahead of the text when all of
    // them exist (else none does). Each line of the file is written once.
    Py_ssize_t lines_ahead;
};

constexpr InsertionRule after_line{true, 0};
constexpr InsertionRule after_two_lines{false, 1};
constexpr InsertionRule after_three_lines{false, 3};

void drop_line_end(pyapi::handle lines, Py_ssize_t index) {
    const pyapi::object line = pyapi::item(lines, index);
    const Py_ssize_t length = pyapi::text_length(line);
    // The file's last line may have no line end, and then nothing is cut. Only one character goes,
    // so the line's other trailing spaces stay.
    if (length > 0 && pyapi::text_char(line, length - 1) == '\n') {
        pyapi::set_item(lines, index, pyapi::text_slice(line, 0, length - 1));
    }
}

void insert(pyapi::handle module, const InsertionRule& rule, pyapi::handle file_path,
            pyapi::handle code_to_add, pyapi::handle target_line) {
    const pyapi::object lines = read_lines(file_path);
    const Py_ssize_t anchor = first_line_containing(lines, target_line);
    if (anchor < 0) {
        // A missing anchor returns before the list is changed or written, so the file is not
        // touched.
        pyapi::print_line(module,
                          pyapi::text_format("Target line '%U' not found in file. Code not added.",
                                             pyapi::formatted(target_line)));
        return;
    }
    if (rule.joins_anchor_line) {
        drop_line_end(lines, anchor);
    }
    // Decided for the whole group of lines, never for part of it. With the anchor at index 5 and
    // three lines ahead, a list of 9 gives 5 + 3 < 9 and position 9, the end; a list of 8 fails
    // the test and gives position 6, right after the anchor.
    const bool all_ahead_exist = anchor + rule.lines_ahead < pyapi::size(lines);
    const Py_ssize_t position = anchor + 1 + (all_ahead_exist ? rule.lines_ahead : 0);
    pyapi::insert(lines, position, code_to_add);
    replace_lines(file_path, lines);
}

// What the insertion raises is caught as `except Exception` would, and
// printed; binding errors reach the caller before that.
pyapi::object insert_reporting_errors(const InsertionRule& rule, pyapi::handle module,
                                      pyapi::handle file_path, pyapi::handle code_to_add,
                                      pyapi::handle target_line) {
    pyapi::catching(
        PyExc_Exception,
        [&] {
            insert(module, rule, file_path, code_to_add, target_line);
            return pyapi::none();
        },
        [&](pyapi::handle error) {
            pyapi::print_line(module,
                              pyapi::text_format("An error occurred: %U", pyapi::formatted(error)));
        });
    return pyapi::none();
}

}  // namespace

Py_ssize_t first_line_containing(pyapi::handle lines, pyapi::handle target_line) {
    const Py_ssize_t count = pyapi::size(lines);
    for (Py_ssize_t index = 0; index < count; ++index) {
        // An empty target is contained in every string, so it selects the first line; an empty
        // list gives -1.
        if (pyapi::contains(pyapi::item(lines, index), target_line)) {
            return index;
        }
    }
    return -1;
}

pyapi::object add_code_after_line(pyapi::handle module, pyapi::handle file_path,
                                  pyapi::handle code_to_add, pyapi::handle target_line) {
    return insert_reporting_errors(after_line, module, file_path, code_to_add, target_line);
}

pyapi::object add_code_after_two_lines(pyapi::handle module, pyapi::handle file_path,
                                       pyapi::handle code_to_add, pyapi::handle target_line) {
    return insert_reporting_errors(after_two_lines, module, file_path, code_to_add, target_line);
}

pyapi::object add_code_after_three_lines(pyapi::handle module, pyapi::handle file_path,
                                         pyapi::handle code_to_add, pyapi::handle target_line) {
    return insert_reporting_errors(after_three_lines, module, file_path, code_to_add, target_line);
}

}  // namespace installer
