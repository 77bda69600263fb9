"""A long estimate lets the rest of the process in: other threads run while
it computes, two estimates share the generator without harm, and Ctrl+C
ends it."""
import contextlib
import io
import random
import threading
import time

import pytest

import Morandel
from models.ticking_thread import interrupted_once_under_way, ticking

LONG = (0.01, 10**6, 2 * 10**5, 5 * 10**5, None, None)


def quietly(run):
    with contextlib.redirect_stdout(io.StringIO()):
        return run()


def assert_ticked_throughout(ticks, started, finished):
    during = [tick for tick in ticks if started < tick < finished]
    # The interpreter hands the lock over every switch interval (5 ms).
    assert len(during) >= (finished - started) / 0.05, (len(during), finished - started)


def assert_generator_usable():
    """The shared generator's state reads back and replays."""
    state = random.getstate()
    first = random.random()
    random.setstate(state)
    assert random.random() == first


def is_estimate(value):
    """A share of 1000 sessions in per cent: 0.0 to 100.0 in steps of 0.1."""
    return type(value) is float and 0.0 <= value <= 100.0 and round(value, 1) == value


class Amount(float):
    """A host's own float type, as numpy's scalars are; no rounding of its own."""


class Whole(int):
    pass


def amounts_of(kind):
    """LONG's amounts as `kind`: its sessions are each shorter than a pause."""
    return [kind(value) if kind is not Whole or value == int(value) else value
            for value in LONG[:4]] + [None, None]


@pytest.mark.parametrize("kind", [float, Amount, Whole])
def test_another_thread_runs_during_a_long_estimate(kind):
    with ticking() as ticks:
        started = time.perf_counter()
        estimate = quietly(lambda: Morandel.Morandel_Percentage(*amounts_of(kind)))
        finished = time.perf_counter()
    assert is_estimate(estimate)
    assert_ticked_throughout(ticks, started, finished)


def test_two_long_estimates_at_once_both_finish_with_sane_results():
    spans, estimates, errors = [], [], []

    def estimate():
        try:
            started = time.perf_counter()
            estimates.append(Morandel.Morandel_Percentage(*LONG))
            spans.append((started, time.perf_counter()))
        except BaseException as error:  # reported by the test thread
            errors.append(error)

    threads = [threading.Thread(target=estimate) for _ in range(2)]
    with ticking() as ticks, contextlib.redirect_stdout(io.StringIO()):
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    assert not errors and len(estimates) == 2
    # 1000 sessions each: the spread of an estimate is under 2 points.
    assert all(is_estimate(value) for value in estimates) and \
        abs(estimates[0] - estimates[1]) < 10, estimates
    started, finished = max(start for start, _ in spans), min(end for _, end in spans)
    assert started < finished, "the estimates did not run at the same time"
    assert_ticked_throughout(ticks, started, finished)
    assert_generator_usable()


def test_an_interrupt_ends_a_long_estimate():
    with pytest.raises(KeyboardInterrupt), interrupted_once_under_way(
            Morandel.Morandel_Optimal_Base_Unit):
        quietly(lambda: Morandel.Morandel_Optimal_Base_Unit("Demo_Casino", "Demo Table", "USD",
                                                            10**7, 10**6, 5 * 10**6, None))
    assert_generator_usable()


EXACT_LONG = (0.1, 10000, 2000, 5000)  # a quarter of a second on 15 cores, more on fewer


def test_another_thread_runs_during_an_exact_solve():
    with ticking() as ticks:
        started = time.perf_counter()
        Morandel.Morandel_Exact_Outcomes(*EXACT_LONG)
        finished = time.perf_counter()
    assert_ticked_throughout(ticks, started, finished)


def test_an_interrupt_ends_an_exact_solve_and_the_next_call_answers_in_full():
    expected = Morandel.Morandel_Exact_Outcomes(0.2, 1000, 100, 400)
    with pytest.raises(KeyboardInterrupt), interrupted_once_under_way(
            Morandel.Morandel_Exact_Outcomes):
        # 0.7 s on 15 cores, more on fewer.
        Morandel.Morandel_Exact_Outcomes(0.05, 10000, 2000, 5000)
    # The stopped work may still be giving its memory back: this call waits for it.
    assert Morandel.Morandel_Exact_Outcomes(0.2, 1000, 100, 400) == expected
