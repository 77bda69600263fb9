"""Prints, for the benchmark workloads, the spins simulated per call, the
time per call and per simulated spin of the native module and of the plain
Python loop of the same session (the tests' reference model), and their
ratio. Both run from the same seed, so they simulate the same spins and
leave the same generator state (checked). The single-session workloads time
a run of consecutive calls, as a host that plays session after session."""
import contextlib
import io
import os
import random
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, ROOT)  # the reference models (models/)

import Morandel  # noqa: E402
import Tessivar  # noqa: E402
from models import evaluation as python_loop  # noqa: E402

SESSIONS_PER_RUN = 2000
W3_UNITS = [0.1, 0.2, 0.5, 1, 2, 5, 10, 25]


def sessions(simulator, *amounts):
    return lambda: [simulator(*amounts) for _ in range(SESSIONS_PER_RUN)]


# name: (native run, plain run, calls in a run)
WORKLOADS = {
    **{f"Simulator{amounts}": (sessions(Morandel.Morandel_Simulator, *amounts),
                               sessions(python_loop.simulator, *amounts), SESSIONS_PER_RUN)
       for amounts in ((1, 100, 0.01, 50), (5, 100, 20, 50), (0.1, 1000, 200, 500))},
    "W1 Percentage(1, 100, 20, 50)": (
        lambda: Morandel.Morandel_Percentage(1, 100, 20, 50, None, None),
        lambda: python_loop.goal_probability(1, 100, 20, 50), 1),
    "W2 Percentage(0.1, 1000, 200, 500)": (
        lambda: Morandel.Morandel_Percentage(0.1, 1000, 200, 500, None, None),
        lambda: python_loop.goal_probability(0.1, 1000, 200, 500), 1),
    "W3 Optimal_Base_Unit(8 units, 1000, 100, 400)": (
        lambda: Morandel.Morandel_Optimal_Base_Unit("Bench", "Table", "USD", 1000, 100, 400, None),
        lambda: python_loop.optimal_base_unit(W3_UNITS, 1000, 100, 400), 1),
}


def best_time(run, repeats):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        with contextlib.redirect_stdout(io.StringIO()):
            run()
        best = min(best, time.perf_counter() - start)
    return best


def counted_spins(run):
    """Runs `run` with every draw counted (one draw per spin)."""
    original = random.randint
    spins = 0

    def counting(low, high):
        nonlocal spins
        spins += 1
        return original(low, high)

    random.randint = counting
    try:
        result = run()
    finally:
        random.randint = original
    return result, spins


def main():
    Tessivar.get_base_units = lambda casino, table, currency: W3_UNITS
    print(f"{'workload':46} {'spins/call':>10} {'native us/call':>14} {'python us/call':>14} "
          f"{'native ns/spin':>14} {'python ns/spin':>14} {'ratio':>7}")
    for name, (native, plain, calls) in WORKLOADS.items():
        random.seed(2026)
        expected, spins = counted_spins(plain)
        expected_state = random.getstate()
        random.seed(2026)
        with contextlib.redirect_stdout(io.StringIO()):
            got = native()
        assert got == expected and random.getstate() == expected_state, name
        python_seconds = best_time(plain, 3 if calls > 1 else 1)
        native_seconds = best_time(native, 20)
        print(f"{name:46} {spins / calls:10.1f} {native_seconds / calls * 1e6:14.3f} "
              f"{python_seconds / calls * 1e6:14.1f} {native_seconds / spins * 1e9:14.2f} "
              f"{python_seconds / spins * 1e9:14.1f} {python_seconds / native_seconds:7.1f}")


if __name__ == "__main__":
    main()
