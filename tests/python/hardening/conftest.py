"""The hardening tests: the reference reading on the path, Debian's
hypothesis when the interpreter has none, its profiles, and the worker
process that runs hostile cases."""
import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))

try:
    import hypothesis
except ImportError:
    sys.path.append("/usr/lib/python3/dist-packages")
    import hypothesis

import Morandel  # noqa: E402
import Tessivar  # noqa: E402
import models  # noqa: E402
from isolated_runs import Worker  # noqa: E402

# ci: a quick pass on every run of the test command; long: on demand
# (MORANDEL_HYPOTHESIS_PROFILE=long), with fresh inputs every time.
hypothesis.settings.register_profile(
    "ci", max_examples=250, deadline=None, derandomize=True, database=None,
    suppress_health_check=[hypothesis.HealthCheck.too_slow])
hypothesis.settings.register_profile(
    "long", max_examples=5000, deadline=None, database=None,
    suppress_health_check=[hypothesis.HealthCheck.too_slow])
hypothesis.settings.load_profile(os.environ.get("MORANDEL_HYPOTHESIS_PROFILE", "ci"))

TALLY = {}
LEAK_FIGURES = {}


@pytest.fixture(scope="session")
def worker():
    """A worker process importing the modules that these tests import."""
    path = [os.path.dirname(Morandel.__file__), os.path.dirname(Tessivar.__file__),
            os.path.dirname(os.path.dirname(models.__file__)), HERE]
    # Below the test's own time limit (pytest.ini), so that a stuck case is
    # reported by the worker with its input.
    running = Worker(path, timeout=float(os.environ.get("MORANDEL_HOSTILE_TIMEOUT", "90")))
    yield running
    running.close()


@pytest.fixture(scope="session")
def tally():
    """Counts of hostile cases by verdict, shown at the end of the run."""
    return TALLY


@pytest.fixture(scope="session")
def leak_figures():
    """Blocks gained per thousand calls, by scenario, shown at the end."""
    return LEAK_FIGURES


def pytest_terminal_summary(terminalreporter):
    if LEAK_FIGURES:
        worst = max(LEAK_FIGURES, key=LEAK_FIGURES.get)
        median = sorted(LEAK_FIGURES.values())[len(LEAK_FIGURES) // 2]
        terminalreporter.write_line(
            f"reference leaks: {len(LEAK_FIGURES)} scenarios, blocks gained per 1000 calls: "
            f"median {median:g}, at most {LEAK_FIGURES[worst]:g} ({worst})")
    if TALLY:
        counts = ", ".join(f"{count} {status}" for status, count in sorted(TALLY.items()))
        terminalreporter.write_line(f"hostile cases: {sum(TALLY.values())} run ({counts})")
