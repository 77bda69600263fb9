#include "text_file.hpp"

#include <pyapi/containers.hpp>
#include <pyapi/imports.hpp>
#include <pyapi/exceptions.hpp>

namespace installer {

namespace {

// The installer's temporary files are named ".<page>.<random>.morandel-tmp"
// beside the page: hidden, and recognisable as its own when a killed
// rewrite has left one behind.
constexpr const char* temporary_suffix = ".morandel-tmp";

// Looked up at every call, as the name in Python code would be.
pyapi::object builtin(const char* name) { return pyapi::attr(pyapi::import("builtins"), name); }

pyapi::object builtin_open() { return builtin("open"); }

bool is_instance(pyapi::handle value, pyapi::handle type) {
    return pyapi::truth(pyapi::call(builtin("isinstance"), value, type));
}

[[noreturn]] void raise_not_regular(pyapi::handle file_path) {
    const pyapi::object message =
        pyapi::call_method(pyapi::text("Not a regular file: {!r}"), "format", file_path);
    pyapi::raise_again(pyapi::call(builtin("OSError"), message));
}

bool mode_is(const char* test, pyapi::handle status) {
    return pyapi::truth(
        pyapi::call_method(pyapi::import("stat"), test, pyapi::attr(status, "st_mode")));
}

bool is_text_or_bytes(pyapi::handle value) {
    return is_instance(value, builtin("str")) || is_instance(value, builtin("bytes"));
}

// The path as the file system takes it: a path-like object's __fspath__()
// once, so that every step of the rewrite names one file. Anything else (a
// descriptor, a value that is no path) is passed on as it is.
pyapi::object file_system_path(pyapi::handle file_path) {
    if (is_text_or_bytes(file_path) ||
        !pyapi::attr_if_present(pyapi::call(builtin("type"), file_path), "__fspath__")) {
        return pyapi::object::borrow(file_path.ptr());
    }
    return pyapi::call(pyapi::attr(pyapi::import("os"), "fspath"), file_path);
}

// A FIFO or a device would block its opening, or be read for ever: a str
// or bytes path to what is neither a regular file nor a folder is refused.
// A path that cannot be examined (missing) and a folder are left to `open`,
// whose error is the one to report; so is any other argument, which `open`
// is the first to see (a path-like object's __fspath__() included).
void refuse_special_file(pyapi::handle file_path) {
    if (!is_text_or_bytes(file_path)) {
        return;
    }
    pyapi::object status;
    pyapi::catching(
        PyExc_Exception,
        [&] {
            status = pyapi::call(pyapi::attr(pyapi::import("os"), "stat"), file_path);
            return pyapi::none();
        },
        [](pyapi::handle) {});
    if (!status || mode_is("S_ISREG", status) || mode_is("S_ISDIR", status)) {
        return;
    }
    raise_not_regular(file_path);
}

// writelines, then the data flushed to the disk, so that a crash after the
// file takes the page's place cannot leave an empty page.
void write_durably(pyapi::handle os, pyapi::handle file, pyapi::handle lines) {
    pyapi::closing(file, [&] {
        pyapi::call_method(file, "writelines", lines);
        pyapi::call_method(file, "flush");
        return pyapi::call(pyapi::attr(os, "fsync"), pyapi::call_method(file, "fileno"));
    });
}

void rewrite_in_place(pyapi::handle os, pyapi::handle file_path, pyapi::handle lines) {
    write_durably(os, pyapi::call(builtin_open(), file_path, pyapi::text("w")), lines);
}

// The folder's entry for the page, flushed after the rename (where the
// platform can open a folder).
void sync_folder(pyapi::handle os, pyapi::handle folder) {
    const pyapi::object directory_flag = pyapi::attr_if_present(os, "O_DIRECTORY");
    if (!directory_flag) {
        return;
    }
    const pyapi::object flags =
        pyapi::call_method(pyapi::attr(os, "O_RDONLY"), "__or__", directory_flag);
    const pyapi::object descriptor = pyapi::call(pyapi::attr(os, "open"), folder, flags);
    pyapi::on_failure([&] { return pyapi::call(pyapi::attr(os, "fsync"), descriptor); },
                      [&] { pyapi::call(pyapi::attr(os, "close"), descriptor); });
    pyapi::call(pyapi::attr(os, "close"), descriptor);
}

// Removes the temporary files of this page that killed rewrites left in
// its folder. What cannot be listed or removed is left: the rewrite itself
// does not depend on it.
void clear_stale_temporaries(pyapi::handle os, pyapi::handle folder, pyapi::handle prefix) {
    pyapi::catching(
        PyExc_OSError,
        [&] {
            const pyapi::object names = pyapi::call(pyapi::attr(os, "listdir"), folder);
            const pyapi::object suffix = pyapi::text(temporary_suffix);
            pyapi::for_each(names, [&](pyapi::handle name) {
                if (!pyapi::truth(pyapi::call_method(name, "startswith", prefix)) ||
                    !pyapi::truth(pyapi::call_method(name, "endswith", suffix))) {
                    return;
                }
                pyapi::catching(
                    PyExc_OSError,
                    [&] {
                        const pyapi::object path =
                            pyapi::call_method(pyapi::attr(os, "path"), "join", folder, name);
                        return pyapi::call(pyapi::attr(os, "remove"), path);
                    },
                    [](pyapi::handle) {});
            });
            return pyapi::none();
        },
        [](pyapi::handle) {});
}

// A folder that refuses new files: no permission, or a read-only file
// system (where rewriting in place then meets the same error on the page).
bool refuses_new_files(pyapi::handle error) {
    if (is_instance(error, builtin("PermissionError"))) {
        return true;
    }
    if (!is_instance(error, builtin("OSError"))) {
        return false;
    }
    return pyapi::equals(pyapi::attr(error, "errno"), pyapi::attr(pyapi::import("errno"), "EROFS"));
}

// tempfile.mkstemp(prefix=prefix, suffix=temporary_suffix, dir=folder):
// (descriptor, path), or nothing when the folder refuses new files.
pyapi::object temporary_file_in(pyapi::handle folder, pyapi::handle prefix) {
    try {
        // mkstemp(suffix, prefix, dir)
        return pyapi::call(pyapi::attr(pyapi::import("tempfile"), "mkstemp"),
                           pyapi::text(temporary_suffix), prefix, folder);
    } catch (const pyapi::error_already_set&) {
        pyapi::object error = pyapi::take_error();
        if (!refuses_new_files(error)) {
            pyapi::raise_again(std::move(error));
        }
        return {};
    }
}

// Gives the new file the page's owner and group where they differ; false
// when the process may not.
bool owned_like_page(pyapi::handle os, pyapi::handle temporary, pyapi::handle page_status) {
    const pyapi::object change_owner = pyapi::attr_if_present(os, "chown");
    if (!change_owner) {
        return true;
    }
    const pyapi::object status = pyapi::call(pyapi::attr(os, "stat"), temporary);
    const pyapi::object owner = pyapi::attr(page_status, "st_uid");
    const pyapi::object group = pyapi::attr(page_status, "st_gid");
    if (pyapi::equals(pyapi::attr(status, "st_uid"), owner) &&
        pyapi::equals(pyapi::attr(status, "st_gid"), group)) {
        return true;
    }
    bool given = true;
    pyapi::catching(
        PyExc_PermissionError, [&] { return pyapi::call(change_owner, temporary, owner, group); },
        [&](pyapi::handle) { given = false; });
    return given;
}

}  // namespace

pyapi::object read_lines(pyapi::handle file_path) {
    refuse_special_file(file_path);
    const pyapi::object file = pyapi::call(builtin_open(), file_path, pyapi::text("r"));
    return pyapi::closing(file,
                          [&] { return pyapi::list_from(pyapi::call_method(file, "readlines")); });
}

void replace_lines(pyapi::handle file_path, pyapi::handle lines) {
    const pyapi::object path = file_system_path(file_path);
    const pyapi::object os = pyapi::import("os");
    const pyapi::object os_path = pyapi::attr(os, "path");
    refuse_special_file(path);
    // Renaming a new file over the page needs no permission on the page
    // itself: it is written only when it could be opened for writing.
    pyapi::call(pyapi::attr(os, "close"),
                pyapi::call(pyapi::attr(os, "open"), path, pyapi::attr(os, "O_WRONLY")));
    const pyapi::object target = pyapi::call(pyapi::attr(os, "fsdecode"),
                                             pyapi::call(pyapi::attr(os_path, "realpath"), path));
    const pyapi::object page_status = pyapi::call(pyapi::attr(os, "stat"), target);
    const pyapi::object folder = pyapi::call(pyapi::attr(os_path, "dirname"), target);
    const pyapi::object prefix = pyapi::call_method(
        pyapi::text(".{}."), "format", pyapi::call(pyapi::attr(os_path, "basename"), target));
    clear_stale_temporaries(os, folder, prefix);

    const pyapi::object made = temporary_file_in(folder, prefix);
    if (!made) {
        rewrite_in_place(os, path, lines);
        return;
    }
    const pyapi::object descriptor = pyapi::item(made, 0);
    const pyapi::object temporary = pyapi::item(made, 1);
    bool replaced = false;
    pyapi::on_failure(
        [&] {
            const pyapi::object file = pyapi::on_failure(
                [&] { return pyapi::call(builtin_open(), descriptor, pyapi::text("w")); },
                [&] { pyapi::call(pyapi::attr(os, "close"), descriptor); });
            write_durably(os, file, lines);
            pyapi::call(pyapi::attr(os, "chmod"), temporary,
                        pyapi::call_method(pyapi::import("stat"), "S_IMODE",
                                           pyapi::attr(page_status, "st_mode")));
            if (owned_like_page(os, temporary, page_status)) {
                pyapi::call(pyapi::attr(os, "replace"), temporary, target);
                replaced = true;
            }
            return pyapi::none();
        },
        [&] { pyapi::call(pyapi::attr(os, "remove"), temporary); });
    if (!replaced) {
        // A file of another owner: rewritten in place, which keeps its owner.
        pyapi::call(pyapi::attr(os, "remove"), temporary);
        rewrite_in_place(os, path, lines);
        return;
    }
    sync_folder(os, folder);
}

}  // namespace installer
