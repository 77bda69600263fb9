"""`morandel decide` against Morandel_Exact_Decision at the stand-in host's tables: the
command reads host/tables.json, the module asks the stand-in Tessivar for the same chips
and limits; every cell of --json is the module's row, and the text's lines are the
module's best rows."""
import pytest

import Morandel
import Tessivar
import morandel_command

LOSS = ("The expected result of every choice is a loss: every bet returns 36/37 of its stake "
        "on average.")


@pytest.mark.parametrize("table, balance, goals, max_losses, options, keywords", [
    (("Demo_Casino", "Demo Table", "USD"), 1000, [50, 100], [200, 400],
     ["--base-units", "0.2,1,25"], {"base_units": [0.2, 1, 25]}),
    # Its wait reads only a changed history; the table's own chips.
    (("Stake_us", "Roulette Classic", "USD"), 500, [20], [100, 300], ["--wait", "3"],
     {"wait": 3}),
    # A split limit that stops sessions first; base units above the goal count 0; no wait.
    (("Varnholt_Casino", "Penny Roulette", "EUR"), 50, [1, 4], [20], ["--wait", "0"],
     {"wait": 0}),
    # A chain beyond the memory bound: the same simulation, from the same seed.
    (("Demo_Casino", "Demo Table", "USD"), 1000, [100], [400],
     ["--base-units", "0.01,0.2", "--max-memory-mib", "1"],
     {"base_units": [0.01, 0.2], "max_memory_mib": 1}),
])
def test_every_cell_is_the_decision_row_and_the_text_shows_each_best(
        table, balance, goals, max_losses, options, keywords):
    casino, name, currency = table
    arguments = ["decide", "--casino", casino, "--table", name, "--currency", currency,
                 "--balance", balance, "--goals", ",".join(map(str, goals)),
                 "--max-losses", ",".join(map(str, max_losses)), *options]
    rows = Morandel.Morandel_Exact_Decision(
        casino, name, currency, balance, goals, max_losses,
        position_limits=Tessivar.position_limits(casino, name), **keywords)
    report = morandel_command.report(*arguments)
    assert report["expected_result"] == LOSS
    assert report["rows"] == rows
    assert any(row["method"] == "simulated" for row in rows) == ("--max-memory-mib" in options)
    finished = morandel_command.run(*arguments)
    assert finished.returncode == 0, finished.stderr
    lines = finished.stdout.splitlines()
    assert lines[-1] == LOSS
    shown = [line.split()[:4] for line in lines[2:-1]]
    assert shown == [[f"{row['goal']:g}", f"{row['max_loss']:g}", f"{row['base_unit']:g}",
                      f"{row['Won']:.4f}"] for row in rows if row["best"]]
