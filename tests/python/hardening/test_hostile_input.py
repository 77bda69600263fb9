"""Every callable driven with hostile values, in a worker process: the
process never crashes, and each call ends as the plain reading does (the
same result, or an exception of the same type, with the same message
unless the module documents a change, the very exception object when the
host or a value raised it), printing the same lines and leaving the shared
generator in the same state."""
import os
import time

import pytest
from hypothesis import assume, given, strategies as st

import surface
from isolated_runs import Worker, WorkerFailure
from strategies import CASES

# Thousands of hostile calls, each in a worker of its own.
pytestmark = pytest.mark.slow


@pytest.mark.parametrize("name", sorted(CASES))
@given(data=st.data())
def test_a_hostile_call_ends_as_the_plain_reading(name, data, worker, tally):
    case = data.draw(CASES[name], label="case")
    verdict = worker.run(case)
    tally[verdict.status] = tally.get(verdict.status, 0) + 1
    assume(verdict.status != "capped")
    assert verdict.status != "different", verdict.detail


class Crash:
    """A value whose unpickling in the worker ends the process."""
    def __reduce__(self):
        return os.abort, ()

    def __repr__(self):
        return "Crash()"


class Stall:
    def __reduce__(self):
        return time.sleep, (30,)

    def __repr__(self):
        return "Stall()"


@pytest.mark.parametrize("value, timeout, reported", [
    (Crash(), 300, "the worker died"),
    (Stall(), 1, "the worker gave no answer within 1 s"),
])
def test_a_crash_or_a_hang_is_a_failure_that_names_its_input(value, timeout, reported, worker):
    isolated = Worker(worker.path, timeout)
    case = surface.Case("Morandel_Simulator", (value, 100, 10, 50))
    with pytest.raises(WorkerFailure) as failure:
        isolated.run(case)
    assert reported in str(failure.value) and "Case(callable='Morandel_Simulator', args=(" \
        f"{value!r}, 100, 10, 50)" in str(failure.value)
    # The next case gets a fresh worker.
    assert isolated.run(surface.Case("Morandel_Simulator", (1, 100, 0, 50))).status == "same"
    isolated.close()
