"""Runs one case on the module and on its reference reading, each from the
same seed of the shared generator and with its own fresh copies of the
case's values, and compares what came out: the result (type and value) or
the exception (type, message unless it is a documented change, and the
very object when a hostile value or a replaced operation raised it), the
lines printed, and the generator's state afterwards."""
import contextlib
import io
import os
import pickle
import random
import struct
from dataclasses import dataclass, field

import deviations
import file_arguments
import hostile
from models import evaluation as model
from models.scripted_host import CallLimit
import surface
import surroundings

# Draws after which the reference run gives up: the case is discarded.
SPIN_CAP = int(os.environ.get("MORANDEL_HOSTILE_SPIN_CAP", "200000"))


class SpinCap(BaseException):
    """The reference reading drew more numbers than the case may take."""


@dataclass
class Outcome:
    returned: object = None
    error: Exception = None
    printed: str = ""
    state: object = None
    raised: list = field(default_factory=list)
    files: list = field(default_factory=list)  # the folder of the file arguments afterwards
    trace: list = field(default_factory=list)  # the scripted host's calls, with their kinds

    def describe(self):
        if self.error is not None:
            return f"raised {type(self.error).__name__}: {self.error}"
        return f"returned {self.returned!r}"


@dataclass(frozen=True)
class Verdict:
    status: str  # "same", "different", "tolerated" or "capped"
    detail: str = ""


@contextlib.contextmanager
def _capped_draws(limit):
    inner = random.randint
    count = 0

    def counted(*args):
        nonlocal count
        count += 1
        if count > limit:
            raise SpinCap
        return inner(*args)

    random.randint = counted
    try:
        yield
    finally:
        random.randint = inner


@contextlib.contextmanager
def _reading_with_documented_changes(notes):
    plain = model.simulator
    model.simulator = deviations.documented(plain, notes)
    try:
        yield
    finally:
        model.simulator = plain


def run_side(case_bytes, side, notes):
    case = pickle.loads(case_bytes)
    entry = surface.CALLABLES[case.callable]
    function = entry.reference if side == "reference" else entry.function()
    outcome = Outcome()
    printed = io.StringIO()
    random.seed(case.seed)
    hostile.RAISED.clear()
    with contextlib.ExitStack() as stack:
        args, kwargs = stack.enter_context(
            file_arguments.placed(case.args, case.kwargs, outcome.files))
        if side == "reference":
            stack.enter_context(_reading_with_documented_changes(notes))
        stack.enter_context(surface.replaced(case.environment, side))
        host = stack.enter_context(case.host.entered()) if case.host else None
        if side == "reference":
            stack.enter_context(_capped_draws(SPIN_CAP))
        stack.enter_context(contextlib.redirect_stdout(printed))
        try:
            outcome.returned = function(*args, **kwargs)
        except Exception as error:  # every outcome is compared, none is lost
            outcome.error = error
    outcome.printed = printed.getvalue()
    if host is not None:
        outcome.trace = surroundings.typed_trace(host)
    outcome.state = random.getstate()
    outcome.raised = list(hostile.RAISED)
    return outcome


def same_value(left, right):
    if type(left) is not type(right):
        return False
    if isinstance(left, tuple):
        return len(left) == len(right) and all(map(same_value, left, right))
    if isinstance(left, float):
        return struct.pack("d", left) == struct.pack("d", right)
    try:
        return pickle.dumps(left) == pickle.dumps(right)
    except Exception:
        return repr(left) == repr(right)


def _identical_in(error, raised):
    return any(error is candidate for candidate in raised)


def differences(reference, module):
    found = []
    if (reference.error is None) != (module.error is None):
        found.append("one returned, the other raised")
    elif reference.error is not None:
        if type(module.error) is not type(reference.error):
            found.append("different exception types")
        elif not getattr(reference.error, "documented", False) and \
                str(module.error) != str(reference.error):
            found.append("different messages")
        if _identical_in(reference.error, reference.raised) and \
                not _identical_in(module.error, module.raised):
            found.append(
                "the error raised by the host or a value did not reach the caller unchanged")
    elif not same_value(module.returned, reference.returned):
        found.append("different results")
    if module.printed != reference.printed:
        found.append(f"printed {module.printed!r}, the reading {reference.printed!r}")
    if module.trace != reference.trace:
        found.append(f"called the host {module.trace!r}, the reading {reference.trace!r}")
    if module.files != reference.files:
        found.append(f"left the files {module.files!r}, the reading {reference.files!r}")
    if module.state != reference.state:
        found.append("the shared generator ended in another state")
    return found


def check(case_bytes):
    notes = deviations.Notes()
    try:
        reference = run_side(case_bytes, "reference", notes)
    except (SpinCap, CallLimit):  # the reading would draw or click for ever
        return Verdict("capped")
    module = run_side(case_bytes, "module", notes)
    detail = f"module {module.describe()}; reading {reference.describe()}"
    if isinstance(module.error, OverflowError) and notes.may_overflow:
        return Verdict("tolerated", detail)
    found = differences(reference, module)
    return Verdict("different", "; ".join(found) + f" ({detail})") if found else Verdict("same")
