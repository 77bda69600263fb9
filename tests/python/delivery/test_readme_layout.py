"""The README's layout table keeps up with the tree: every folder that git tracks has a
row, and every file is named in its folder's row, by its name or by its stem (`name`
stands for name.cpp with name.hpp)."""
import os
import re
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))))


def layout_rows():
    """Each row's folders (its first cell) and the rest of the row."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as readme:
        guide = readme.read()
    table = guide.split("\n## Layout\n", 1)[1].split("\n## ", 1)[0]
    rows = {}
    for line in table.splitlines():
        cells = line.split(" | ", 1)
        if line.startswith("| `") and len(cells) == 2:
            for folder in re.findall(r"`([^`]+)/`", cells[0]):
                rows[folder] = cells[1]
    return rows


def tracked_files():
    listing = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True,
                             check=True)
    return listing.stdout.splitlines()


def named(row, name):
    """Whether the row names the file: `name`, or a path ending in it, in backticks."""
    return re.search(r"`(?:[\w./-]*/)?" + re.escape(name) + "`", row) is not None


def test_every_folder_has_a_row():
    rows = layout_rows()
    folders = {os.path.dirname(path) or "." for path in tracked_files()}
    assert sorted(folder for folder in folders if folder not in rows) == []


def test_every_file_is_named_in_its_folders_row():
    rows = layout_rows()
    unnamed = []
    for path in tracked_files():
        row = rows.get(os.path.dirname(path) or ".", "")
        name = os.path.basename(path)
        stem = name.split(".", 1)[0]
        if not named(row, name) and not (stem and named(row, stem)):
            unnamed.append(path)
    assert unnamed == []
