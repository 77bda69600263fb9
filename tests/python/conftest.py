"""Puts the built modules and hypothesis on the path for every test: the
modules' folder depends on the build (MORANDEL_BUILD_DIR), so pytest.ini
cannot name it. The host and the reference models (models/) are on the path
through pytest.ini's pythonpath."""
import os
import signal
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build"))

if os.path.join(BUILD, "python") not in sys.path:
    sys.path.insert(0, os.path.join(BUILD, "python"))

try:
    import hypothesis  # noqa: F401
except ImportError:  # Debian's, when the interpreter has none
    sys.path.append("/usr/lib/python3/dist-packages")


def pytest_configure(config):
    # Debian's pytest still builds its assertion code with the old ast names.
    config.addinivalue_line("filterwarnings", "ignore:ast.:DeprecationWarning")

    # A run started in the background of a shell without job control
    # inherits Ctrl+C and the hang-up ignored: give the tests of Ctrl+C
    # Python's own handler, and the main jobs they start the signals' defaults.
    if signal.getsignal(signal.SIGINT) == signal.SIG_IGN:
        signal.signal(signal.SIGINT, signal.default_int_handler)
    if signal.getsignal(signal.SIGHUP) == signal.SIG_IGN:
        signal.signal(signal.SIGHUP, signal.SIG_DFL)
