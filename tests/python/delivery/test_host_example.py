"""examples/host_example.py runs as written against the installed modules, under every
CPython from 3.12 on that the machine has, from the one installed binary; and its session
leaves the page, the form file and the host's records as the README says."""
import contextlib
import os
import re
import sqlite3
import subprocess
import sys

import pytest

from installation import ROOT, run_fresh

EXAMPLE = os.path.join(ROOT, "examples", "host_example.py")
STAND_IN_PAGE = os.path.join(ROOT, "host", "index.html")
ANCHOR = '<option value="Varekine">Varekine</option> '
OPTION_LINE = " " * 44 + '<option value="Morandel">Morandel</option>\n'
OUTCOMES = ("Won", "Lost", "Table Limit", "Tied")


def interpreters():
    """Every CPython from 3.12 on: the one running the tests, and each that
    scripts/find_python.sh finds."""
    found = subprocess.run(["bash", os.path.join(ROOT, "scripts", "find_python.sh"),
                            "--all-from", "3.12"], capture_output=True, text=True, check=True)
    return sorted({sys.executable, *found.stdout.split()})


def expected_lines(installed, appdata):
    """The example's output, the modules' own lines included, and nothing else."""
    return [re.escape(f"{installed / 'index.html'}: {OPTION_LINE.strip()}"),
            re.escape(f"Morandel: {installed / 'Morandel'}") + r"\.abi3\.so",
            re.escape("Please wait while calculating the probability ..."),
            r"Reaching the goal with base unit 1: \d+\.\d %",
            re.escape("Please wait while calculating the optimal base unit ..."),
            r"Best base unit at Demo_Casino / Demo Table: \d+(\.\d+)? USD \(\d+\.\d %\)",
            rf"Session: ({'|'.join(OUTCOMES)}), final balance \d+\.\d\d USD after"
            r" \d\d:\d\d:\d\d of table time",
            re.escape(f"Records and report: {appdata / 'Ostrivel_Roulette'}")]


@pytest.mark.parametrize("interpreter", interpreters())
def test_example_runs_as_written(interpreter, installed, tmp_path):
    finished = run_fresh([interpreter, EXAMPLE, installed], tmp_path, cwd=tmp_path)
    assert (finished.returncode, finished.stderr) == (0, "")
    lines = finished.stdout.splitlines()
    patterns = expected_lines(installed, tmp_path)
    assert len(lines) == len(patterns), finished.stdout
    for line, pattern in zip(lines, patterns):
        assert re.fullmatch(pattern, line), (line, pattern)


def test_example_leaves_page_form_and_records(installed, tmp_path):
    finished = run_fresh([sys.executable, EXAMPLE, installed], tmp_path)
    assert finished.returncode == 0, finished.stderr

    with open(STAND_IN_PAGE) as page:
        before = page.readlines()
    at = next(index for index, line in enumerate(before) if ANCHOR in line)
    with open(installed / "index.html") as page:
        assert page.readlines() == before[:at + 1] + [OPTION_LINE] + before[at + 1:]

    data = tmp_path / "Ostrivel_Roulette"
    # The session read the form that the example saved, then emptied the file.
    [chart] = [name for name in os.listdir(data) if name.endswith(".svg")]
    assert sorted(set(os.listdir(data)) - {chart}) == ["Tessivar_records.sqlite3",
                                                       "form_data.txt", "outbox"]
    # A host that names no table to its chart names the chart by the time it opened.
    assert re.fullmatch(r"balance-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.svg", chart), chart
    assert (data / "form_data.txt").stat().st_size == 0
    with contextlib.closing(sqlite3.connect(data / "Tessivar_records.sqlite3")) as db:
        [(outcome, final_balance)] = db.execute("SELECT outcome, final_balance FROM sessions")
    assert f"Session: {outcome}, final balance {final_balance:.2f} USD" in finished.stdout
    assert len(os.listdir(data / "outbox" / "new")) == 1
