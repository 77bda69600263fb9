"""A whole session at the stand-in host's simulated table on the accelerated
clock, with chips that make up every amount exactly: the table's own
settlement, the records in its database and the report in its outbox agree
with the session, and the table never refuses a stake for want of money."""
import datetime
import email
import email.policy
import json
import mailbox
import pathlib
import sqlite3
import tempfile
from contextlib import closing

import pytest
from hypothesis import HealthCheck, given, settings, strategies as st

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


def reported_lines(data_dir):
    [stored] = list(mailbox.Maildir(data_dir / "outbox", create=False))
    message = email.message_from_bytes(stored.as_bytes(), policy=email.policy.default)
    return message, message.get_content().splitlines()


def play_at_table(casino, table, currency, base_unit, balance, goal, max_loss, number, *,
                  seed, queued=(), light_calls=0):
    """One session whose table starts with the session's balance; the table's
    state afterwards, its events included."""
    Tessivar.configure(seed=seed, table_balance=balance, light_calls=light_calls)
    if queued:
        Tessivar.queue_results(casino, table, queued)
    with sim_clock.accelerated():
        assert Morandel.Morandel_Strategy(casino, table, currency, base_unit, balance, goal,
                                          max_loss, number, "player@example.org", "v1",
                                          True) is None
    return Tessivar.table_state(casino, table)


def assert_the_records_carry_the_tables_account(data_dir, state, currency):
    """Asserts that the final balance is the table's own account, in the series,
    the row and the report, and that every chip the session asked for was
    taken; returns the row."""
    row, spins, balances = stored_session(data_dir)
    final = row[6]
    assert state["balance"] == final == balances[-1]
    assert state["layout"] == []
    assert [event for event in state["events"] if event["event"] == "refused"] == []
    assert spins == list(range(len(spins))) and len(balances) == len(spins)
    _, lines = reported_lines(data_dir)
    assert f"Final balance: {final:,.2f} {currency}" in lines
    assert f"Outcome: {row[7]}" in lines
    assert "Date and duration: on the accelerated clock of a demo, not the real one" in lines
    return row


@pytest.mark.parametrize("casino, table, currency, base_unit, number, seed", [
    ("Demo_Casino", "Demo Table", "USD", 1, 2, 5),
    ("Demo_Casino", "Demo Table", "EUR", 1, 1, 11),
    ("Stake_us", "Roulette Classic", "USD", 0.1, 1, 3),
])
def test_session_at_the_simulated_table(data_dir, casino, table, currency, base_unit, number,
                                        seed):
    started = datetime.datetime.now()
    state = play_at_table(casino, table, currency, base_unit, INITIAL_BALANCE, GOAL, MAX_LOSS,
                          number, seed=seed, light_calls=2)

    row = assert_the_records_carry_the_tables_account(data_dir, state, currency)
    date, _, system, unit, initial, goal, final, outcome, total_time = row
    assert (date, system, unit, initial, goal) == (
        started.strftime("%d/%m/%Y"), "Morandel", base_unit, INITIAL_BALANCE, GOAL)
    assert state["muted"]
    _, spins, _ = stored_session(data_dir)
    assert len(spins) > 1
    expected_outcome = ("Won" if final >= INITIAL_BALANCE + GOAL
                        else "Lost" if final != INITIAL_BALANCE else "Tied")
    assert outcome == expected_outcome

    message, lines = reported_lines(data_dir)
    assert (message["From"], message["To"]) == ("morandel-reports@localhost",
                                                "player@example.org")
    for line in [f"Initial balance: {INITIAL_BALANCE:,.2f} {currency}", f"Duration: {total_time}"]:
        assert line in lines

    chart = pathlib.Path(Live_Graph.chart_path(data_dir)).read_text()
    assert "Session finished" in chart and f"Spins: {len(spins) - 1}" in chart


# The loss floor is initial balance less max loss, but never below the empty
# purse: a stake is played only while the balance can pay it. Queued numbers
# make a session's course certain; the others follow the seeded wheel.
FLOOR_SESSIONS = {
    # name: (casino, table, currency, base unit, balance, goal, max loss, wait count,
    #        seed, queued numbers, outcome, final balance or None for the wheel's)
    "max loss above the balance": (
        "Demo_Casino", "Demo Table", "USD", 1, 100, 50, 400, -1, 1, [4, 5, 6, 7], "Lost", 44),
    "fractional amounts": (
        "Demo_Casino", "Demo Table", "USD", 0.2, 57.37, 12.55, 180.15, -1, 1, [4, 5, 6, 7, 9],
        "Lost", 7.77),
    "balance below the first stake": (
        "Demo_Casino", "Demo Table", "USD", 1, 5, 10, 50, 1, 1, [], "Tied", 5),
    "balance 0": ("Demo_Casino", "Demo Table", "USD", 1, 0, 10, 10, 1, 1, [], "Tied", 0),
    "balance below 0": (
        "Demo_Casino", "Demo Table", "USD", 0.01, -100, 20, 50, 1, 1, [], "Tied", -100),
    "table limit": (
        "Demo_Casino", "Demo Table", "USD", 25, 5000, 1000, 10000, -1, 1, [4, 5, 6],
        "Table Limit", 3600),
    "balance 100, goal 20, max loss 400": (
        "Demo_Casino", "Demo Table", "USD", 0.1, 100, 20, 400, 1, 2, [], None, None),
    "cents at a table of ten-cent chips": (
        "Stake_us", "Roulette Classic", "USD", 0.1, 31.3, 40, 1000, 1, 8, [], None, None),
}


@pytest.mark.parametrize("session", FLOOR_SESSIONS.values(), ids=FLOOR_SESSIONS.keys())
def test_the_final_balance_is_the_tables_account(data_dir, session):
    (casino, table, currency, base_unit, balance, goal, max_loss, number, seed, queued,
     outcome, final) = session
    state = play_at_table(casino, table, currency, base_unit, balance, goal, max_loss, number,
                          seed=seed, queued=queued)
    row = assert_the_records_carry_the_tables_account(data_dir, state, currency)
    if final is None:
        final = row[6]
        outcome = "Won" if final >= balance + goal else "Lost"
    assert (row[6], row[7]) == (final, outcome)
    if balance >= 0:
        assert final >= 0


@settings(max_examples=60, deadline=None, derandomize=True, database=None,
          suppress_health_check=[HealthCheck.function_scoped_fixture, HealthCheck.too_slow])
@given(base_unit=st.sampled_from([0.01, 0.1, 0.2, 0.5, 1, 2, 5]),
       balance_cents=st.integers(-2000, 50000), goal_cents=st.integers(1, 5000),
       max_loss_cents=st.integers(0, 200000), number=st.sampled_from([-1, 1, 2]),
       seed=st.integers(0, 2 ** 32))
def test_no_stake_is_refused_for_want_of_money(data_dir, base_unit, balance_cents, goal_cents,
                                               max_loss_cents, number, seed):
    balance, goal, max_loss = balance_cents / 100, goal_cents / 100, max_loss_cents / 100
    Tessivar.reset()
    with tempfile.TemporaryDirectory() as folder:
        Tessivar.configure(data_dir=folder)
        state = play_at_table("Demo_Casino", "Demo Table", "USD", base_unit, balance, goal,
                              max_loss, number, seed=seed)
        row = assert_the_records_carry_the_tables_account(pathlib.Path(folder), state, "USD")
    final, outcome = row[6], row[7]
    assert (outcome == "Won") == (final >= balance + goal)
    # Below the empty purse no stake can be paid, so nothing is played.
    assert final == balance if balance < 0 else final >= 0


def test_a_table_named_before_the_session_starts_its_cycle_at_the_sessions_clock(data_dir):
    # The main job looks up the table's chips and limits (and solves its odds) before it
    # installs the accelerated clock: however long that took, the session meets the
    # table at the start of its cycle, so the same seed plays the same session.
    Tessivar.configure(seed=1)
    Tessivar.get_base_units("Demo_Casino", "Demo Table", "USD")
    Tessivar.max_bets("Demo_Casino", "Demo Table")
    with sim_clock.accelerated(start=sim_clock.real_time() + 21):  # one cycle and a second later
        state = Tessivar.table_state("Demo_Casino", "Demo Table")
    assert state["spins_landed"] == 0 and state["bets_open"]


# A run of uncovered numbers long enough to double the stake past every table's limits.
LOSING_RUN = [4, 5, 6, 7, 9, 10, 12, 16, 19, 21, 22, 23, 24, 25, 26, 28, 29] * 2
TABLE_CURRENCIES = [(casino, table, currency)
                    for casino, tables in Tessivar.tables().items()
                    for table, config in tables.items() for currency in config["chips"]]


def smallest_chip(casino, table, currency):
    return min(Tessivar.tables()[casino][table]["chips"][currency])


@pytest.mark.parametrize("casino, table, currency", TABLE_CURRENCIES)
def test_at_every_table_the_session_stops_before_a_chip_over_its_positions_limit(
        data_dir, casino, table, currency):
    """The stand-in host reports its position limits: the session stops before the stake
    whose cheval chip would pass the split limit (half the corner's at every table, so it
    binds first), and the table never refuses a chip."""
    base_unit = smallest_chip(casino, table, currency)
    state = play_at_table(casino, table, currency, base_unit, 10 ** 6, 10 ** 5, 10 ** 6, -1,
                          seed=1, queued=LOSING_RUN)
    row = assert_the_records_carry_the_tables_account(data_dir, state, currency)
    split_limit = Tessivar.position_limits(casino, table)["split"]
    largest = max(event["staked"] for event in state["events"] if event["event"] == "spin")
    assert row[7] == "Table Limit"
    assert largest / 8 <= split_limit < 2 * largest / 8


def test_without_position_limits_the_table_refuses_the_chip(data_dir, monkeypatch):
    """A host that does not report them: the session plays on past the split limit, as
    the corner-bet limit allows, and the table refuses the doubled cheval chips."""
    monkeypatch.delattr(Tessivar, "position_limits")
    with pytest.raises(Tessivar.BetRefused, match="split limit of 40.00"):
        play_at_table("Varnholt_Casino", "Penny Roulette", "EUR", 0.01, 10 ** 6, 10 ** 5,
                      10 ** 6, -1, seed=1, queued=LOSING_RUN)
