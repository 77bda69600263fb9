"""The host's table module, standing in for the desktop application: every operation acts
on a simulated roulette table (see tessivar_table) made from tables.json on first use.

Table operations take the casino and the table first: max_bets, position_limits,
table_balance, is_light, mute, can_I_bet, bet_time_closed, save_last_results,
is_there_a_difference, result_check, get_base_units, find_best_combination,
click_at_base_unit, click_on_square, click_on_cheval, click_on_six, click_on_black,
click_at_undo, click_at_repeat, click_at_double, send_email.
The others are speak_message, format_time, save_balance and save_data.

Records go to the data folder, APPDATA/Ostrivel_Roulette: the SQLite file RECORDS_FILE and
the "outbox" maildir for reports (or an SMTP server, see tessivar_records.smtp_server).

A click or button that the table cannot carry out (bets closed, the account too low, a
position above its limit, no chip to withdraw) raises BetRefused: the strategy keeps its own account and never reads
the table's, so a refused chip must end the session rather than be counted as laid.

For demos and tests only: configure, reset, queue_results, table_state, events, watch,
unwatch, tables, data_folder, stored_sessions. The operations are meant to be driven from one thread.
"""
import json
import os
import time

import tessivar_records as records
from host_settings import Settings
from tessivar_chips import fewest_chips, to_cents
from tessivar_table import BLACK_BET, BetRefused, RouletteTable, cheval, six_line, square

TABLES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tables.json")
RECORDS_FILE = "Tessivar_records.sqlite3"
DEFAULT_SETTINGS = {
    "seed": None,            # seeds every wheel (with its casino and table); None: unpredictable
    "table_balance": 1000,   # the account each new table starts with
    "light_calls": 0,        # is_light answers true for this many first calls at each table
    "open_seconds": 15.0,    # betting window of each cycle
    "closed_seconds": 5.0,   # closed time before the ball lands
    "data_dir": None,        # None: APPDATA/Ostrivel_Roulette
    "tables": None,          # None: tables.json; else a mapping casino -> table -> configuration
    "echo": False,           # print every event as it happens
}

_settings = Settings(DEFAULT_SETTINGS)
_tables = {}
_events = []
_watchers = []


# Configuration and inspection.
def configure(**settings):
    """Change settings (keys of DEFAULT_SETTINGS). Tables already made keep theirs until reset()."""
    _settings.configure(**settings)


def reset():
    """Forget all tables and events and go back to the default settings."""
    _settings.reset()
    _tables.clear()
    _events.clear()


def queue_results(casino, table, numbers):
    """Make the table's next spins land on these numbers, in order; then the wheel goes on."""
    numbers = list(numbers)
    if any(number not in range(37) for number in numbers):
        raise ValueError(f"not all of {numbers} are numbers of the wheel")
    _table(casino, table).queued_results.extend(numbers)


def table_state(casino, table):
    """A snapshot: balance, results (latest first), layout, selected chip, bets_open,
    spins_landed, muted, and the table's events."""
    state = _table(casino, table).state()
    state["events"] = [event for event in _events
                       if (event.get("casino"), event.get("table")) == (casino, table)]
    return state


def events(name=None):
    """Every event so far (or those named `name`), oldest first: dicts with "time",
    "event" and its details."""
    return [dict(event) for event in _events if name is None or event["event"] == name]


def watch(watcher):
    """Call watcher(event) with every event from now on, as it happens."""
    _watchers.append(watcher)


def unwatch(watcher):
    _watchers.remove(watcher)


def tables():
    """The tables that can be played, none of them opened: casino -> table -> its "chips"
    (currency -> chip values) and "max_bets"."""
    return json.loads(json.dumps(_configuration()))


def stored_sessions():
    """The sessions stored in the data folder's records, oldest first: dicts of the row's
    values (tessivar_records.ROW_COLUMNS) with the "spins" and "balances" series."""
    return records.read_sessions(os.path.join(data_folder(), RECORDS_FILE))


def data_folder():
    folder = _settings["data_dir"] or os.path.join(os.environ["APPDATA"], "Ostrivel_Roulette")
    os.makedirs(folder, exist_ok=True)
    return folder


def _log(event, **details):
    _events.append({"time": time.time(), "event": event, **details})
    for watcher in list(_watchers):
        watcher(dict(_events[-1]))
    if _settings["echo"]:
        print("[Tessivar]", event, ", ".join(f"{key}={value}" for key, value in details.items()))


def _configuration():
    if _settings["tables"] is not None:
        return _settings["tables"]
    with open(TABLES_FILE, encoding="utf-8") as file:
        return json.load(file)["casinos"]


def _table(casino, table):
    key = (casino, table)
    if key not in _tables:
        config = _configuration().get(casino, {}).get(table)
        if config is None:
            raise LookupError(f"no table {table!r} at casino {casino!r}")
        _tables[key] = RouletteTable(
            casino, table, config, seed=_settings["seed"], balance=_settings["table_balance"],
            open_seconds=_settings["open_seconds"], closed_seconds=_settings["closed_seconds"],
            light_calls=_settings["light_calls"], log=_log)
    return _tables[key]


# Reading the table.
def max_bets(casino, table):
    return list(_table(casino, table).max_bets)


def position_limits(casino, table):
    """The largest stake the table takes on one position of each kind, named as in
    tables.json's max_bets_order: the session stops before a chip would pass its limit."""
    return _table(casino, table).position_limits()


def table_balance(casino, table):
    """The table's account as it stands: spins landed so far settled, chips on the layout
    already taken off. The session compares its own account with it."""
    return _table(casino, table).account()


def is_light(casino, table):
    return _table(casino, table).is_light()


def mute(casino, table):
    _table(casino, table).muted = True
    _log("muted", casino=casino, table=table)


def can_I_bet(casino, table):
    _table(casino, table).wait_until_open()
    return True


def bet_time_closed(casino, table):
    _table(casino, table).wait_until_closed()
    return True


def save_last_results(casino, table):
    _table(casino, table).record_results()


def is_there_a_difference(casino, table):
    return _table(casino, table).results_changed()


def result_check(casino, table, position):
    return _table(casino, table).result_at(position)


# Chips and buttons.
def get_base_units(casino, table, currency):
    config = _configuration().get(casino, {}).get(table)
    return list(config["chips"].get(currency, [])) if config else []


def find_best_combination(casino, table, currency, amount, version):
    chips = sorted(_table(casino, table).chips.get(currency, []), reverse=True)
    counts = fewest_chips([to_cents(chip) for chip in chips], to_cents(amount))
    return {chip: count for chip, count in zip(chips, counts) if count}


def click_at_base_unit(casino, table, currency, chip, balance, initial_balance, version):
    _table(casino, table).select_chip(currency, chip)


def click_on_square(casino, table, index):
    _table(casino, table).click(square(index))


def click_on_cheval(casino, table, first, second):
    _table(casino, table).click(cheval(first, second))


def click_on_six(casino, table, index):
    _table(casino, table).click(six_line(index))


def click_on_black(casino, table):
    _table(casino, table).click(BLACK_BET)


def click_at_undo(casino, table, balance, initial_balance):
    _table(casino, table).undo()


def click_at_repeat(casino, table, initial_balance, version):
    _table(casino, table).repeat()


def click_at_double(casino, table, initial_balance, version):
    _table(casino, table).double()


# Speech, records and report.
def speak_message():
    print("[Tessivar] The table is not ready yet: the session will start as soon as it is.")
    _log("message spoken")


def format_time(seconds):
    hours, rest = divmod(int(seconds), 3600)
    minutes, seconds = divmod(rest, 60)
    return f"{hours:02d}:{minutes:02d}:{seconds:02d}"


def save_balance(values):
    records.save_series(os.path.join(data_folder(), RECORDS_FILE), values)
    _log("series saved", points=len(values))


def save_data(row):
    records.save_session(os.path.join(data_folder(), RECORDS_FILE), row)
    _log("session saved", row=list(row))


def send_email(casino, table, to_addr, outcome, currency, base_unit, initial_balance, balance,
               goal, total_time, system_name, *, from_addr):
    message = records.report(
        from_addr=from_addr, to_addr=to_addr, casino=casino, table=table, outcome=outcome,
        currency=currency, base_unit=base_unit, initial_balance=initial_balance, balance=balance,
        goal=goal, total_time=total_time, system_name=system_name)
    server = records.smtp_server()
    if server is not None:  # a server can keep the session's end waiting: say so first
        _log("sending report", casino=casino, table=table, to_addr=to_addr,
             server=f"{server[0]}:{server[1]}")
    sent_to = records.deliver(message, data_folder(), server)
    _log("report sent", casino=casino, table=table, to_addr=to_addr, via=sent_to)
