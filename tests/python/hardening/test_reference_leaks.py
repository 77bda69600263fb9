"""Every scenario of scenarios.py run 2000 times after a warm-up, twice: the
argument objects keep their reference counts, and the interpreter's
allocated blocks do not grow beyond noise (far below one per call) in both
runs (a leak grows in each; the free lists of the interpreter fill only
once). The checker itself is shown to catch a leak of one object per call."""
import contextlib
import ctypes
import gc
import os
import sys

import pytest

import hostile
import surface
from scenarios import SCENARIOS, Scenario, amount

# Each scenario repeats its calls thousands of times.
pytestmark = pytest.mark.slow

ITERATIONS = 2000
WARM_UP = 1000
# Blocks that may come and go without a leak (free lists, caches, tables
# that grow now and then): up to about a hundred in a run, where a leak of
# one object per call gains about one block per call in every run.
NOISE = ITERATIONS // 4
IMMORTAL = 2 ** 30
# Without the interpreter's small-object allocator there are no blocks to
# count (PYTHONMALLOC=malloc, as in the sanitizer run); the reference
# counts are still checked there.
COUNTS_BLOCKS = sys.getallocatedblocks() > 0


@pytest.fixture(autouse=True)
def quiet():
    with open(os.devnull, "w") as sink, contextlib.redirect_stdout(sink):
        yield


def calling(scenario, function=None):
    """One call of the scenario, its expected exception swallowed."""
    function = function or surface.CALLABLES[scenario.callable].function()

    def call():
        with scenario.around():
            try:
                function(*scenario.args, **scenario.kwargs)
            except scenario.raises or ():
                pass
        hostile.RAISED.clear()  # the test's own record of scripted errors

    return call


def blocks_gained(call):
    gc.collect()
    blocks = sys.getallocatedblocks()
    for _ in range(ITERATIONS):
        call()
    gc.collect()
    return sys.getallocatedblocks() - blocks


def leaks(call, tracked):
    """(the fewer blocks gained in two runs of ITERATIONS calls,
    [(object, references gained over both)])."""
    for _ in range(WARM_UP):
        call()
    gc.collect()
    mortal = [obj for obj in tracked if sys.getrefcount(obj) < IMMORTAL]
    before = [sys.getrefcount(obj) for obj in mortal]
    gained = min(blocks_gained(call), blocks_gained(call))
    after = [sys.getrefcount(obj) for obj in mortal]
    moved = [(obj, later - earlier) for obj, earlier, later in zip(mortal, before, after)
             if later != earlier]
    return gained, moved


def outcome(scenario):
    with scenario.around():
        try:
            surface.CALLABLES[scenario.callable].function()(*scenario.args, **scenario.kwargs)
        except Exception as error:
            return type(error)
        finally:
            hostile.RAISED.clear()
    return None


@pytest.mark.parametrize("scenario", SCENARIOS, ids=lambda scenario: scenario.name)
def test_a_scenario_leaks_nothing(scenario, leak_figures):
    assert outcome(scenario) is scenario.raises
    gained, moved = leaks(calling(scenario), scenario.tracked())
    assert not moved, f"reference counts moved: {moved}"
    if COUNTS_BLOCKS:
        leak_figures[scenario.name] = gained * 1000 / ITERATIONS
        assert gained < NOISE, f"{gained} blocks gained over {ITERATIONS} calls"


def leaking_one_object(function):
    def leaky(*args, **kwargs):
        try:
            return function(*args, **kwargs)
        finally:
            ctypes.pythonapi.Py_IncRef(ctypes.py_object([]))
    return leaky


def keeping_a_reference(function):
    def leaky(*args, **kwargs):
        ctypes.pythonapi.Py_IncRef(ctypes.py_object(args[0]))
        return function(*args, **kwargs)
    return leaky


SELF_TEST = Scenario("Morandel_Simulator", "a session",
                     (amount("1.0"), amount("100.0"), amount("10.0"), amount("50.0")))


@pytest.mark.skipif(not COUNTS_BLOCKS, reason="no allocated blocks to count")
def test_the_checker_catches_one_object_leaked_per_call():
    function = leaking_one_object(surface.CALLABLES[SELF_TEST.callable].function())
    gained, _ = leaks(calling(SELF_TEST, function), SELF_TEST.tracked())
    assert gained >= NOISE  # the leak test would fail


def test_the_checker_catches_one_reference_kept_per_call():
    function = keeping_a_reference(surface.CALLABLES[SELF_TEST.callable].function())
    _, moved = leaks(calling(SELF_TEST, function), SELF_TEST.tracked())
    assert moved == [(SELF_TEST.args[0], 2 * ITERATIONS)]
