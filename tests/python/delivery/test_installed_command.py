"""The installed `morandel` command reads the table file installed with it, found from its
own folder wherever the prefix is moved, and --tables FILE still overrides it. A table's
report is the report of its chips given as --candidates at its corner-bet limit."""
import json
import shutil

from installation import run_fresh

AMOUNTS = ["--balance", "100", "--goal", "20", "--max-loss", "50"]


CORNER_LIMIT = 500


def write_tables(path, casino, chips):
    table = {"chips": {"USD": chips}, "max_bets": [1000, 1000, 1000, CORNER_LIMIT]}
    path.write_text(json.dumps({"casinos": {casino: {"Table": table}}}))


def best(command, tmp_path, *choice):
    finished = run_fresh([command, "best", *AMOUNTS, *choice, "--json"], tmp_path, cwd=tmp_path)
    assert finished.returncode == 0, finished.stderr
    report = json.loads(finished.stdout)
    for candidate in report["candidates"]:
        del candidate["solve_milliseconds"]
    return report


def test_installed_command_finds_its_tables(installed, tmp_path):
    moved = tmp_path / "moved"
    shutil.copytree(installed, moved)
    command = moved / "bin" / "morandel"
    # A casino that only the moved prefix's table file knows.
    write_tables(moved / "share" / "morandel" / "tables.json", "Moved_Casino", [1, 2])
    at_table = ["--table", "Table", "--currency", "USD"]
    assert (best(command, tmp_path, "--casino", "Moved_Casino", *at_table)
            == best(command, tmp_path, "--candidates", "1,2", "--max-corner", CORNER_LIMIT))

    write_tables(tmp_path / "other.json", "Other_Casino", [0.5, 1])
    assert (best(command, tmp_path, "--casino", "Other_Casino", *at_table,
                 "--tables", tmp_path / "other.json")
            == best(command, tmp_path, "--candidates", "0.5,1", "--max-corner", CORNER_LIMIT))
