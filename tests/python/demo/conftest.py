"""The main job run in the test's own process, its output captured."""
import sys

import pytest

import Live_Graph
import Tessivar
import demo


@pytest.fixture
def main_job(tmp_path, monkeypatch, capsys):
    """Run the main job in this process with these options; (status, stdout lines, stderr)."""
    monkeypatch.setenv("APPDATA", str(tmp_path))
    monkeypatch.delenv("TESSIVAR_SMTP_HOST", raising=False)

    def run(*options):
        monkeypatch.setattr(sys, "argv", ["demo.py", *options])
        Tessivar.reset()
        try:
            status = demo.main()
        except SystemExit as exit_:
            status = exit_.code
        finally:
            Tessivar.reset()
            Live_Graph.reset()
        said = capsys.readouterr()
        return status, said.out.splitlines(), said.err

    return run
