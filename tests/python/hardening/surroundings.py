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
from dataclasses import dataclass

from hostile import RAISED, Fresh, HostError
from models import scripted_host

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


@contextlib.contextmanager
def hosted(script):
    """A fresh fake host answering from `script` in place of the module's
    host, chart, date and of time.sleep and time.time."""
    import Morandel
    host = scripted_host.FakeHost(script)
    with contextlib.ExitStack() as stack:
        stack.enter_context(_set(Morandel, "Tessivar", host.tessivar))
        stack.enter_context(_set(Morandel, "Live_Graph", host.live_graph))
        stack.enter_context(_set(Morandel, "datetime", scripted_host.SessionDate))
        stack.enter_context(_set(time, "sleep", host.sleep))
        stack.enter_context(_set(time, "time", host.time))
        yield host


def typed_trace(host):
    """The host's calls, each with the kinds of all its values, as text."""
    return [repr(scripted_host.typed(entry)) for entry in host.trace]


def scripted_session(**script):
    """A factory of hosted(scripted_host.Script(**script))."""
    return lambda: hosted(scripted_host.Script(**script))


def _made(answer):
    return answer.make() if isinstance(answer, Fresh) else answer


class _JunkScript(scripted_host.Script):
    def __init__(self, answers):
        super().__init__(results=tuple(map(_made, answers.results)))
        self.junk = answers
        self.calls = 0

    def answer(self, operation, args):
        self.calls += 1
        if self.junk.fail_at and self.calls >= self.junk.fail_at:
            error = HostError(f"the host failed at its call {self.calls}")
            RAISED.append(error)
            raise error
        if operation == "max_bets":
            return _made(self.junk.max_bets)
        if operation == "get_base_units":
            return _made(self.junk.base_units)
        if operation == "find_best_combination" and self.junk.combination is not None:
            return _made(self.junk.combination)
        return super().answer(operation, args)


@dataclass(frozen=True)
class HostAnswers:
    """A scripted host's answers as plain data (a hostile case travels
    pickled): the winning numbers in turn, what max_bets, get_base_units and
    find_best_combination answer (a Fresh answer is made anew at each call;
    combination None: one chip of the amount), and the host operation from
    whose call on every call raises (0: none)."""
    results: tuple = ()
    max_bets: object = Fresh("list", (10, 20, 30, 100))
    base_units: object = Fresh("list", (0.5, 0.1, 1))
    combination: object = None
    fail_at: int = 0

    def entered(self):
        return hosted(_JunkScript(self))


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
