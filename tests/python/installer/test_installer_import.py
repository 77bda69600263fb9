"""Importing the installer in a fresh interpreter, with a copy of the built
module in a folder beside a host page: the Morandel option lands under the
Varekine option once, and the import succeeds whatever the page holds."""
import html.parser
import importlib.util
import json
import os
import shutil
import subprocess
import sys

import pytest

MODULE = importlib.util.find_spec("Add_strategy_Morandel").origin
ANCHOR = '<option value="Varekine">Varekine</option> '
OPTION_LINE = " " * 44 + '<option value="Morandel">Morandel</option>\n'
NOT_FOUND = f"Target line '{ANCHOR}' not found in file. Code not added.\n"

PAGE_LINES = [
    "<!DOCTYPE html>\n",
    "<html>\n",
    "<body>\n",
    "    <form>\n",
    '        <select id="strategy" name="strategy">\n',
    '            <option value="Sorvane">Sorvane</option>\n',
    f"            {ANCHOR}\n",
    '            <option value="Quillet">Quillet</option>\n',
    "        </select>\n",
    "    </form>\n",
    "</body>\n",
    "</html>\n",
]
ANCHOR_INDEX = 6
SCRIPT = b"function MARK() {\n  return 1;\n}\n"


class SelectReader(html.parser.HTMLParser):
    """The page's select elements with their options (value, text)."""

    def __init__(self):
        super().__init__()
        self.selects = []
        self.option = None

    def handle_starttag(self, tag, attrs):
        if tag == "select":
            self.selects.append((dict(attrs), []))
        elif tag == "option":
            self.option = [dict(attrs).get("value"), ""]

    def handle_data(self, data):
        if self.option is not None:
            self.option[1] += data

    def handle_endtag(self, tag):
        if tag == "option":
            self.selects[-1][1].append(tuple(self.option))
            self.option = None


def selects_of(data):
    reader = SelectReader()
    reader.feed(data.decode())
    reader.close()
    return reader.selects


def installed_beside(folder, page=None):
    folder.mkdir(exist_ok=True)
    shutil.copy(MODULE, folder)
    (folder / "scripts.js").write_bytes(SCRIPT)
    if page is not None:
        (folder / "index.html").write_bytes(page)
    return folder


def start(folder, code="import Add_strategy_Morandel"):
    """A fresh interpreter that finds the installer only in `folder`."""
    environment = dict(os.environ, PYTHONPATH=str(folder))
    finished = subprocess.run([sys.executable, "-c", code], cwd=folder, env=environment,
                              capture_output=True, text=True)
    assert finished.returncode == 0, finished.stderr
    return finished.stdout


def page_bytes(lines, line_end="\n"):
    return "".join(lines).replace("\n", line_end).encode()


def with_option(lines):
    return lines[:ANCHOR_INDEX + 1] + [OPTION_LINE] + lines[ANCHOR_INDEX + 1:]


@pytest.mark.parametrize("line_end", ["\n", "\r\n", "\r"])
def test_option_stands_under_the_varekine_option(line_end, tmp_path):
    folder = installed_beside(tmp_path / "host", page_bytes(PAGE_LINES, line_end))
    assert start(folder) == ""
    page = (folder / "index.html").read_bytes()
    assert page == page_bytes(with_option(PAGE_LINES), os.linesep)
    (attributes, options), = selects_of(page)
    (original_attributes, original_options), = selects_of(page_bytes(PAGE_LINES))
    assert attributes == original_attributes
    assert options == (original_options[:2] + [("Morandel", "Morandel")]
                       + original_options[2:])
    assert (folder / "scripts.js").read_bytes() == SCRIPT


def test_names_bound_by_the_import(tmp_path):
    folder = installed_beside(tmp_path / "host", page_bytes(PAGE_LINES))
    printed = start(folder, "import json, Add_strategy_Morandel as m\n"
                            "names = [n for n in vars(m) if not n.startswith('__')]\n"
                            "print(json.dumps([names, m.code1, m.base_path, m.file_path_html,\n"
                            "                  m.file_path_js, m.os.__name__, m.sys.__name__]))")
    names, code1, base_path, html_path, js_path, os_name, sys_name = json.loads(printed)
    assert names == ["os", "sys", "add_code_after_line", "add_code_after_two_lines",
                     "add_code_after_three_lines", "delete_blocks_from_html_file",
                     "delete_blocks_from_js_file", "code1", "base_path", "file_path_html",
                     "file_path_js"]
    assert code1 == "\n" + OPTION_LINE and len(code1) == 88
    assert base_path == os.path.abspath(folder)
    assert (html_path, js_path) == (os.path.join(base_path, "index.html"),
                                    os.path.join(base_path, "scripts.js"))
    assert (os_name, sys_name) == ("os", "sys")


@pytest.mark.parametrize("page", [
    page_bytes(PAGE_LINES).replace(ANCHOR.encode(), ANCHOR.rstrip().encode()),
    page_bytes(PAGE_LINES).replace(b"Varekine", b"varekine"),
    b"",
])
def test_page_without_the_anchor_is_left_alone(page, tmp_path):
    folder = installed_beside(tmp_path / "host", page)
    assert start(folder) == NOT_FOUND
    assert (folder / "index.html").read_bytes() == page


def test_missing_page_is_reported_and_the_import_succeeds(tmp_path):
    folder = installed_beside(tmp_path / "host")
    printed = start(folder, "import Add_strategy_Morandel as m; print(m.file_path_html)")
    page = os.path.join(os.path.abspath(folder), "index.html")
    assert printed == f"An error occurred: [Errno 2] No such file or directory: '{page}'\n{page}\n"
    assert sorted(os.listdir(folder)) == sorted([os.path.basename(MODULE), "scripts.js"])


@pytest.mark.parametrize("code", [
    "import Add_strategy_Morandel\nimport Add_strategy_Morandel",
    "import importlib\nfor _ in range(3): importlib.import_module('Add_strategy_Morandel')",
    # A fresh module object runs the import step again; the option is there.
    "import sys\nimport Add_strategy_Morandel\ndel sys.modules['Add_strategy_Morandel']\n"
    "import Add_strategy_Morandel",
])
def test_second_import_in_one_process(code, tmp_path):
    folder = installed_beside(tmp_path / "host", page_bytes(PAGE_LINES))
    assert start(folder, code) == ""
    assert (folder / "index.html").read_bytes() == page_bytes(with_option(PAGE_LINES))


def test_later_starts_on_a_persistent_page_add_no_copy(tmp_path):
    folder = installed_beside(tmp_path / "host", page_bytes(PAGE_LINES))
    for _ in range(3):
        assert start(folder) == ""
    assert (folder / "index.html").read_bytes() == page_bytes(with_option(PAGE_LINES))


def test_option_elsewhere_than_under_the_anchor_counts_as_absent(tmp_path):
    moved = PAGE_LINES[:ANCHOR_INDEX + 2] + [OPTION_LINE] + PAGE_LINES[ANCHOR_INDEX + 2:]
    folder = installed_beside(tmp_path / "host", page_bytes(moved))
    assert start(folder) == ""
    assert (folder / "index.html").read_bytes() == page_bytes(with_option(moved))


def test_add_code_after_line_itself_inserts_on_every_call(tmp_path):
    folder = installed_beside(tmp_path / "host", page_bytes(PAGE_LINES))
    start(folder, "import Add_strategy_Morandel as m\n"
                  f"m.add_code_after_line(m.file_path_html, m.code1, {ANCHOR!r})")
    expected = PAGE_LINES[:ANCHOR_INDEX + 1] + [OPTION_LINE] * 2 + PAGE_LINES[ANCHOR_INDEX + 1:]
    assert (folder / "index.html").read_bytes() == page_bytes(expected)


def test_packaged_host_edits_the_unpacked_page(tmp_path):
    folder = installed_beside(tmp_path / "host", page_bytes(PAGE_LINES))
    unpacked = tmp_path / "unpacked"
    unpacked.mkdir()
    (unpacked / "index.html").write_bytes(page_bytes(PAGE_LINES))
    printed = start(folder, f"import sys; sys._MEIPASS = {str(unpacked)!r}\n"
                            "import Add_strategy_Morandel as m; print(m.base_path, m.file_path_js)")
    assert printed == f"{unpacked} {unpacked / 'scripts.js'}\n"
    assert (unpacked / "index.html").read_bytes() == page_bytes(with_option(PAGE_LINES))
    assert (folder / "index.html").read_bytes() == page_bytes(PAGE_LINES)
