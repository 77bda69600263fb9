"""Morandel_Exact_Decision: each cell against Morandel_Exact_Outcomes and the
best base unit's rule on a scripted host, the amount wagered against 37 times
the expected loss, and the figures against live sessions, waits included, at
the stand-in host's simulated table."""
import contextlib
import io
import math
import re

import pytest

import Morandel
import Tessivar
import sim_clock

OUTCOMES = ["Won", "Lost", "Table Limit", "Tied"]
KEYS = ["goal", "max_loss", "base_unit"] + OUTCOMES + [
    "method", "expected_final_balance", "expected_loss", "expected_wagered", "expected_spins",
    "expected_progressions", "expected_waiting_spins", "expected_hours", "final_balance_sd",
    "final_balance_by_end", "best"]


class ScriptedTable:
    def __init__(self, base_units, max_bets):
        self.base_units, self.max_bets_answer = base_units, max_bets

    def get_base_units(self, *args):
        return self.base_units

    def max_bets(self, *args):
        return self.max_bets_answer


@pytest.fixture
def scripted(monkeypatch):
    def install(base_units, max_bets):
        monkeypatch.setattr(Morandel, "Tessivar", ScriptedTable(base_units, max_bets))
    return install


# Without position limits, and with a split and a six-line limit that stop sessions first.
@pytest.mark.parametrize("position_limits", [None, {"split": 10, "six_line": 30}])
def test_every_cell_is_the_exact_outcome_and_the_best_is_the_optimal_base_unit(
        scripted, position_limits):
    base_units, max_bets = [0.1, 0.2, 0.5, 1, 2, 5, 200], [100, 200, 300, 40, 600, 2000, 4000]
    scripted(base_units, max_bets)
    goals, max_losses = [50, 150], [100, 400]
    rows = Morandel.Morandel_Exact_Decision("C", "T", "USD", 1000, goals, max_losses,
                                            position_limits=position_limits)
    cells = [(goal, max_loss, unit) for goal in goals for max_loss in max_losses
             for unit in base_units]
    assert [(row["goal"], row["max_loss"], row["base_unit"]) for row in rows] == cells
    for row in rows:
        assert list(row) == KEYS and row["method"] == "exact"
        exact = Morandel.Morandel_Exact_Outcomes(row["base_unit"], 1000, row["goal"],
                                                 row["max_loss"], max_bets[3],
                                                 position_limits=position_limits)
        for key in OUTCOMES + ["expected_spins", "expected_final_balance"]:
            assert row[key] == exact[key], key
        assert row["expected_loss"] == pytest.approx(1000 - exact["expected_final_balance"])
        # Every position returns 36/37 of its chip: 37 times the expected loss is wagered.
        assert row["expected_wagered"] == pytest.approx(37 * row["expected_loss"], rel=1e-9)
        for end in OUTCOMES:
            assert (row["final_balance_by_end"][end] is None) == (row[end] == 0), end
    for goal in goals:
        for max_loss in max_losses:
            best = Morandel.Morandel_Exact_Optimal_Base_Unit(
                "C", "T", "USD", 1000, goal, max_loss, position_limits=position_limits)
            chosen = [row["base_unit"] for row in rows
                      if row["best"] and (row["goal"], row["max_loss"]) == (goal, max_loss)]
            assert chosen == [best[0]]


def test_named_base_units_and_the_wait_count(scripted):
    scripted([1], [9, 9, 9, 9])
    rows = Morandel.Morandel_Exact_Decision("C", "T", "USD", 100, [20], [50],
                                            base_units=[0.05, 0.5], wait=0, spin_seconds=30)
    assert [row["base_unit"] for row in rows] == [0.05, 0.5]
    for row in rows:
        assert row["expected_waiting_spins"] == 0
        assert row["expected_hours"] == pytest.approx(row["expected_spins"] * 30 / 3600)
    waiting = Morandel.Morandel_Exact_Decision("C", "T", "USD", 100, [20], [50],
                                               base_units=[0.5], wait=3)[0]
    assert waiting["expected_waiting_spins"] > 10 * waiting["expected_progressions"]
    with pytest.raises(ValueError):
        Morandel.Morandel_Exact_Decision("C", "T", "USD", 100, [20], [50], base_units=[0.015])
    with pytest.raises(TypeError):
        Morandel.Morandel_Exact_Decision("C", "T", "USD", 100, [20], [50], wait=2.0)


def test_a_cell_beyond_the_memory_bound_is_simulated(scripted):
    scripted([0.01, 1], [9, 9, 9, 9999])
    rows = Morandel.Morandel_Exact_Decision("C", "T", "USD", 10000, [2000], [5000],
                                            max_memory_mib=8)
    simulated, exact = rows
    assert simulated["method"] == "simulated" and exact["method"] == "exact"
    assert simulated["Lost"] is None and simulated["expected_hours"] is None
    assert simulated["final_balance_sd"] > 0


LIVE_TABLES = {"Exact_Casino": {"Limit Table": {
    "chips": {"USD": [1, 2, 5, 10]}, "max_bets": [500, 500, 500, 5, 500, 500, 500]}}}


def played(count, amounts, wait):
    """Seeded live sessions: per session its end, final balance, spins bet, spins
    waited through and fresh progressions."""
    sessions = []
    saved_series = []
    original_save_balance = Tessivar.save_balance
    Tessivar.save_balance = lambda series: saved_series.append(list(series))
    try:
        for seed in range(count):
            Tessivar.reset()
            Tessivar.configure(seed=seed, table_balance=amounts[0], tables=LIVE_TABLES)
            with sim_clock.accelerated(), contextlib.redirect_stdout(io.StringIO()):
                Morandel.Morandel_Strategy("Exact_Casino", "Limit Table", "USD", 1, *amounts,
                                           wait, "player@example.org", "v1", False)
            [row] = [event["row"] for event in Tessivar.events("session saved")]
            landed = Tessivar.events("spin")
            bet = sum(spin["staked"] > 0 for spin in landed)
            balances = saved_series[-1]  # one point per bet and one at the end
            fresh = sum(index == 0 or balances[index] >= max(balances[:index])
                        for index in range(len(balances) - 1))
            sessions.append((row[7], row[6], bet, len(landed) - bet, fresh))
    finally:
        Tessivar.save_balance = original_save_balance
        Tessivar.reset()
    return sessions


@pytest.mark.slow
@pytest.mark.statistical
def test_figures_agree_with_live_sessions_waits_included(scripted, tmp_path, monkeypatch):
    monkeypatch.setenv("APPDATA", str(tmp_path))
    monkeypatch.delenv("TESSIVAR_SMTP_HOST", raising=False)
    amounts, wait, count = (100, 20, 50), 2, 600
    scripted([1], LIVE_TABLES["Exact_Casino"]["Limit Table"]["max_bets"])
    [cell] = Morandel.Morandel_Exact_Decision("Exact_Casino", "Limit Table", "USD", amounts[0],
                                              [amounts[1]], [amounts[2]], wait=wait)
    monkeypatch.undo()
    monkeypatch.setenv("APPDATA", str(tmp_path))
    monkeypatch.delenv("TESSIVAR_SMTP_HOST", raising=False)
    sessions = played(count, amounts, wait)

    def close(values, expected, what):
        mean = math.fsum(values) / count
        spread = math.sqrt(math.fsum((value - mean) ** 2 for value in values) / (count - 1))
        assert abs(mean - expected) < 4 * spread / math.sqrt(count) + 1e-9, (what, mean, expected)
        return spread

    finals = [final for _, final, _, _, _ in sessions]
    spread = close(finals, cell["expected_final_balance"], "final balance")
    assert spread == pytest.approx(cell["final_balance_sd"], rel=0.15)
    close([bet for _, _, bet, _, _ in sessions], cell["expected_spins"], "spins")
    close([waited for _, _, _, waited, _ in sessions], cell["expected_waiting_spins"], "waits")
    close([fresh for *_, fresh in sessions], cell["expected_progressions"], "progressions")
    close([(bet + waited) * 20 / 3600 for _, _, bet, waited, _ in sessions],
          cell["expected_hours"], "hours")
    for end in ["Won", "Lost", "Table Limit"]:
        ended = [final for outcome, final, *_ in sessions if outcome == end]
        if len(ended) > 30:
            mean = math.fsum(ended) / len(ended)
            assert mean == pytest.approx(cell["final_balance_by_end"][end], abs=3), end


def test_the_progress_tells_the_cells_solved_and_what_it_raises_ends_the_call(scripted):
    # The cent's chain at 400 / 1000 has 2.4e9 states: the work is under
    # way long after the first look for a line.
    scripted([0.01, 0.2, 0.5], [9, 9, 9, 9999])
    lines = []
    rows = Morandel.Morandel_Exact_Decision("C", "T", "USD", 1000, [100, 400], [400, 1000],
                                            progress=lines.append)
    assert len(rows) == 12 and lines
    solved = []
    for line in lines:
        match = re.fullmatch(r"solving the decision: (\d+) of 12 cells solved, \d+ s so far",
                             line)
        assert match, line
        solved.append(int(match[1]))
    assert solved == sorted(solved)

    def refusing(line):
        raise LookupError(line)

    with pytest.raises(LookupError, match="^solving the decision: "):
        Morandel.Morandel_Exact_Decision("C", "T", "USD", 1000, [100, 400], [400, 1000],
                                         progress=refusing)
    with pytest.raises(TypeError, match="progress must be callable or None"):
        Morandel.Morandel_Exact_Decision("C", "T", "USD", 1000, [50], [200], progress=1)
