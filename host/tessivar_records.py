"""Session records in an SQLite file, and the session report by e-mail."""
import json
import mailbox
import os
import smtplib
import sqlite3
import threading
import time
from contextlib import closing
from email.message import EmailMessage
from email.utils import formatdate, make_msgid

import sim_clock
from session_words import money

SCHEMA = """
CREATE TABLE IF NOT EXISTS sessions (
    id INTEGER PRIMARY KEY, date TEXT, casino TEXT, system TEXT, base_unit REAL,
    initial_balance REAL, goal REAL, final_balance REAL, outcome TEXT, total_time TEXT,
    spins TEXT, balances TEXT);
"""
# Seconds a silent SMTP server may keep each step of the sending waiting; the session's
# end waits for the report, so a server that never answers must not hold it long.
SMTP_TIMEOUT = 10
ROW_COLUMNS = ("date", "casino", "system", "base_unit", "initial_balance", "goal",
               "final_balance", "outcome", "total_time")


# A session runs on one thread, so the series its thread saved are its own; they are
# kept here until its row arrives and then stored with it in one transaction.
_pending = threading.local()


def _connect(path):
    db = sqlite3.connect(path, timeout=30)
    # Readers and the other sessions' writers do not block one another. The
    # mode stays with the file, so only its first connections switch it.
    if db.execute("PRAGMA journal_mode").fetchone()[0] != "wal":
        _switch_to_wal(db)
    db.executescript(SCHEMA)
    return db


def _switch_to_wal(db, attempts=500):
    # The switch needs the file to itself and does not wait for the busy
    # timeout: another process switching at the same moment makes it retry.
    for _ in range(attempts - 1):
        try:
            db.execute("PRAGMA journal_mode=WAL")
            return
        except sqlite3.OperationalError as error:
            if "locked" not in str(error):
                raise
            time.sleep(0.01)
    db.execute("PRAGMA journal_mode=WAL")


def _pending_series(path):
    if not hasattr(_pending, "by_path"):
        _pending.by_path = {}
    return _pending.by_path.setdefault(os.path.abspath(path), [])


def save_series(path, values):
    """Keep one chart series of this thread's session until the session's row arrives."""
    _pending_series(path).append(json.dumps(list(values)))


def save_session(path, row):
    """Store the row with the last two series its session saved (spin numbers, then balances)."""
    if len(row) != len(ROW_COLUMNS):
        raise ValueError(f"a session row has {len(ROW_COLUMNS)} values, not {len(row)}")
    series = _pending_series(path)
    spins, balances = ([None, None] + series)[-2:]
    columns = ", ".join(ROW_COLUMNS)
    with closing(_connect(path)) as db, db:
        db.execute(f"INSERT INTO sessions ({columns}, spins, balances) VALUES ({', '.join('?' * 11)})",
                   (*row, spins, balances))
    series.clear()


def read_sessions(path):
    """Every stored session, oldest first: a dict of its row's values under ROW_COLUMNS,
    and its "spins" and "balances" series (None for a series not saved)."""
    if not os.path.exists(path):
        return []
    columns = (*ROW_COLUMNS, "spins", "balances")
    with closing(_connect(path)) as db:
        rows = db.execute(f"SELECT {', '.join(columns)} FROM sessions ORDER BY id").fetchall()
    return [{**dict(zip(ROW_COLUMNS, row)),
             **{name: None if series is None else json.loads(series)
                for name, series in zip(("spins", "balances"), row[len(ROW_COLUMNS):])}}
            for row in rows]


def report(*, from_addr, to_addr, casino, table, outcome, currency, base_unit, initial_balance,
           balance, goal, total_time, system_name):
    message = EmailMessage()
    message["From"] = from_addr
    message["To"] = to_addr
    message["Subject"] = f"{system_name} session at {casino}: {outcome}"
    message["Date"] = formatdate(localtime=True)
    message["Message-ID"] = make_msgid()
    # A demo's accelerated clock dates the report in its own time, said so in the report.
    clock = ["Date and duration: on the accelerated clock of a demo, not the real one"] if (
        sim_clock.installed()) else []
    message.set_content("\n".join([
        f"System: {system_name}",
        f"Casino: {casino}",
        f"Table: {table}",
        f"Outcome: {outcome}",
        f"Base unit: {money(base_unit, currency)}",
        f"Initial balance: {money(initial_balance, currency)}",
        f"Final balance: {money(balance, currency)}",
        f"Goal: {money(goal, currency)}",
        f"Profit: {money(balance - initial_balance, currency)}",
        f"Duration: {total_time}",
        *clock,
    ]) + "\n")
    return message


def smtp_server():
    """(host, port) of the SMTP server named by TESSIVAR_SMTP_HOST and _PORT, or None for
    the outbox."""
    host = os.environ.get("TESSIVAR_SMTP_HOST")
    return (host, int(os.environ.get("TESSIVAR_SMTP_PORT", "25"))) if host else None


def deliver(message, folder, server):
    """Send through the SMTP server (host, port), logging in as TESSIVAR_SMTP_USER with
    _PASSWORD when a user is set; without a server (None), file the message in the outbox
    maildir. Say where it went (the server, or the message's file)."""
    if server is None:
        outbox = os.path.join(folder, "outbox")
        key = mailbox.Maildir(outbox, create=True).add(message)
        return os.path.join(outbox, "new", key)
    host, port = server
    with smtplib.SMTP(host, port, timeout=SMTP_TIMEOUT) as connection:
        user = os.environ.get("TESSIVAR_SMTP_USER")
        if user:
            connection.starttls()
            connection.login(user, os.environ.get("TESSIVAR_SMTP_PASSWORD", ""))
        connection.send_message(message)
    return f"smtp {host}:{port}"
