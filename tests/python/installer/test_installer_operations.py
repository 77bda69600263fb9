"""The installer's five operations against the plain Python model, over a
table of small files: the exact bytes written, the printed lines, the errors
raised and what else stands in the folder afterwards. A few cases are also
spelled out by hand, so that the model itself is held to the documented
results."""
import builtins
import inspect
import os
import stat

import pytest

import Add_strategy_Morandel as installer
from models import installer as model

INSERTIONS = ["add_code_after_line", "add_code_after_two_lines", "add_code_after_three_lines"]
REMOVALS = ["delete_blocks_from_html_file", "delete_blocks_from_js_file"]

FIXTURES = {
    "line_feeds": b"alpha\nbeta\ngamma\ndelta\nepsilon\n",
    "crlf": b"alpha\r\nbeta\r\ngamma\r\ndelta\r\nepsilon\r\n",
    "lone_cr": b"alpha\rbeta\rgamma\rdelta\repsilon\r",
    "mixed_ends_no_final": b"alpha\r\nbeta\rgamma\ndelta\r\nepsilon",
    "no_final_newline": b"alpha\nbeta\ngamma",
    "single_line": b"beta\n",
    "empty": b"",
    "blank_lines": b"\n\nbeta\n\n",
    "anchor_repeated": b"beta one\nbeta two\nbeta three\nomega\n",
    "trailing_space": b'<option value="Varekine">Varekine</option>\n'
                      b'<option value="Varekine">Varekine</option> \n</select>\n',
    "non_ascii": "caf\u00e9\nbeta \u00fcn\u00efcode {\n\u20ac }\n".encode(),
    "blocks": b"<div id=a>\nMARK <div>\n<div>{\n</div>}\n</div>\n}\nbeta\n",
    "undecodable": b"alpha\n\xff\xfe beta\n",
}

ANCHORS = ["beta", "gamma", "epsilon", "delta", "alpha", "", "absent", "BETA",
           '<option value="Varekine">Varekine</option> ', "\u00fcn\u00efcode", 5]
CODES = ["\nX\n", "X", "X\n", "", "\r\nX\r\n", "Y1\nY2\n", 5, "\udcff"]
MARKERS = [[], [""], ["MARK"], ["absent", "beta"], ["gamma", "alpha"], ("delta",),
           ["{"], [5], 5, None]


def called(operation, args, capsys):
    """The printed lines of a call and the error it raised (type and text)."""
    try:
        operation(*args)
        raised = None
    except BaseException as error:  # what gets through is part of the outcome
        raised = (type(error), str(error))
    return capsys.readouterr().out, raised


def file_outcome(operation, path, content, args, capsys):
    """A call's outcome, with the file's bytes and the folder's listing after it."""
    if content is not None:
        path.write_bytes(content)
    printed, raised = called(operation, (str(path), *args), capsys)
    data = path.read_bytes() if path.is_file() else None
    return data, sorted(os.listdir(path.parent)), printed, raised


def compare_with_model(name, path, content, args, capsys):
    expected = file_outcome(getattr(model, name), path, content, args, capsys)
    got = file_outcome(getattr(installer, name), path, content, args, capsys)
    assert got == expected, (name, content, args)
    return got


@pytest.mark.parametrize("fixture", FIXTURES)
@pytest.mark.parametrize("name", INSERTIONS)
def test_insertion_matches_the_model(name, fixture, tmp_path, capsys):
    for anchor in ANCHORS:
        for code in CODES:
            compare_with_model(name, tmp_path / "page.txt", FIXTURES[fixture],
                               (code, anchor), capsys)


@pytest.mark.parametrize("fixture", FIXTURES)
@pytest.mark.parametrize("name", REMOVALS)
def test_removal_matches_the_model(name, fixture, tmp_path, capsys):
    for markers in MARKERS:
        _, _, printed, _ = compare_with_model(name, tmp_path / "page.txt", FIXTURES[fixture],
                                              (markers,), capsys)
        assert printed == ""


@pytest.mark.parametrize("name", INSERTIONS + REMOVALS)
def test_unusable_path_matches_the_model(name, tmp_path, capsys):
    args = ("X", "beta") if name in INSERTIONS else (["beta"],)
    (tmp_path / "folder").mkdir()
    for path in (tmp_path / "missing.txt", tmp_path / "folder"):
        compare_with_model(name, path, None, args, capsys)
    assert (called(getattr(installer, name), (None, *args), capsys)
            == called(getattr(model, name), (None, *args), capsys))
    assert sorted(os.listdir(tmp_path)) == ["folder"]


# Spelled out by hand: file, operation, code, anchor, the file afterwards.
HAND_INSERTIONS = [
    (b"A\nB\nC\n", "add_code_after_line", "\nX\n", "B", b"A\nB\nX\nC\n"),
    (b"A\nB", "add_code_after_line", "\nX\n", "B", b"A\nB\nX\n"),
    (b"A\nB\nC\n", "add_code_after_line", "X", "B", b"A\nBXC\n"),
    (b"A\r\nB\r\nC\r\n", "add_code_after_line", "\nX\n", "B", b"A\nB\nX\nC\n"),
    (b"B1\nB2\n", "add_code_after_line", "\nX\n", "B", b"B1\nX\nB2\n"),
    (b"A\nB\nC\n", "add_code_after_line", "\nX\n", "", b"A\nX\nB\nC\n"),
    (b"A\nB\nC\nD\n", "add_code_after_two_lines", "X\n", "B", b"A\nB\nC\nX\nD\n"),
    (b"A\nB\n", "add_code_after_two_lines", "X\n", "B", b"A\nB\nX\n"),
    (b"A\nB\nC\nD\nE\nF\n", "add_code_after_three_lines", "X\n", "B",
     b"A\nB\nC\nD\nE\nX\nF\n"),
    (b"A\nB\nC\nD\n", "add_code_after_three_lines", "X\n", "A", b"A\nB\nC\nD\nX\n"),
    (b"A\nB\nC\nD\n", "add_code_after_three_lines", "X\n", "B", b"A\nB\nX\nC\nD\n"),
]


@pytest.mark.parametrize("content, name, code, anchor, expected", HAND_INSERTIONS)
def test_insertion_by_hand(content, name, code, anchor, expected, tmp_path, capsys):
    path = tmp_path / "page.txt"
    path.write_bytes(content)
    getattr(installer, name)(str(path), code, anchor)
    assert path.read_bytes() == expected
    assert capsys.readouterr().out == ""


def test_every_run_inserts_again(tmp_path):
    path = tmp_path / "page.txt"
    path.write_bytes(b"A\nB\nC\n")
    for _ in range(3):
        installer.add_code_after_line(str(path), "\nX\n", "B")
    assert path.read_bytes() == b"A\nB\nX\nX\nX\nC\n"


def test_printed_lines(tmp_path, capsys):
    path = tmp_path / "page.txt"
    path.write_bytes(b"<option>Varekine</option>\n")
    installer.add_code_after_line(str(path), "\nX\n", "Varekine</option> ")
    installer.add_code_after_line(str(path / "nothing"), "\nX\n", "Varekine")
    assert capsys.readouterr().out == (
        "Target line 'Varekine</option> ' not found in file. Code not added.\n"
        f"An error occurred: [Errno 20] Not a directory: '{path / 'nothing'}'\n")
    assert path.read_bytes() == b"<option>Varekine</option>\n"


# Nesting cases written with O for the opening token and C for the closing
# one: lines of the file, and the positions of the lines that stay.
NESTING = [
    ("marker line without opening", ["a", "MARK", "b"], [0, 2]),
    ("opens and closes on its line", ["a", "MARK O x C", "b"], [0, 2]),
    ("nested", ["a", "MARK O", " O", " C", " O C", "C", "b"], [0, 6]),
    ("marker inside an open block", ["a", "MARK O", "O", "MARK O", "C", "C", "C", "b"],
     [0, 5, 6, 7]),
    ("never closed", ["a", "MARK O", "O", "C", "b"], [0]),
    ("count below zero", ["a", "MARK O", "C C", "b", "C"], [0, 3, 4]),
    ("opening on the next line", ["MARK()", "O", "body", "C", "after"], [1, 2, 3, 4]),
    ("two blocks", ["MARK O", "C", "kept", "MARK O", "C", "end"], [2, 5]),
]
TOKENS = {"delete_blocks_from_html_file": ("<div>", "</div>"),
          "delete_blocks_from_js_file": ("{", "}")}


@pytest.mark.parametrize("name", REMOVALS)
@pytest.mark.parametrize("case, lines, kept", NESTING, ids=[case[0] for case in NESTING])
def test_removal_nesting(name, case, lines, kept, tmp_path, capsys):
    opening, closing = TOKENS[name]
    rendered = [line.replace("O", opening).replace("C", closing) + "\n" for line in lines]
    data, _, _, raised = compare_with_model(name, tmp_path / "page", "".join(rendered).encode(),
                                            (["MARK"],), capsys)
    assert raised is None and data == "".join(rendered[i] for i in kept).encode()


@pytest.mark.parametrize("name, lines, kept", [
    ("delete_blocks_from_html_file", ["MARK <div>", "<DIV>", "</div>", "b"], [3]),
    ("delete_blocks_from_html_file", ["MARK <divider>", "x", "</div>", "b"], [3]),
    ("delete_blocks_from_html_file", ["MARK <div>", "<!-- <div> -->", "</div>", "</div>", "b"],
     [4]),
    ("delete_blocks_from_js_file", ["MARK {", "s = '}'", "b"], [2]),
    ("delete_blocks_from_js_file", ["MARK {", "r = /{/", "}", "}", "b"], [4]),
])
def test_removal_counts_tokens_anywhere(name, lines, kept, tmp_path):
    path = tmp_path / "page"
    path.write_text("".join(line + "\n" for line in lines))
    getattr(installer, name)(str(path), ["MARK"])
    assert path.read_text() == "".join(lines[i] + "\n" for i in kept)


@pytest.mark.parametrize("name", REMOVALS)
@pytest.mark.parametrize("markers, expected", [([], b"a\nb\n"), ([""], b"")])
def test_removal_rewrites_every_time(name, markers, expected, tmp_path):
    path = tmp_path / "page"
    path.write_bytes(b"a\r\nb\r\n")
    getattr(installer, name)(str(path), markers)
    assert path.read_bytes() == expected


def test_failed_write_keeps_the_old_content(tmp_path, capsys):
    path = tmp_path / "page.txt"
    path.write_bytes(b"A\r\nB\r\nC\r\n")
    for code, description in [(5, "write() argument must be str, not int"),
                              ("\udcff", "'utf-8' codec can't encode character '\\udcff' "
                                         "in position 0: surrogates not allowed")]:
        installer.add_code_after_two_lines(str(path), code, "A")
        assert capsys.readouterr().out == f"An error occurred: {description}\n"
        assert path.read_bytes() == b"A\r\nB\r\nC\r\n"
        assert os.listdir(tmp_path) == ["page.txt"]


@pytest.mark.parametrize("name, args", [("add_code_after_line", ("\nX\n", "B")),
                                        ("delete_blocks_from_js_file", (["B"],))])
def test_rewrite_keeps_permissions_and_links(name, args, tmp_path):
    target = tmp_path / "real.txt"
    target.write_bytes(b"A\nB\nC\n")
    target.chmod(0o640)
    link = tmp_path / "link.txt"
    link.symlink_to(target)
    getattr(installer, name)(str(link), *args)
    assert link.is_symlink() and target.read_bytes() != b"A\nB\nC\n"
    assert stat.S_IMODE(target.stat().st_mode) == 0o640
    assert sorted(os.listdir(tmp_path)) == ["link.txt", "real.txt"]


@pytest.mark.parametrize("name", INSERTIONS + REMOVALS)
@pytest.mark.parametrize("error", [ValueError("boom"), OSError(5, "no luck"), MemoryError(),
                                   KeyboardInterrupt(), SystemExit(3), GeneratorExit()])
def test_what_is_caught(name, error, tmp_path, monkeypatch, capsys):
    """The insertions catch what `except Exception` catches; the removals
    nothing. The error comes from the interpreter's own `open`."""
    def failing_open(*args, **kwargs):
        raise error

    args = (str(tmp_path / "page"), "X", "B") if name in INSERTIONS else (
        str(tmp_path / "page"), ["B"])
    with monkeypatch.context() as patch:
        patch.setattr(builtins, "open", failing_open)
        expected = called(getattr(model, name), args, capsys)
        got = called(getattr(installer, name), args, capsys)
    assert got == expected
    assert (got[1] is None) == (name in INSERTIONS and isinstance(error, Exception))


def test_print_is_resolved_as_a_module_global(tmp_path, monkeypatch, capsys):
    printed = []
    monkeypatch.setattr(installer, "print", printed.append, raising=False)
    installer.add_code_after_three_lines(str(tmp_path / "missing"), "X", "B")
    assert capsys.readouterr().out == ""
    assert printed == [f"An error occurred: [Errno 2] No such file or directory: "
                       f"'{tmp_path / 'missing'}'"]


def test_an_error_while_reporting_keeps_the_first_as_context(tmp_path, monkeypatch):
    def broken_print(line):
        raise RuntimeError("no output")

    monkeypatch.setattr(installer, "print", broken_print, raising=False)
    with pytest.raises(RuntimeError) as raised:
        installer.add_code_after_line(str(tmp_path / "missing"), "X", "B")
    assert isinstance(raised.value.__context__, FileNotFoundError)


def argument_shapes(parameters):
    values = [f"value_{name}" for name in parameters]
    first = parameters[0]
    return [
        ((), {}),
        (values[:1], {}),
        ((), dict(zip(parameters[1:], values[1:]))),
        (values + ["surplus"], {}),
        (values + ["surplus", "more"], {}),
        (values, {"extra": 1}),
        (values[:1], {first: "again"}),
        (values + ["surplus"], {"extra": 1}),
        (values[1:], {first: "again"}),
    ]


@pytest.mark.parametrize("name", INSERTIONS + REMOVALS)
def test_arguments_bind_as_a_plain_def(name):
    operation, plain = getattr(installer, name), getattr(model, name)
    assert inspect.signature(operation) == inspect.signature(plain)
    assert operation.__name__ == name and operation.__module__ == "Add_strategy_Morandel"
    for args, kwargs in argument_shapes(list(inspect.signature(plain).parameters)):
        with pytest.raises(TypeError) as expected:
            plain(*args, **kwargs)
        with pytest.raises(TypeError) as got:
            operation(*args, **kwargs)
        assert str(got.value) == str(expected.value), (args, kwargs)


@pytest.mark.parametrize("name, kind", [("delete_blocks_from_html_file", "HTML"),
                                        ("delete_blocks_from_js_file", "JavaScript")])
def test_removal_help_names_its_parameters(name, kind):
    help_text = " ".join(inspect.getdoc(getattr(installer, name)).split())
    assert f"{kind} file" in help_text
    assert ":param file_path:" in help_text and ":param start_markers:" in help_text
    assert "beginning of a block to remove" in help_text
