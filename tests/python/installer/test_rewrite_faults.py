"""The installer's rewrite of a page in hostile surroundings: a page or a
folder it may not write, a page owned by another user, a FIFO for the page,
a rewrite killed half-way, and the flushes that make the new page durable.
Where the plain reading of an operation has an answer (what it prints, what
it raises, the page's bytes afterwards), the module is held to it."""
import contextlib
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

import pytest

import Add_strategy_Morandel as installer
from models import installer as model

UNPRIVILEGED = 65534  # nobody
PAGE = b"alpha\nbeta\ngamma\n"
OPERATIONS = [("add_code_after_line", ("\nX\n", "beta")),
              ("add_code_after_three_lines", ("X\n", "alpha")),
              ("delete_blocks_from_js_file", (["beta"],))]
TEMPORARY = re.compile(r"^\.page\.html\.[^/]+\.morandel-tmp$")


@pytest.fixture
def shared_folder():
    """A folder outside the test's own (which only root may enter), open to
    everyone, removed afterwards whatever its mode."""
    folder = tempfile.mkdtemp(prefix="installer-faults-")
    os.chmod(folder, 0o777)
    if os.geteuid() == 0:
        os.chown(folder, UNPRIVILEGED, UNPRIVILEGED)  # so that its user may change its mode
    yield folder
    os.chmod(folder, 0o755)
    shutil.rmtree(folder)


@contextlib.contextmanager
def unprivileged():
    """Runs the body as an ordinary user: as root, with the effective ids of
    `nobody` for the time of the body."""
    if os.geteuid() != 0:
        yield
        return
    os.setegid(UNPRIVILEGED)
    os.seteuid(UNPRIVILEGED)
    try:
        yield
    finally:
        os.seteuid(0)
        os.setegid(0)


def outcome(operation, path, args, capsys):
    """What a call printed and raised, the page's bytes and the folder's names."""
    try:
        operation(path, *args)
        raised = None
    except Exception as error:  # part of the outcome
        raised = (type(error), str(error))
    with open(path, "rb") as page:
        data = page.read()
    return capsys.readouterr().out, raised, data, sorted(os.listdir(os.path.dirname(path)))


def prepared(folder, page_mode, folder_mode):
    path = os.path.join(folder, "page.html")
    with contextlib.suppress(FileNotFoundError):
        os.chmod(path, 0o666)
    os.chmod(folder, 0o777)
    with open(path, "wb") as page:
        page.write(PAGE)
    os.chmod(path, page_mode)
    os.chmod(folder, folder_mode)
    return path


@pytest.mark.parametrize("page_mode, folder_mode", [(0o444, 0o777), (0o666, 0o555)],
                         ids=["read-only page", "read-only folder"])
@pytest.mark.parametrize("name, args", OPERATIONS)
def test_a_page_or_folder_it_may_not_write_as_the_plain_reading(name, args, page_mode,
                                                                folder_mode, shared_folder,
                                                                capsys):
    """A read-only page is not written (the permission error is printed or
    raised); a writable page in a folder that refuses new files is still
    rewritten, in place."""
    with unprivileged():
        path = prepared(shared_folder, page_mode, folder_mode)
        expected = outcome(getattr(model, name), path, args, capsys)
        path = prepared(shared_folder, page_mode, folder_mode)
        got = outcome(getattr(installer, name), path, args, capsys)
    assert got == expected
    assert (got[2] == PAGE) == (page_mode == 0o444)
    assert stat.S_IMODE(os.stat(path).st_mode) == page_mode


@pytest.mark.skipif(os.geteuid() != 0, reason="making a page of another user needs root")
@pytest.mark.parametrize("name, args", OPERATIONS)
def test_the_page_keeps_its_owner_and_group(name, args, shared_folder, capsys):
    """As root the new page is given the old one's owner; a user who may not
    give it away gets the page rewritten in place, which keeps them too."""
    for owner, runs_as in [(UNPRIVILEGED, contextlib.nullcontext), (0, unprivileged)]:
        path = prepared(shared_folder, 0o666, 0o777)
        os.chown(path, owner, owner)
        with runs_as():
            getattr(installer, name)(path, *args)
        assert capsys.readouterr().out == ""
        status = os.stat(path)
        assert (status.st_uid, status.st_gid) == (owner, owner)
        with open(path, "rb") as page:
            assert page.read() != PAGE
        assert os.listdir(shared_folder) == ["page.html"]


@pytest.mark.parametrize("name, args", OPERATIONS)
def test_a_fifo_for_the_page_is_refused_at_once(name, args, tmp_path, capsys):
    path = str(tmp_path / "page.html")
    os.mkfifo(path)  # opening it would wait for a writer for ever
    expected = f"Not a regular file: {path!r}"
    if name.startswith("delete"):
        with pytest.raises(OSError, match=re.escape(expected)):
            getattr(installer, name)(path, *args)
    else:
        getattr(installer, name)(path, *args)
        assert capsys.readouterr().out == f"An error occurred: {expected}\n"
    assert stat.S_ISFIFO(os.stat(path).st_mode)


def test_stale_temporary_files_are_cleared_by_the_next_rewrite(tmp_path):
    path = tmp_path / "page.html"
    path.write_bytes(PAGE)
    stale = [".page.html.k1ll3d.morandel-tmp", ".page.html.x.morandel-tmp"]
    others = [".page.html.swp", "page.html.morandel-tmp", ".other.html.a.morandel-tmp"]
    for name in stale + others:
        (tmp_path / name).write_bytes(b"half")
    installer.add_code_after_line(str(path), "\nX\n", "beta")
    assert path.read_bytes() == PAGE.replace(b"beta\n", b"beta\nX\n")
    assert sorted(os.listdir(tmp_path)) == sorted(others + ["page.html"])


def test_the_new_page_is_flushed_before_it_takes_the_old_ones_place(tmp_path, monkeypatch):
    path = tmp_path / "page.html"
    path.write_bytes(PAGE)
    steps = []
    real_fsync, real_replace = os.fsync, os.replace

    def fsync(descriptor):
        name = os.readlink(f"/proc/self/fd/{descriptor}")
        steps.append(("fsync", "folder" if os.path.isdir(name) else os.path.basename(name)))
        real_fsync(descriptor)

    def replace(source, destination):
        steps.append(("replace", os.path.basename(source), os.path.basename(destination)))
        real_replace(source, destination)

    monkeypatch.setattr(os, "fsync", fsync)
    monkeypatch.setattr(os, "replace", replace)
    installer.add_code_after_line(str(path), "\nX\n", "beta")
    (_, written), (_, source, destination), folder = steps
    assert TEMPORARY.match(written) and source == written and destination == "page.html"
    assert folder == ("fsync", "folder")
    assert path.read_bytes() == PAGE.replace(b"beta\n", b"beta\nX\n")


REWRITER = """
import sys
sys.path.insert(0, sys.argv[1])
import Add_strategy_Morandel as installer
print("ready", flush=True)
while True:
    installer.add_code_after_line(sys.argv[2], "\\nX\\n", "anchor")
"""


def test_a_killed_rewrite_leaves_a_whole_page_and_nothing_that_stays(tmp_path):
    """A few kills at random moments of rewrites of a 4 MiB page: the page is
    always a whole version of itself, and what a kill leaves beside it is a
    recognisable temporary file that the next rewrite clears."""
    path = tmp_path / "page.html"
    head, tail = b"anchor\n", b"y" * 99 + b"\n"
    path.write_bytes(head + tail * ((4 << 20) // len(tail)))
    original_tail = path.read_bytes()[len(head):]
    module_folder = os.path.dirname(installer.__file__)
    for kill in range(4):
        child = subprocess.Popen([sys.executable, "-c", REWRITER, module_folder, str(path)],
                                 stdout=subprocess.PIPE, text=True)
        while child.stdout.readline() not in ("ready\n", ""):
            pass  # the installer's own import reports its missing page first
        time.sleep(0.05 + 0.07 * kill)
        child.send_signal(signal.SIGKILL)
        child.wait()
        child.stdout.close()
        data = path.read_bytes()
        inserted = data[len(head):len(data) - len(original_tail)]
        assert data.startswith(head) and data.endswith(original_tail)
        assert inserted == b"X\n" * (len(inserted) // 2), "a page cut short"
        others = [name for name in os.listdir(tmp_path) if name != "page.html"]
        assert all(TEMPORARY.match(name) for name in others), others
    installer.add_code_after_line(str(path), "\nX\n", "anchor")
    assert os.listdir(tmp_path) == ["page.html"]


def test_the_import_with_a_fifo_for_the_page_reports_it_and_succeeds(tmp_path):
    shutil.copy(installer.__file__, tmp_path)
    page = tmp_path / "index.html"
    os.mkfifo(page)
    finished = subprocess.run([sys.executable, "-c", "import Add_strategy_Morandel"],
                              cwd=tmp_path, env=dict(os.environ, PYTHONPATH=str(tmp_path)),
                              capture_output=True, text=True, timeout=60)
    assert (finished.returncode, finished.stderr) == (0, "")
    assert finished.stdout == f"An error occurred: Not a regular file: {str(page)!r}\n"
