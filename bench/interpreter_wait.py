"""Prints, for an estimate whose amounts are plain floats, a host's own float
and int types (subclasses without rounding of their own, as numpy's scalars
are to the module) and a float subclass with a Python-level __round__:
the time of one Morandel_Percentage call (a short and a long one), the
longest wait of another thread for the interpreter during the long one,
and the longest delay from SIGINT to the KeyboardInterrupt that ends it.

    bash scripts/python.sh bench/interpreter_wait.py
"""
import contextlib
import io
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, ROOT)  # the reference models (models/)

import Morandel  # noqa: E402
from models.ticking_thread import ticking  # noqa: E402

SHORT = (1, 100, 20, 50)
# 1000 sessions of about half a millisecond each.
LONG = (0.01, 10**6, 2 * 10**5, 5 * 10**5)


class HostFloat(float):
    pass


class HostInt(int):
    pass


class OwnRounding(float):
    def __round__(self, ndigits=None):
        return float.__round__(self, ndigits)


KINDS = {"float": float, "float subclass": HostFloat, "int subclass": HostInt,
         "Python __round__": OwnRounding}


def amounts(kind, values):
    whole = kind is HostInt
    return [kind(value) if not whole or value == int(value) else value for value in values]


def estimate(kind, values):
    """One call; its progress line goes to main's stand-in for stdout."""
    return Morandel.Morandel_Percentage(*amounts(kind, values), None, None)


def best_time(kind, values, repeats):
    best = float("inf")
    for _ in range(repeats):
        started = time.perf_counter()
        estimate(kind, values)
        best = min(best, time.perf_counter() - started)
    return best


def longest_wait(kind):
    """The longest gap between two turns of a thread that wants the
    interpreter every millisecond, during one long estimate."""
    with ticking() as ticks:
        time.sleep(0.01)
        started = time.perf_counter()
        estimate(kind, LONG)
        finished = time.perf_counter()
    turns = [started] + [tick for tick in ticks if started < tick < finished] + [finished]
    return max(later - earlier for earlier, later in zip(turns, turns[1:]))


# Sends SIGINT at a given wall-clock time, from another process: a thread of
# this one would first have to wait for the interpreter itself.
SENDER = """
import os, signal, sys, time
pid, at = int(sys.argv[1]), float(sys.argv[2])
time.sleep(max(0.0, at - time.time()))
os.kill(pid, signal.SIGINT)
"""


def interrupt_delay(kind, after):
    """Seconds from SIGINT, sent `after` seconds into a long estimate, to the
    KeyboardInterrupt (None: the estimate ended first and none came)."""
    at = time.time() + 0.05 + after  # the sender is started meanwhile
    sender = subprocess.Popen([sys.executable, "-c", SENDER, str(os.getpid()), str(at)])
    try:
        time.sleep(max(0.0, at - after - time.time()))
        estimate(kind, LONG)
        sender.wait()
        time.sleep(0.5)  # an interrupt taken only after the call lands here
    except KeyboardInterrupt:
        return time.time() - at
    finally:
        sender.wait()
    return None


def main():
    report = sys.stdout
    # An interrupt that lands after a call must not leave stdout redirected.
    with contextlib.redirect_stdout(io.StringIO()):
        measure(report)


def measure(report):
    print(f"{'amounts':18} {'Percentage' + str(SHORT):>26} {'long estimate':>14} "
          f"{'longest wait':>13} {'SIGINT delay':>13}", file=report)
    for name, kind in KINDS.items():
        short = best_time(kind, SHORT, 20)
        long = best_time(kind, LONG, 2)
        wait = max(longest_wait(kind) for _ in range(3))
        delays = [interrupt_delay(kind, after) for after in (0.05, 0.15, 0.25, 0.35, 0.45)]
        delay = "none" if None in delays else f"{max(delays) * 1e3:.1f} ms"
        print(f"{name:18} {short * 1e3:23.2f} ms {long * 1e3:11.0f} ms {wait * 1e3:10.1f} ms "
              f"{delay:>13}", file=report)


if __name__ == "__main__":
    main()
