"""What a call of the live session or of the installer needs around it: a
scripted fake host with its clock (pauses cost nothing), a form file, a
small file on disk in the state that the call expects. Each is a factory
of a context manager, entered afresh for every call, so that a call finds
the same world each time and the leak test's calls do not pile up state."""
import contextlib
import os
import shutil
import sys
import tempfile
import time
import weakref

HERE = os.path.dirname(os.path.abspath(__file__))
SESSION_TESTS = os.path.join(os.path.dirname(HERE), "session")
if SESSION_TESTS not in sys.path:
    sys.path.append(SESSION_TESTS)

import scripted_host  # noqa: E402

_FOLDER = tempfile.mkdtemp(prefix="morandel-hardening-")
weakref.finalize(sys.modules[__name__], shutil.rmtree, _FOLDER, True)


def path_of(name):
    """A path of its own (a fresh, non-interned string) in the scenarios' folder."""
    return os.path.join(_FOLDER, name)


@contextlib.contextmanager
def _set(owner, attribute, value):
    original = getattr(owner, attribute)
    setattr(owner, attribute, value)
    try:
        yield
    finally:
        setattr(owner, attribute, original)


def scripted_session(**script):
    """A fresh scripted host (scripted_host.Script(**script)) in place of the
    module's host, chart, date and of time.sleep and time.time."""
    @contextlib.contextmanager
    def entered():
        import Morandel
        host = scripted_host.FakeHost(scripted_host.Script(**script))
        with contextlib.ExitStack() as stack:
            stack.enter_context(_set(Morandel, "Tessivar", host.tessivar))
            stack.enter_context(_set(Morandel, "Live_Graph", host.live_graph))
            stack.enter_context(_set(Morandel, "datetime", scripted_host.SessionDate))
            stack.enter_context(_set(time, "sleep", host.sleep))
            stack.enter_context(_set(time, "time", host.time))
            yield host
    return entered


def file_holding(path, content, then=None):
    """`path` holding `content` (bytes; None: no file there) before the call,
    inside the surroundings made by `then` if given."""
    @contextlib.contextmanager
    def entered():
        if content is None:
            with contextlib.suppress(FileNotFoundError):
                os.remove(path)
        else:
            with open(path, "wb") as file:
                file.write(content)
        with (then() if then else contextlib.nullcontext()):
            yield
    return entered


def form_file(content, then):
    """The host's form file holding `content`, APPDATA pointing at its folder."""
    appdata = path_of("appdata")
    folder = os.path.join(appdata, "Ostrivel_Roulette")
    os.makedirs(folder, exist_ok=True)

    @contextlib.contextmanager
    def entered():
        previous = os.environ.get("APPDATA")
        os.environ["APPDATA"] = appdata
        try:
            with file_holding(os.path.join(folder, "form_data.txt"), content, then)():
                yield
        finally:
            if previous is None:
                del os.environ["APPDATA"]
            else:
                os.environ["APPDATA"] = previous
    return entered
