"""The installer's five operations in plain Python, step by step as the
system documents them, with this system's choices: the two- and three-line
insertions write every line once, and a rewrite of a page that the process
may write goes to a staged file that is renamed over the old one, so a failed
write leaves the old content whole; in a folder that refuses new files it
rewrites the page in place.

The tests compare the module with this model: the bytes written, the lines
printed and the errors raised."""
import errno
import os


def _rewrite(file_path, new_lines):
    path = os.fspath(file_path)  # a str or a bytes path
    os.close(os.open(path, os.O_WRONLY))  # a page it may not write is not written
    staged = path + (b".model-staged" if isinstance(path, bytes) else ".model-staged")
    try:
        staged_file = open(staged, "w")
    except OSError as error:
        if not isinstance(error, PermissionError) and error.errno != errno.EROFS:
            raise
        with open(path, "w") as file:  # the folder refuses new files
            file.writelines(new_lines)
        return
    try:
        with staged_file as file:
            file.writelines(new_lines)
        os.replace(staged, path)
    finally:
        if os.path.exists(staged):
            os.remove(staged)


def _insert(file_path, code_to_add, target_line, lines_ahead, joins_anchor_line):
    try:
        with open(file_path, "r") as file:
            lines = file.readlines()
        new_lines = []
        found = False
        already_copied = 0
        for i, line in enumerate(lines):
            if already_copied:
                already_copied -= 1
                continue
            new_lines.append(line)
            if target_line in line and not found:
                if joins_anchor_line and line.endswith("\n"):
                    new_lines[-1] = line.rstrip("\n")
                if lines_ahead and i + lines_ahead < len(lines):
                    new_lines.extend(lines[i + 1:i + 1 + lines_ahead])
                    already_copied = lines_ahead
                new_lines.append(code_to_add)
                found = True
        if not found:
            print(f"Target line '{target_line}' not found in file. Code not added.")
            return
        _rewrite(file_path, new_lines)
    except Exception as e:
        print(f"An error occurred: {e}")


def add_code_after_line(file_path, code_to_add, target_line):
    _insert(file_path, code_to_add, target_line, 0, True)


def add_code_after_two_lines(file_path, code_to_add, target_line):
    _insert(file_path, code_to_add, target_line, 1, False)


def add_code_after_three_lines(file_path, code_to_add, target_line):
    _insert(file_path, code_to_add, target_line, 3, False)


def _delete_blocks(file_path, start_markers, opening, closing):
    with open(file_path, "r") as file:
        lines = file.readlines()
    new_lines = []
    in_block = False
    open_count = 0
    for line in lines:
        if any(marker in line for marker in start_markers):
            in_block = True
            open_count = 0
        if in_block:
            open_count += line.count(opening) - line.count(closing)
            if open_count <= 0:
                in_block = False
        else:
            new_lines.append(line)
    _rewrite(file_path, new_lines)


def delete_blocks_from_html_file(file_path, start_markers):
    _delete_blocks(file_path, start_markers, "<div", "</div>")


def delete_blocks_from_js_file(file_path, start_markers):
    _delete_blocks(file_path, start_markers, "{", "}")
