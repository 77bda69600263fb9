import pytest

import Live_Graph
import sim_clock
import Tessivar


def pytest_configure(config):
    # Debian's pytest still builds its assertion code with the old ast names.
    config.addinivalue_line("filterwarnings", "ignore:ast.:DeprecationWarning")


@pytest.fixture
def data_dir(tmp_path, monkeypatch):
    """APPDATA in a temporary folder; the host's data folder inside it (not made yet)."""
    monkeypatch.setenv("APPDATA", str(tmp_path / "appdata"))
    return tmp_path / "appdata" / "Ostrivel_Roulette"


@pytest.fixture
def host(data_dir):
    """Tessivar with fresh tables, seeded wheels and the accelerated clock."""
    Tessivar.reset()
    Tessivar.configure(seed=7)
    with sim_clock.accelerated():
        yield Tessivar
    Tessivar.reset()
    Live_Graph.reset()
