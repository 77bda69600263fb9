// The installer's files, read and written whole as text through the
// interpreter's own `open` (default encoding, universal newlines), so line
// ends, encodings and error descriptions are the interpreter's.
#pragma once

#include <pyapi/object.hpp>

namespace installer {

// `open(file_path, "r").readlines()`, the file closed again: a list of str
// lines, each ending in one line feed except perhaps the last. A FIFO or a
// device is refused before it is opened.
pyapi::object read_lines(pyapi::handle file_path);

// Replaces the content of the file by `lines`, written one after the other
// as `writelines` does, when the process may open the file for writing.
// The lines go to a temporary file beside it, flushed to the disk, that is
// then renamed over it with the old file's permission bits, owner and group,
// so that neither a failure while writing nor a crash leaves less than the
// old content or the new one. Where the folder refuses the temporary file,
// or the process may not give it the owner or group, the file is rewritten
// in place. Through a symbolic link, the file it names is the one replaced.
void replace_lines(pyapi::handle file_path, pyapi::handle lines);

}  // namespace installer
