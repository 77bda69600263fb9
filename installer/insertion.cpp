#include "insertion.hpp"

#include "text_file.hpp"

#include <pyapi/arguments.hpp>
#include <pyapi/call.hpp>
#include <pyapi/exceptions.hpp>
#include <pyapi/module.hpp>

namespace installer {

namespace {

// What sets the three insertions apart.
struct InsertionRule {
    pyapi::parameters<3> signature;
    // The anchor line loses its line end, so the text continues that line.
    bool joins_anchor_line;
    // Lines after the anchor line that stand ahead of the text when all of
    // them exist (else none does). Each line of the file is written once.
    Py_ssize_t lines_ahead;
};

constexpr std::array insertion_parameters{"file_path", "code_to_add", "target_line"};

const InsertionRule after_line{{"add_code_after_line", insertion_parameters}, true, 0};
const InsertionRule after_two_lines{{"add_code_after_two_lines", insertion_parameters}, false, 1};
const InsertionRule after_three_lines{
    {"add_code_after_three_lines", insertion_parameters}, false, 3};

// print(line), with `print` resolved as in the module's own code, so the
// line goes to sys.stdout as it stands at the time of the call.
void print_line(pyapi::handle module, const pyapi::object& line) {
    pyapi::call(pyapi::module_global(module, "print"), line);
}

// The value as a replacement field of an f-string shows it: format(value, ""),
// which a str subclass or an exception may define for itself.
pyapi::object formatted(pyapi::handle value) {
    return pyapi::checked(PyObject_Format(value.ptr(), nullptr));
}

void drop_line_end(pyapi::handle lines, Py_ssize_t index) {
    const pyapi::object line = pyapi::list_item(lines, index);
    const Py_ssize_t length = PyUnicode_GetLength(line.ptr());
    if (length < 0) {
        throw pyapi::error_already_set{};
    }
    if (length > 0 && PyUnicode_ReadChar(line.ptr(), length - 1) == '\n') {
        pyapi::object shortened = pyapi::checked(PyUnicode_Substring(line.ptr(), 0, length - 1));
        pyapi::check_status(PyList_SetItem(lines.ptr(), index, shortened.release()));
    }
}

void insert(pyapi::handle module, const InsertionRule& rule, pyapi::handle file_path,
            pyapi::handle code_to_add, pyapi::handle target_line) {
    const pyapi::object lines = read_lines(file_path);
    const Py_ssize_t anchor = first_line_containing(lines, target_line);
    if (anchor < 0) {
        print_line(module, pyapi::checked(PyUnicode_FromFormat(
                               "Target line '%U' not found in file. Code not added.",
                               formatted(target_line).ptr())));
        return;
    }
    if (rule.joins_anchor_line) {
        drop_line_end(lines, anchor);
    }
    const bool all_ahead_exist = anchor + rule.lines_ahead < PyList_Size(lines.ptr());
    const Py_ssize_t position = anchor + 1 + (all_ahead_exist ? rule.lines_ahead : 0);
    pyapi::check_status(PyList_Insert(lines.ptr(), position, code_to_add.ptr()));
    replace_lines(file_path, lines);
}

// The callable: binding errors reach the caller; what the insertion raises
// is caught as `except Exception` would, and printed.
PyObject* insertion_callable(const InsertionRule& rule, PyObject* module, PyObject* const* args,
                             Py_ssize_t nargs, PyObject* kwnames) noexcept {
    return pyapi::guarded([&] {
        const auto bound = pyapi::bind(rule.signature, args, nargs, kwnames);
        const pyapi::handle file_path = bound[0];
        const pyapi::handle code_to_add = bound[1];
        const pyapi::handle target_line = bound[2];
        pyapi::catching(
            PyExc_Exception,
            [&] {
                insert(module, rule, file_path, code_to_add, target_line);
                return pyapi::none();
            },
            [&](pyapi::handle error) {
                print_line(module, pyapi::checked(PyUnicode_FromFormat(
                                       "An error occurred: %U", formatted(error).ptr())));
            });
        return pyapi::none();
    });
}

}  // namespace

Py_ssize_t first_line_containing(pyapi::handle lines, pyapi::handle target_line) {
    const Py_ssize_t count = PyList_Size(lines.ptr());
    if (count < 0) {
        throw pyapi::error_already_set{};
    }
    for (Py_ssize_t index = 0; index < count; ++index) {
        if (pyapi::contains(pyapi::list_item(lines, index), target_line)) {
            return index;
        }
    }
    return -1;
}

PyObject* add_code_after_line(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                              PyObject* kwnames) noexcept {
    return insertion_callable(after_line, module, args, nargs, kwnames);
}

PyObject* add_code_after_two_lines(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                                   PyObject* kwnames) noexcept {
    return insertion_callable(after_two_lines, module, args, nargs, kwnames);
}

PyObject* add_code_after_three_lines(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                                     PyObject* kwnames) noexcept {
    return insertion_callable(after_three_lines, module, args, nargs, kwnames);
}

const char add_code_after_line_doc[] =
    "add_code_after_line($module, /, file_path, code_to_add, target_line)\n--\n\n"
    "Insert code_to_add into the text file after the first line that contains\n"
    "target_line. That line loses its line end, so the text continues it: to\n"
    "stand on lines of its own, the text begins and ends with a line feed.\n"
    "A missing anchor or any error is reported as one printed line.";

const char add_code_after_two_lines_doc[] =
    "add_code_after_two_lines($module, /, file_path, code_to_add, target_line)\n--\n\n"
    "Insert code_to_add into the text file after the first line that contains\n"
    "target_line and the line after it (when there is one). A missing anchor\n"
    "or any error is reported as one printed line.";

const char add_code_after_three_lines_doc[] =
    "add_code_after_three_lines($module, /, file_path, code_to_add, target_line)\n--\n\n"
    "Insert code_to_add into the text file after the first line that contains\n"
    "target_line and the three lines after it (directly after the anchor line\n"
    "when fewer follow). A missing anchor or any error is reported as one\n"
    "printed line.";

}  // namespace installer
