import pytest

import Morandel
from models import live_session, scripted_host


def _run(function, args, kwargs):
    try:
        function(*args, **kwargs)
    except Exception as error:  # noqa: BLE001 (the outcome is compared)
        return error
    return None


@pytest.fixture
def play(monkeypatch, tmp_path):
    """play(callable, *args, script_of=Script, removed=(), **kwargs) -> (host, error):
    runs the callable against a fresh scripted host, without the operations named in
    `removed` (LiveGraph: the chart's); error is what it raised, or None."""
    monkeypatch.setenv("APPDATA", str(tmp_path / "appdata"))
    monkeypatch.delenv("MORANDEL_FROM_ADDR", raising=False)

    def run(function, *args, script_of=None, removed=(), **kwargs):
        host = scripted_host.FakeHost(script_of() if script_of else scripted_host.Script())
        for name in removed:
            delattr(host.live_graph if name == "LiveGraph" else host.tessivar, name)
        scripted_host.install(monkeypatch, Morandel, host)
        return host, _run(function, args, kwargs)

    return run


MODEL_OF = {
    "Morandel_Strategy": live_session.morandel_strategy,
    "scan_n_numbers": live_session.scan_n_numbers,
}


@pytest.fixture
def play_against_model(play):
    """Runs the module's callable and the model against the same script; asserts
    equal traces (with the kinds of all values) and equal failure kinds."""

    def run(name, *args, script_of=scripted_host.Script):
        host, error = play(getattr(Morandel, name), *args, script_of=script_of)
        model_host, model_error = play(
            lambda *args: MODEL_OF[name](Morandel, *args), *args, script_of=script_of)
        typed = scripted_host.typed
        assert ([typed(entry) for entry in host.trace]
                == [typed(entry) for entry in model_host.trace])
        assert type(error) is type(model_error)
        return host, error

    return run
