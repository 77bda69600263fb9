"""Host threads beside a long native call: one that wants the interpreter every
millisecond, whose ticks show when the rest of the process ran beside the call, and
one that presses Ctrl+C once the call is under way."""
import _thread
import contextlib
import sys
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


@contextlib.contextmanager
def interrupted_once_under_way(native):
    """Ctrl+C (as the host's interrupt_main) from another thread, once the calling thread
    has entered `native`: the interpreter's hook for calls into native code tells when, so
    the interrupt lands in the call however fast or busy the machine is."""
    entered, began = threading.Event(), []

    def hook(frame, event, argument):
        if event == "c_call" and argument is native:
            sys.setprofile(None)
            began.append(True)
            entered.set()

    def press():
        entered.wait()
        if began:
            _thread.interrupt_main()

    presser = threading.Thread(target=press)
    presser.start()
    sys.setprofile(hook)
    try:
        yield
    finally:
        sys.setprofile(None)
        entered.set()  # a call that never began: the presser ends without pressing
        presser.join()
