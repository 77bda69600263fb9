"""A long estimate lets the rest of the process in: other threads run while
it computes, and Ctrl+C ends it."""
import _thread
import contextlib
import io
import random
import threading
import time

import pytest

import Morandel

LONG = (0.01, 10**6, 2 * 10**5, 5 * 10**5, None, None)


def quietly(run):
    with contextlib.redirect_stdout(io.StringIO()):
        return run()


def test_another_thread_runs_during_a_long_estimate():
    ticks = []
    stop = threading.Event()

    def ticker():
        while not stop.is_set():
            ticks.append(time.perf_counter())
            time.sleep(0.001)

    thread = threading.Thread(target=ticker)
    thread.start()
    try:
        started = time.perf_counter()
        estimate = quietly(lambda: Morandel.Morandel_Percentage(*LONG))
        finished = time.perf_counter()
    finally:
        stop.set()
        thread.join()
    assert 0.0 <= estimate <= 100.0
    during = [tick for tick in ticks if started < tick < finished]
    # The interpreter hands the lock over every switch interval (5 ms).
    assert len(during) >= (finished - started) / 0.05, (len(during), finished - started)


def test_an_interrupt_ends_a_long_estimate():
    timer = threading.Timer(0.2, _thread.interrupt_main)
    timer.start()
    started = time.perf_counter()
    with pytest.raises(KeyboardInterrupt):
        quietly(lambda: Morandel.Morandel_Optimal_Base_Unit("Demo_Casino", "Demo Table", "USD",
                                                            10**7, 10**6, 5 * 10**6, None))
    timer.join()
    assert time.perf_counter() - started < 2.0
    # The shared generator is left in a usable state.
    state = random.getstate()
    first = random.random()
    random.setstate(state)
    assert random.random() == first
