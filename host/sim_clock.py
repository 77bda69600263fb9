"""An accelerated clock for demos and tests.

install() puts a virtual clock in place of time.time and time.sleep: sleeping returns at
once and moves the virtual time forward by the time asked, so a session of many spins
plays in moments. Everything that looks up time.time / time.sleep at call time follows it.
uninstall() puts the real functions back; real_time and real_sleep stay available.
"""
import contextlib
import threading
import time

real_time = time.time
real_sleep = time.sleep


class VirtualClock:
    def __init__(self, start):
        self._now = float(start)
        self._lock = threading.Lock()

    def time(self):
        with self._lock:
            return self._now

    def sleep(self, seconds):
        if seconds < 0:
            raise ValueError("sleep length must be non-negative")
        with self._lock:
            self._now += seconds
        real_sleep(0)  # still give other threads their turn, as a real sleep does


_installed = None


def install(start=None):
    """Replace time.time and time.sleep with a new virtual clock starting at `start`
    (default: the real time now); return the clock."""
    global _installed
    if _installed is not None:
        raise RuntimeError("a simulated clock is already installed")
    _installed = VirtualClock(real_time() if start is None else start)
    time.time, time.sleep = _installed.time, _installed.sleep
    return _installed


def uninstall():
    global _installed
    time.time, time.sleep = real_time, real_sleep
    _installed = None


@contextlib.contextmanager
def accelerated(start=None):
    """The virtual clock for the length of a with-block."""
    clock = install(start)
    try:
        yield clock
    finally:
        uninstall()
