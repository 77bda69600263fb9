"""The host's live chart, standing in for the desktop window: the session's balance drawn
as an SVG picture in the data folder, which any browser can show (drawn by balance_picture).
Each chart has a file of its own, named (chart_title) by the table, the base unit and the
time it opened, as its title is, so that the charts of sessions kept together stay apart.

The picture has a balance axis with its scale, the start line, and (when the player's
session settings are given with configure) the currency and the lines of the goal and the
loss floor. Once the session has run the chart, the caption states the outcome that the
session stored with Tessivar.save_data, a line under it why the session ended (the table's
limit named, when configured, for a session that ended there), and one how far the balance
ended from the goal and the floor; the outcome is marked at the last spin. A chart whose
session was stopped before its end is marked as interrupted where it stopped (interrupt).
"""
import os
import time

import chart_title
import sim_clock
import Tessivar
from balance_picture import Picture
from host_settings import Settings
from session_words import end_reason, money
from tessivar_records import ROW_COLUMNS

DEFAULT_SETTINGS = {
    "casino": None,       # with the table: where the session plays, in the chart's name
    "table": None,
    "base_unit": None,    # the session's, in the chart's name
    "currency": None,     # shown on the balance axis and in the caption
    "goal_line": None,    # the balance that reaches the goal
    "loss_floor": None,   # the balance below which the next stake is not played
    "table_limit": None,  # the table's corner-bet limit, which a stake's sixth may not pass
    "stakes": None,       # the stake of each level, level 1 first (Morandel_Session_Rules)
    "position_over": None,  # the stake whose chip passes its position's limit, if one does
}

_settings = Settings(DEFAULT_SETTINGS)
_watchers = []
# Where a session's stored row holds its outcome.
OUTCOME = ROW_COLUMNS.index("outcome")
# Each data folder -> the chart that drew there last, while that chart has not been run.
_unfinished = {}
# Each data folder -> the picture of the chart made there last.
_latest = {}


def configure(**settings):
    """For demos and tests: the player's session settings (keys of DEFAULT_SETTINGS)."""
    _settings.configure(**settings)


def reset():
    _settings.reset()
    _unfinished.clear()
    _latest.clear()


def chart_path(folder):
    """For demos and tests: the picture of the chart made last in this folder, or None."""
    return _latest.get(os.path.abspath(folder))


def watch(watcher):
    """For demos and tests: call watcher(xs, ys, stake) after every update_graph of any chart."""
    _watchers.append(watcher)


def unwatch(watcher):
    _watchers.remove(watcher)


def finish(folder):
    """For demos: run the chart whose picture is in this folder, if it has not been run,
    as its session does once its row is stored. For a session whose end stopped between
    the two (its report was not sent), so that the caption states the outcome all the same."""
    chart = _unfinished.get(os.path.abspath(folder))
    if chart is not None and not chart.finished:  # a run that failed is not tried again
        chart.run()


def interrupt(folder, cause="Ctrl+C"):
    """For demos: mark the chart whose picture is in this folder, if its session has not
    run it, as interrupted (by `cause`) where it stopped. A session that stored its row has
    an outcome: its chart is finished with finish(folder), which states it."""
    chart = _unfinished.pop(os.path.abspath(folder), None)
    if chart is not None and not chart.finished:
        chart.interruption = cause
        chart.finished = True
        chart._draw()


class LiveGraph:
    def __init__(self, title, system_name, icon_path, initial_balance):
        self.title = title
        self.system_name = system_name
        self.icon_path = icon_path  # a desktop window's icon; a picture has none
        self.initial_balance = float(initial_balance)
        self.points = []
        self.stake = 0.0
        self.last_stake = None  # the last stake the session played
        self.outcome = None
        self.interruption = None  # what stopped the session before its end
        self.finished = False
        self.settings = dict(_settings)
        self.started = time.time()
        self.accelerated = sim_clock.installed()
        self.folder = os.path.abspath(Tessivar.data_folder())
        # Its file is made now, and the picture drawn in it: a window opens with its chart.
        self.path = chart_title.claim(self.folder,
                                      chart_title.file_name(self.settings, self.started))
        try:
            self._draw()
        except BaseException:
            os.unlink(self.path)  # no empty picture is left for a chart that never drew
            raise
        _latest[self.folder] = self.path

    def update_graph(self, system_name, xs, ys, stake):
        # Copies: the session goes on appending to its own lists.
        self.system_name = system_name
        self.points = [(float(x), float(y)) for x, y in zip(xs, ys)]
        self.stake = float(stake)
        if self.stake:
            self.last_stake = self.stake
        self._draw()
        for watcher in list(_watchers):
            watcher(list(xs), list(ys), stake)

    def keep_alive(self):
        self._draw()

    def run(self):
        self.finished = True
        # The session stores its summary row just before it runs the chart.
        saved = Tessivar.events("session saved")
        self.outcome = saved[-1]["row"][OUTCOME] if saved else None
        self._draw()
        if _unfinished.get(self.folder) is self:
            del _unfinished[self.folder]

    def _draw(self):
        chart_title.write(self.path, self.svg())
        if not self.finished:
            _unfinished[self.folder] = self

    def headings(self):
        """(the heading, the line under it) that name the session."""
        return chart_title.headings(self.title, self.system_name, self.settings, self.started,
                                    self.accelerated)

    def money(self, amount):
        return money(amount, self.settings["currency"])

    def balance(self):
        return self.points[-1][1] if self.points else self.initial_balance

    def caption(self):
        balance = self.balance()
        spins = f"Spins: {max(len(self.points) - 1, 0)}"
        if self.interruption is not None:
            return f"Session interrupted · Balance: {self.money(balance)} · {spins}"
        if not self.finished:
            # The session's last point carries no stake; so does its first.
            if self.stake:
                state = f"Current stake: {self.money(self.stake)}"
            else:
                state = "Session ended" if len(self.points) > 1 else "Session started"
            return f"{state} · Balance: {self.money(balance)} · {spins}"
        outcome = f"{self.outcome}, " if self.outcome else ""
        return f"Session finished: {outcome}final balance {self.money(balance)} · {spins}"

    def standing(self):
        """How far the balance lies from the goal (only that, once reached) and the floor."""
        balance = self.balance()
        goal, floor = self.settings["goal_line"], self.settings["loss_floor"]
        if goal is not None and balance >= goal:
            levels = [("goal", goal)]
        else:
            levels = [(name, level) for name, level in (("goal", goal), ("loss floor", floor))
                      if level is not None]
        distances = []
        for name, level in levels:
            gap = round(balance - level, 2)
            distances.append(f"at the {name}" if gap == 0 else
                             f"{self.money(abs(gap))} {'above' if gap > 0 else 'below'} the {name}")
        if not distances:
            return ""
        verb = "Stopped" if self.interruption else "Ended" if self.finished else "Now"
        return f"{verb} " + " and ".join(distances)

    def end_mark(self):
        """(how the session ended, the text of its mark at the last spin), once it has."""
        spin = max(len(self.points) - 1, 0)
        if self.interruption is not None:
            return "Interrupted", f"Interrupted at spin {spin}"
        if self.finished and self.outcome:
            return self.outcome, f"{self.outcome} at spin {spin}"
        return None

    def reason(self):
        """Why the session ended, in words, once it has."""
        if self.interruption is not None:
            if self.stake:
                where = f"with the next stake, {self.money(self.stake)}, to play"
            else:
                where = "before its first stake" if len(self.points) < 2 else "at its last spin"
            return f"Why: interrupted ({self.interruption}) before the session's end, {where}"
        if not (self.finished and self.outcome):
            return ""
        stake, returned = self.last_spin()
        why = end_reason(self.outcome, balance=self.balance(), start=self.initial_balance,
                         goal_balance=self.settings["goal_line"],
                         loss_floor=self.settings["loss_floor"],
                         table_limit=self.settings["table_limit"], last_stake=stake,
                         stakes=self.settings["stakes"], last_returned=returned,
                         currency=self.settings["currency"],
                         position_over=self.settings["position_over"])
        return f"Why: {why}" if why else ""

    def last_spin(self):
        """(the stake of the session's last spin, what that spin paid back), from the chart's
        own points: the session's last point follows the one drawn as that stake was placed.
        The first spin's stake, level 1's, comes with no update of its own. (None, None)
        before any spin."""
        stakes = self.settings["stakes"]
        stake = self.last_stake or (stakes[0] if stakes else None)
        if len(self.points) < 2 or stake is None:
            return None, None
        return stake, round(self.points[-1][1] - (self.points[-2][1] - stake), 2)

    def svg(self):
        return Picture(self).svg()
