"""Prints, for the benchmark workloads, the spins simulated per call, the
nanoseconds per simulated spin of the native module and of the plain Python
loop of the same session (the tests' reference model), and their ratio.
Both run from the same seed, so they simulate the same spins (checked)."""
import contextlib
import io
import os
import random
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "python"))

import Morandel  # noqa: E402
import Tessivar  # noqa: E402
from models import evaluation as python_loop  # noqa: E402

W3_UNITS = [0.1, 0.2, 0.5, 1, 2, 5, 10, 25]
WORKLOADS = {
    "W1 Percentage(1, 100, 20, 50)": (
        lambda: Morandel.Morandel_Percentage(1, 100, 20, 50, None, None),
        lambda: python_loop.goal_probability(1, 100, 20, 50)),
    "W2 Percentage(0.1, 1000, 200, 500)": (
        lambda: Morandel.Morandel_Percentage(0.1, 1000, 200, 500, None, None),
        lambda: python_loop.goal_probability(0.1, 1000, 200, 500)),
    "W3 Optimal_Base_Unit(8 units, 1000, 100, 400)": (
        lambda: Morandel.Morandel_Optimal_Base_Unit("Bench", "Table", "USD", 1000, 100, 400, None),
        lambda: python_loop.optimal_base_unit(W3_UNITS, 1000, 100, 400)),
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
    print(f"{'workload':48} {'spins/call':>12} {'native ns/spin':>15} "
          f"{'python ns/spin':>15} {'ratio':>8}")
    for name, (native, plain) in WORKLOADS.items():
        random.seed(2026)
        expected, spins = counted_spins(plain)
        expected_state = random.getstate()
        random.seed(2026)
        with contextlib.redirect_stdout(io.StringIO()):
            got = native()
        assert got == expected and random.getstate() == expected_state, name
        python_seconds = best_time(plain, 1)
        native_seconds = best_time(native, 20)
        print(f"{name:48} {spins:12d} {native_seconds / spins * 1e9:15.2f} "
              f"{python_seconds / spins * 1e9:15.1f} {python_seconds / native_seconds:8.0f}")


if __name__ == "__main__":
    main()
