"""A whole session at the stand-in host's simulated table on the accelerated
clock, with chips that make up every amount exactly: the table's own
settlement, the records in its database and the report in its outbox agree
with the session."""
import datetime
import email
import email.policy
import json
import mailbox
import sqlite3
from contextlib import closing

import pytest

import Live_Graph
import Morandel
import Tessivar
import sim_clock

INITIAL_BALANCE, GOAL, MAX_LOSS = 200, 30, 100


@pytest.fixture
def data_dir(tmp_path, monkeypatch):
    monkeypatch.setenv("APPDATA", str(tmp_path))
    monkeypatch.delenv("TESSIVAR_SMTP_HOST", raising=False)
    monkeypatch.delenv("MORANDEL_FROM_ADDR", raising=False)
    Tessivar.reset()
    yield tmp_path / "Ostrivel_Roulette"
    Tessivar.reset()


def stored_session(data_dir):
    with closing(sqlite3.connect(data_dir / Tessivar.RECORDS_FILE)) as db:
        rows = db.execute("SELECT date, casino, system, base_unit, initial_balance, goal,"
                          " final_balance, outcome, total_time, spins, balances"
                          " FROM sessions").fetchall()
    [row] = rows
    return row[:9], json.loads(row[9]), json.loads(row[10])


@pytest.mark.parametrize("casino, table, currency, base_unit, number, seed", [
    ("Demo_Casino", "Demo Table", "USD", 1, 2, 5),
    ("Demo_Casino", "Demo Table", "EUR", 1, 1, 11),
    ("Stake_us", "Roulette Classic", "USD", 0.1, 1, 3),
])
def test_session_at_the_simulated_table(data_dir, casino, table, currency, base_unit, number,
                                        seed):
    Tessivar.configure(seed=seed, table_balance=INITIAL_BALANCE, light_calls=2)
    with sim_clock.accelerated():
        started = datetime.datetime.now()
        assert Morandel.Morandel_Strategy(casino, table, currency, base_unit, INITIAL_BALANCE,
                                          GOAL, MAX_LOSS, number, "player@example.org", "v1",
                                          True) is None

    row, spins, balances = stored_session(data_dir)
    date, _, system, unit, initial, goal, final, outcome, total_time = row
    assert (date, system, unit, initial, goal) == (
        started.strftime("%d/%m/%Y"), "Morandel", base_unit, INITIAL_BALANCE, GOAL)
    state = Tessivar.table_state(casino, table)
    assert state["balance"] == final == balances[-1]
    assert state["layout"] == [] and state["muted"]
    assert spins == list(range(len(spins))) and len(balances) == len(spins) > 1
    expected_outcome = ("Won" if final >= INITIAL_BALANCE + GOAL
                        else "Lost" if final != INITIAL_BALANCE else "Tied")
    assert outcome == expected_outcome

    [stored] = list(mailbox.Maildir(data_dir / "outbox", create=False))
    message = email.message_from_bytes(stored.as_bytes(), policy=email.policy.default)
    assert (message["From"], message["To"]) == ("morandel-reports@localhost",
                                                "player@example.org")
    body = message.get_content()
    for line in [f"Outcome: {outcome}", f"Final balance: {final:.2f} {currency}",
                 f"Initial balance: {INITIAL_BALANCE:.2f} {currency}", f"Duration: {total_time}"]:
        assert line in body

    chart = (data_dir / Live_Graph.FILE_NAME).read_text()
    assert "Session finished" in chart and f"Spins: {len(spins) - 1}" in chart
