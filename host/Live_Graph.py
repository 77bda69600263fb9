"""The host's live chart, standing in for the desktop window: the session's balance drawn
as an SVG picture, live_stats.svg in the data folder, which any browser can show.

The picture has a balance axis with its scale, the start line, and (when the player's
session settings are given with configure) the currency and the lines of the goal and the
loss floor. Their labels stand in a column right of the plot, each at its line's height,
beside one for the balance where the line ends, so that no label hides the balance line.
Once the session has run the chart, the caption states the outcome that the session
stored with Tessivar.save_data, and a line under it how far the balance ended from the
goal and the floor.
"""
import os
import tempfile
from xml.sax.saxutils import escape, quoteattr

import Tessivar
from chart_scale import axis_ticks, tick_label
from host_settings import Settings
from tessivar_records import ROW_COLUMNS

FILE_NAME = "live_stats.svg"
WIDTH, HEIGHT = 960, 440
LEFT, RIGHT, TOP, BOTTOM = 100, WIDTH - 230, 50, HEIGHT - 80
LABEL_GAP = 16  # the least distance between the baselines of two labels in the column
DEFAULT_SETTINGS = {
    "currency": None,    # shown on the balance axis and in the caption
    "goal_line": None,   # the balance that reaches the goal
    "loss_floor": None,  # the balance below which the next stake is not played
}

_settings = Settings(DEFAULT_SETTINGS)
_watchers = []
# Where a session's stored row holds its outcome.
OUTCOME = ROW_COLUMNS.index("outcome")
# Each picture's file -> the chart that drew it last, while that chart has not been run.
_unfinished = {}


def configure(**settings):
    """For demos and tests: the player's session settings (keys of DEFAULT_SETTINGS)."""
    _settings.configure(**settings)


def reset():
    _settings.reset()
    _unfinished.clear()


def watch(watcher):
    """For demos and tests: call watcher(xs, ys, stake) after every update_graph of any chart."""
    _watchers.append(watcher)


def unwatch(watcher):
    _watchers.remove(watcher)


def finish(folder):
    """For demos: run the chart whose picture is in this folder, if it has not been run,
    as its session does once its row is stored. For a session whose end stopped between
    the two (its report was not sent), so that the caption states the outcome all the same."""
    chart = _unfinished.get(os.path.join(folder, FILE_NAME))
    if chart is not None and not chart.finished:  # a run that failed is not tried again
        chart.run()


def spread(wanted, low, high):
    """Heights for labels wanted at these heights (top first): each as near its own as
    can be, at least LABEL_GAP below the one above it, all from low to high."""
    placed = []
    for height in wanted:
        placed.append(max(height, placed[-1] + LABEL_GAP if placed else low))
    for index in reversed(range(len(placed))):
        ceiling = placed[index + 1] - LABEL_GAP if index + 1 < len(placed) else high
        placed[index] = round(min(placed[index], ceiling), 1)
    return placed


class LiveGraph:
    def __init__(self, title, system_name, icon_path, initial_balance):
        self.title = title
        self.system_name = system_name
        self.icon_path = icon_path  # a desktop window's icon; a picture has none
        self.initial_balance = float(initial_balance)
        self.points = []
        self.stake = 0.0
        self.outcome = None
        self.finished = False
        self.settings = dict(_settings)
        self.path = os.path.join(Tessivar.data_folder(), FILE_NAME)

    def update_graph(self, system_name, xs, ys, stake):
        # Copies: the session goes on appending to its own lists.
        self.system_name = system_name
        self.points = [(float(x), float(y)) for x, y in zip(xs, ys)]
        self.stake = float(stake)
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
        if _unfinished.get(self.path) is self:
            del _unfinished[self.path]

    def _draw(self):
        """Replace the picture at once: a viewer never sees a half-written file."""
        fd, temporary = tempfile.mkstemp(dir=os.path.dirname(self.path), suffix=".svg.tmp")
        try:
            with os.fdopen(fd, "w", encoding="utf-8") as file:
                file.write(self.svg())
            os.replace(temporary, self.path)
        except BaseException:
            os.unlink(temporary)
            raise
        if not self.finished:
            _unfinished[self.path] = self

    def money(self, amount):
        currency = self.settings["currency"]
        return f"{amount:,.2f}" + (f" {currency}" if currency else "")

    def balance(self):
        return self.points[-1][1] if self.points else self.initial_balance

    def caption(self):
        balance = self.balance()
        spins = f"Spins: {max(len(self.points) - 1, 0)}"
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
        return f"{'Ended' if self.finished else 'Now'} " + " and ".join(distances)

    def svg(self):
        xs = [x for x, _ in self.points] or [0.0]
        levels = {"start": self.initial_balance, "goal": self.settings["goal_line"],
                  "floor": self.settings["loss_floor"]}
        levels = {name: float(value) for name, value in levels.items() if value is not None}
        x_ticks = axis_ticks(min(xs), max(xs), whole=True)
        balances = [y for _, y in self.points] + list(levels.values())
        y_ticks = axis_ticks(min(balances), max(balances))
        x_low, x_high = x_ticks[0], x_ticks[-1]
        y_low, y_high = y_ticks[0], y_ticks[-1]

        def left(x):
            return round(LEFT + (x - x_low) / (x_high - x_low) * (RIGHT - LEFT), 1)

        def top(y):
            return round(BOTTOM - (y - y_low) / (y_high - y_low) * (BOTTOM - TOP), 1)

        def text(x, y, content, **attributes):
            extra = "".join(f" {key.rstrip('_').replace('_', '-')}={quoteattr(str(value))}"
                            for key, value in attributes.items())
            return f'<text x="{x}" y="{y}"{extra}>{escape(str(content))}</text>'

        # Each level: its line under the balance; its label in the column right of the plot.
        level_lines, labelled = [], []
        for name, label, colour in (("goal", "goal", "green"), ("start", "start", "gray"),
                                    ("balance", "balance", "steelblue"),
                                    ("floor", "loss floor", "firebrick")):
            if name == "balance" and self.points:
                x, y = self.points[-1]
                level_lines.append(f'<line id="balance-end-line" x1="{left(x)}" y1="{top(y)}" '
                                   f'x2="{RIGHT}" y2="{top(y)}" stroke="{colour}" '
                                   f'stroke-dasharray="1 3"/>')
                labelled.append((name, f"{label} {self.money(y)}", colour, top(y)))
            elif name in levels:
                y = top(levels[name])
                level_lines.append(f'<line id="{name}-line" x1="{LEFT}" y1="{y}" x2="{RIGHT}" '
                                   f'y2="{y}" stroke="{colour}" stroke-dasharray="6 4"/>')
                labelled.append((name, f"{label} {self.money(levels[name])}", colour, y))
        level_labels = []
        labelled.sort(key=lambda label: label[3])  # stable: ties keep the order above
        for (name, content, colour, y), placed in zip(
                labelled, spread([y for *_, y in labelled], TOP - 4, BOTTOM + 4)):
            level_labels += [f'<line class="leader" x1="{RIGHT}" y1="{y}" x2="{RIGHT + 8}" '
                             f'y2="{placed}" stroke="{colour}"/>',
                             text(RIGHT + 10, placed + 4, content, id=f"{name}-label",
                                  fill=colour)]

        heading = f"{self.title}: {self.system_name}"
        currency = self.settings["currency"]
        lines = [
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}" font-family="sans-serif" font-size="13">',
            f"<title>{escape(heading)}</title>",
            f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>',
            text(LEFT, 30, heading, font_size=18),
            f'<line id="x-axis" x1="{LEFT}" y1="{BOTTOM}" x2="{RIGHT}" y2="{BOTTOM}" '
            f'stroke="black"/>',
            f'<line id="y-axis" x1="{LEFT}" y1="{TOP}" x2="{LEFT}" y2="{BOTTOM}" stroke="black"/>',
            text(18, (TOP + BOTTOM) / 2, "balance" + (f" ({currency})" if currency else ""),
                 id="y-axis-title", text_anchor="middle",
                 transform=f"rotate(-90 18 {(TOP + BOTTOM) / 2})"),
            text((LEFT + RIGHT) / 2, BOTTOM + 36, "spin", id="x-axis-title", text_anchor="middle"),
        ]
        for y in y_ticks:
            lines += [f'<line class="y-tick" x1="{LEFT - 5}" y1="{top(y)}" x2="{LEFT}" '
                      f'y2="{top(y)}" stroke="black"/>',
                      text(LEFT - 8, top(y) + 4, tick_label(y, y_ticks), class_="y-tick-label",
                           text_anchor="end")]
        for x in x_ticks:
            lines += [f'<line class="x-tick" x1="{left(x)}" y1="{BOTTOM}" x2="{left(x)}" '
                      f'y2="{BOTTOM + 5}" stroke="black"/>',
                      text(left(x), BOTTOM + 18, tick_label(x, x_ticks), class_="x-tick-label",
                           text_anchor="middle")]
        lines += level_lines
        lines.append(f'<polyline id="balance" fill="none" stroke="steelblue" stroke-width="2" '
                     f'points="{" ".join(f"{left(x)},{top(y)}" for x, y in self.points)}"/>')
        if self.points:
            x, y = self.points[-1]
            lines.append(f'<circle cx="{left(x)}" cy="{top(y)}" r="3" fill="steelblue"/>')
        lines += level_labels
        lines += [text(LEFT, HEIGHT - 26, self.caption(), id="caption"),
                  text(LEFT, HEIGHT - 8, self.standing(), id="standing"), "</svg>", ""]
        return "\n".join(lines)
