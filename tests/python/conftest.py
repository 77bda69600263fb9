"""Puts the built modules, the stand-in host and hypothesis on the path for
every test."""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build"))

for folder in (os.path.join(ROOT, "host"), os.path.join(BUILD, "python")):
    if folder not in sys.path:
        sys.path.insert(0, folder)

try:
    import hypothesis  # noqa: F401
except ImportError:  # Debian's, when the interpreter has none
    sys.path.append("/usr/lib/python3/dist-packages")


def pytest_configure(config):
    # Debian's pytest still builds its assertion code with the old ast names.
    config.addinivalue_line("filterwarnings", "ignore:ast.:DeprecationWarning")
