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
