import email
import email.policy
import json
import mailbox
import smtplib
import sqlite3
from contextlib import closing

import pytest

REPORT = ("Stake_us", "Roulette Classic", "player@example.org", "Won", "USD", 1, 100, 121, 20,
          "00:12:05", "Morandel")


def test_each_session_is_one_row_with_its_two_series(host, data_dir):
    won = ["05/03/2025", "Stake_us", "Morandel", 1, 100, 20, 121, "Won", "00:12:05"]
    tied = ["06/03/2025", "Demo_Casino", "Morandel", 0.1, 50.5, 5, 50.5, "Tied", "00:00:01"]
    host.save_balance([0, 1, 2])
    host.save_balance([100, 92, 121])
    host.save_data(won)
    host.save_balance([0])
    host.save_balance([50.5])
    host.save_data(tied)

    with closing(sqlite3.connect(data_dir / host.RECORDS_FILE)) as db:
        rows = db.execute("SELECT date, casino, system, base_unit, initial_balance, goal,"
                          " final_balance, outcome, total_time, spins, balances"
                          " FROM sessions ORDER BY id").fetchall()
    assert [(*row[:9], json.loads(row[9]), json.loads(row[10])) for row in rows] == [
        (*won, [0, 1, 2], [100, 92, 121]), (*tied, [0], [50.5])]
    # The host's own reading gives the same rows, with the series as lists.
    columns = ("date", "casino", "system", "base_unit", "initial_balance", "goal",
               "final_balance", "outcome", "total_time")
    assert host.stored_sessions() == [
        {**dict(zip(columns, row)), "spins": spins, "balances": balances}
        for row, spins, balances in [(won, [0, 1, 2], [100, 92, 121]), (tied, [0], [50.5])]]


def test_no_records_yet_is_no_stored_session(host, data_dir):
    assert host.stored_sessions() == []
    assert not (data_dir / host.RECORDS_FILE).exists()


def test_report_is_filed_in_the_outbox(host, data_dir, monkeypatch):
    monkeypatch.delenv("TESSIVAR_SMTP_HOST", raising=False)
    host.send_email(*REPORT, from_addr="reports@example.com")

    [stored] = list(mailbox.Maildir(data_dir / "outbox", create=False))
    [sent] = [event for event in host.events() if event["event"] == "report sent"]
    with open(sent["via"], "rb") as filed:  # the event names the message's file
        assert filed.read() == stored.as_bytes()
    message = email.message_from_bytes(stored.as_bytes(), policy=email.policy.default)
    assert (message["From"], message["To"]) == ("reports@example.com", "player@example.org")
    assert "Morandel" in message["Subject"] and "Won" in message["Subject"]
    body = message.get_content()
    for figure in ["Roulette Classic", "100.00 USD", "121.00 USD", "20.00 USD", "21.00 USD",
                   "00:12:05"]:
        assert figure in body


def test_report_over_smtp_keeps_the_password_out_of_the_records(host, data_dir, monkeypatch):
    calls = []

    class RecordingSMTP:
        def __init__(self, server, port, timeout):
            calls.append(("connect", server, port))

        def __enter__(self):
            return self

        def __exit__(self, *error):
            calls.append(("quit",))

        def starttls(self):
            calls.append(("starttls",))

        def login(self, user, password):
            calls.append(("login", user, password))

        def send_message(self, message):
            calls.append(("send", message["To"]))

    monkeypatch.setattr(smtplib, "SMTP", RecordingSMTP)
    for name, value in [("HOST", "mail.example.net"), ("PORT", "2525"), ("USER", "operator"),
                        ("PASSWORD", "s3cret")]:
        monkeypatch.setenv(f"TESSIVAR_SMTP_{name}", value)
    host.send_email(*REPORT, from_addr="reports@example.com")

    assert calls == [("connect", "mail.example.net", 2525), ("starttls",),
                     ("login", "operator", "s3cret"), ("send", "player@example.org"), ("quit",)]
    assert "s3cret" not in repr(host.events())
    assert not (data_dir / "outbox").exists()


@pytest.mark.parametrize("seconds, shown", [
    (0, "00:00:00"), (59, "00:00:59"), (3661, "01:01:01"), (90000, "25:00:00")])
def test_format_time(host, seconds, shown):
    assert host.format_time(seconds) == shown


def stored_sessions(path):
    with closing(sqlite3.connect(path)) as db:
        return [(row[0], json.loads(row[1]), json.loads(row[2])) for row in
                db.execute("SELECT casino, spins, balances FROM sessions ORDER BY id")]


def session_row(name):
    return ["05/03/2025", name, "Morandel", 1, 100, 20, 121, "Won", "00:12:05"]


def test_two_sessions_interleaved_on_two_threads_keep_their_own_series(host, data_dir):
    """Each host call of one session waits for the same call of the other."""
    import threading
    step = threading.Barrier(2)
    errors = []

    def session(name, spins, balances):
        try:
            for call, argument in [(host.save_balance, spins), (host.save_balance, balances),
                                   (host.save_data, session_row(name))]:
                step.wait(timeout=10)
                call(argument)
        except BaseException as error:  # reported by the test thread
            errors.append(error)

    threads = [threading.Thread(target=session, args=("A", [0, 1], [100, 121])),
               threading.Thread(target=session, args=("B", [0, 1, 2], [50, 45, 70]))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not errors
    assert sorted(stored_sessions(data_dir / host.RECORDS_FILE)) == [
        ("A", [0, 1], [100, 121]), ("B", [0, 1, 2], [50, 45, 70])]


WRITER = """
import sys
sys.path.insert(0, sys.argv[1])
import tessivar_records as records
path, name, count = sys.argv[2], sys.argv[3], int(sys.argv[4])
for number in range(count):
    records.save_series(path, [name, number])
    records.save_series(path, [name, number, "balances"])
    records.save_session(path, ["05/03/2025", f"{name}{number}", "Morandel", 1, 100, 20, 121,
                                "Won", "00:12:05"])
"""


def test_two_processes_writing_sessions_at_once_keep_every_row_with_its_series(tmp_path):
    import os
    import subprocess
    import sys
    host_folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                               "host")
    path = str(tmp_path / "records.sqlite3")
    count = 150
    writers = [subprocess.Popen([sys.executable, "-c", WRITER, host_folder, path, name,
                                 str(count)], stderr=subprocess.PIPE, text=True)
               for name in ("A", "B")]
    failures = [writer.communicate(timeout=120)[1] for writer in writers]
    assert [writer.returncode for writer in writers] == [0, 0], failures

    stored = stored_sessions(path)
    assert sorted(row for row, _, _ in stored) == sorted(
        f"{name}{number}" for name in "AB" for number in range(count))
    for row, spins, balances in stored:
        name, number = row[0], int(row[1:])
        assert (spins, balances) == ([name, number], [name, number, "balances"])
    with closing(sqlite3.connect(path)) as db:
        assert db.execute("PRAGMA journal_mode").fetchone() == ("wal",)
