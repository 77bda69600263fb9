"""An accelerated clock for demos and tests.

install() puts a virtual clock in place of time.time and time.sleep: sleeping returns at
once and moves the virtual time forward by the time asked, so a session of many spins
plays in moments. Everything that looks up time.time / time.sleep at call time follows it.
uninstall() puts the real functions back; real_time and real_sleep stay available. A clock
installed after another starts no earlier than where that one stopped, so that the times
of sessions played one after another follow the order of play; installed() says whether
the time now is the virtual one.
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
_stopped_at = None  # where the last virtual clock stopped


def install(start=None):
    """Replace time.time and time.sleep with a new virtual clock starting at `start`
    (default: the real time now, or where the last virtual clock stopped if that is
    later); return the clock."""
    global _installed
    if _installed is not None:
        raise RuntimeError("a simulated clock is already installed")
    if start is None:
        start = max(real_time(), _stopped_at or 0.0)
    _installed = VirtualClock(start)
    time.time, time.sleep = _installed.time, _installed.sleep
    return _installed


def uninstall():
    global _installed, _stopped_at
    if _installed is not None:
        _stopped_at = _installed.time()
    time.time, time.sleep = real_time, real_sleep
    _installed = None


def installed():
    return _installed is not None


@contextlib.contextmanager
def accelerated(start=None):
    """The virtual clock for the length of a with-block."""
    clock = install(start)
    try:
        yield clock
    finally:
        uninstall()
