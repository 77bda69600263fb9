"""The progress line of a long solve or simulation on standard error, as the `morandel`
command shows it: on a terminal only, once the work has kept the player waiting a second,
rewritten in place, and cleared when the work ends."""
import contextlib
import sys
import time

QUIET_START = 1.0  # seconds of work before the line appears


@contextlib.contextmanager
def progress_line(stream=None):
    """Yields the `progress` callable for the module's exact callables (None where the
    stream is not a terminal)."""
    stream = stream or sys.stderr
    if not stream.isatty():
        yield None
        return
    started = time.monotonic()  # not time.time, which the accelerated clock replaces
    shown = False

    def show(line):
        nonlocal shown
        if time.monotonic() - started >= QUIET_START:
            stream.write(f"\r\033[Kdemo: {line}")
            stream.flush()
            shown = True

    try:
        yield show
    finally:
        if shown:
            stream.write("\r\033[K")
            stream.flush()
