"""A host thread that wants the interpreter every millisecond: the ticks it
gets show when the rest of the process ran beside a long native call."""
import contextlib
import threading
import time


@contextlib.contextmanager
def ticking():
    """A host thread ticking every millisecond meanwhile; yields its ticks."""
    ticks = []
    stop = threading.Event()

    def ticker():
        while not stop.is_set():
            ticks.append(time.perf_counter())
            time.sleep(0.001)

    thread = threading.Thread(target=ticker)
    thread.start()
    try:
        yield ticks
    finally:
        stop.set()
        thread.join()
