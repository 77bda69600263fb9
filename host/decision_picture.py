"""The picture of a player's decision at a table, an SVG document drawn from the rows of
Morandel_Exact_Decision, as `morandel decide --svg` draws it for the command.

Above, a grid with a row per goal and a column per max loss: each cell the best base unit of
its pair (the rows' `best`), coloured from pale at 0 % to dark blue at 100 % by its chance of
Won and labelled with its base unit, that chance ("simulated" where it is), its expected
loss and its expected hours at the table (a simulated cell tells none); the player's own
pair outlined. Below, every row as a point at its expected loss against its chance of Won,
the best of each pair darker and joined in the order of their expected loss. Under the
title, the line that the expected result of every choice is a loss.
"""
import os
import time

import chart_title
from chart_scale import axis_ticks, text_width, tick_label
from session_words import EACH_BET_LOSES, EVERY_CHOICE_LOSES, money, per_cent
from svg_elements import document, group, line, rect, text

FONT_SIZE, TITLE_SIZE, CELL_SIZE = 12, 16, 11
MARGIN = 20
DESCRIBED_TOP, DESCRIBED_LINE = 72, 17  # the baselines of the lines under the loss line
HEADING_GAP = 12  # between a goal's heading and its row of cells
CELL_LINE = 15  # between the baselines of a cell's lines
CELL_HEIGHT = 4 * CELL_LINE + 12
CELL_PADDING = 10  # each side of a cell's widest line
PLOT_LEFT, PLOT_RIGHT, PLOT_HEIGHT = 80, 30, 240  # the lower panel's plot
LEGEND_GAP = 24  # between the lower panel's two legends
LEAST_WIDTH = 760
PALE, DARK = (238, 243, 250), (31, 95, 168)  # the grid's colours at 0 % and at 100 %
BEST_COLOUR, ROW_COLOUR, OWN_COLOUR = "#1f5fa8", "#8fb0d8", "#d2691e"
LOSS_COLOUR = "#a3271b"
LOSS_LINE = f"{EVERY_CHOICE_LOSES.capitalize()}: {EACH_BET_LOSES}."


def chance_colour(won):
    """From pale at 0 % to dark blue at 100 %."""
    share = min(max(won / 100, 0.0), 1.0)
    red, green, blue = (round(pale + (dark - pale) * share) for pale, dark in zip(PALE, DARK))
    return f"rgb({red},{green},{blue})"


def chance(row):
    return f"Won {per_cent(row['Won'])}" + ("" if row["method"] == "exact" else " (simulated)")


def cell_lines(row):
    """A grid cell's lines: its base unit, its chance of Won, its expected loss and hours."""
    hours = row["expected_hours"]
    return [f"base unit {row['base_unit']:g}", chance(row),
            f"expected loss {money(row['expected_loss'])}",
            "hours not simulated" if hours is None else f"{hours:,.2f} hours"]


def in_order(values):
    """Each value once, in the order of the rows."""
    return list(dict.fromkeys(values))


class DecisionPicture:
    """`rows` in Morandel_Exact_Decision's order; `own` the player's (goal, max loss);
    `described` the lines on what was decided, under the loss line."""

    def __init__(self, rows, *, casino, table, currency, balance, own, described):
        self.rows, self.own, self.currency = rows, own, currency
        self.goals = in_order(row["goal"] for row in rows)
        self.max_losses = in_order(row["max_loss"] for row in rows)
        self.best = {(row["goal"], row["max_loss"]): row for row in rows if row["best"]}
        self.title = f"The player's decision at {casino} / {table} ({currency}), balance " \
                     f"{money(balance)}"
        self.described = described
        self.grid_title = ("The best base unit of each goal and max loss, darker where its "
                           "chance of Won is higher; yours outlined")
        self.legend = ("\u25cf every base unit of every goal and max loss",
                       "\u25cf the best of each goal and max loss, joined")
        self.grid_left = MARGIN + HEADING_GAP + max(text_width(f"goal {money(goal)}", FONT_SIZE)
                                                    for goal in self.goals)
        widest = max([text_width(f"max loss {money(max_loss)}", FONT_SIZE)
                      for max_loss in self.max_losses]
                     + [text_width(content, CELL_SIZE) for row in self.best.values()
                        for content in cell_lines(row)])
        self.cell_width = round(widest + 2 * CELL_PADDING, 1)
        self.width = self.widest_part()
        self.grid_title_y = DESCRIBED_TOP + DESCRIBED_LINE * len(described) + 14
        self.grid_top = self.grid_title_y + 38  # below the column headings
        self.scatter_top = self.grid_top + CELL_HEIGHT * len(self.goals) + 36
        self.plot_top = self.scatter_top + 44
        self.plot_bottom = self.plot_top + PLOT_HEIGHT
        self.height = self.plot_bottom + 56
        losses = [row["expected_loss"] for row in rows]
        low, high = min(0.0, *losses), max(losses)
        self.loss_ticks = axis_ticks(low, high if high > low else low + 1)
        self.won_ticks = axis_ticks(0, 100)

    def widest_part(self):
        """The picture's width: the least, or as wide as its widest text or its grid needs."""
        lines = (LOSS_LINE, *self.described, self.grid_title)
        return round(max(
            LEAST_WIDTH, self.grid_left + self.cell_width * len(self.max_losses) + MARGIN,
            text_width(self.title, TITLE_SIZE) + 2 * MARGIN,
            *(text_width(content, FONT_SIZE) + 2 * MARGIN for content in lines),
            MARGIN + PLOT_RIGHT + LEGEND_GAP
            + sum(text_width(content, FONT_SIZE) for content in self.legend)))

    def svg(self):
        middle = self.width / 2
        return "\n".join([
            *document(self.width, self.height, FONT_SIZE, self.title),
            text(middle, 28, self.title, id="title", text_anchor="middle", font_size=TITLE_SIZE),
            text(middle, 50, LOSS_LINE, id="every-choice-loses", text_anchor="middle",
                 fill=LOSS_COLOUR),
            *(text(middle, DESCRIBED_TOP + DESCRIBED_LINE * number, content,
                   class_="described", text_anchor="middle", fill="#555")
              for number, content in enumerate(self.described)),
            text(MARGIN, self.grid_title_y, self.grid_title, id="grid-title"),
            *self.grid(), *self.scatter(), "</svg>", ""])

    def grid(self):
        lines = [text(self.grid_left + self.cell_width * (column + 0.5), self.grid_top - 10,
                      f"max loss {money(max_loss)}", class_="max-loss-heading",
                      text_anchor="middle")
                 for column, max_loss in enumerate(self.max_losses)]
        for row_index, goal in enumerate(self.goals):
            y = self.grid_top + CELL_HEIGHT * row_index
            lines.append(text(self.grid_left - HEADING_GAP, y + CELL_HEIGHT / 2 + 4,
                              f"goal {money(goal)}", class_="goal-heading", text_anchor="end"))
            for column, max_loss in enumerate(self.max_losses):
                lines += self.cell(self.best[goal, max_loss],
                                   round(self.grid_left + self.cell_width * column, 1), y)
        return lines

    def cell(self, row, x, y):
        won = row["Won"]
        ink = "white" if won > 50 else "#111"
        lines = [group(class_="grid-cell", data_goal=row["goal"], data_max_loss=row["max_loss"],
                       data_won=won),
                 rect(x, y, self.cell_width, CELL_HEIGHT, fill=chance_colour(won),
                      stroke="white", stroke_width=2)]
        for number, content in enumerate(cell_lines(row), start=1):
            lines.append(text(x + CELL_PADDING, y + 6 + CELL_LINE * number, content,
                              font_size=CELL_SIZE, fill=ink))
        if (row["goal"], row["max_loss"]) == self.own:
            lines.append(rect(x + 1.5, y + 1.5, round(self.cell_width - 3, 1), CELL_HEIGHT - 3,
                              id="own-cell", fill="none", stroke=OWN_COLOUR, stroke_width=3))
        return lines + ["</g>"]

    def x_of(self, loss):
        low, high = self.loss_ticks[0], self.loss_ticks[-1]
        return round(PLOT_LEFT + (loss - low) / (high - low)
                     * (self.width - PLOT_RIGHT - PLOT_LEFT), 1)

    def y_of(self, won):
        return round(self.plot_bottom - won / 100 * PLOT_HEIGHT, 1)

    def scatter(self):
        """The lower panel: its title, legend, scales, points and the line through the best."""
        right, top, bottom = self.width - PLOT_RIGHT, self.plot_top, self.plot_bottom
        lines = [text(MARGIN, self.scatter_top, "Every base unit of every goal and max loss: "
                      "its expected loss against its chance of Won", id="scatter-title"),
                 text(MARGIN, self.scatter_top + 22, self.legend[0], fill=ROW_COLOUR,
                      id="legend-rows"),
                 text(right, self.scatter_top + 22, self.legend[1], fill=BEST_COLOUR,
                      id="legend-best", text_anchor="end")]
        for won in self.won_ticks:
            lines += [line(PLOT_LEFT, self.y_of(won), right, self.y_of(won), "#ddd",
                           class_="won-grid"),
                      text(PLOT_LEFT - 8, self.y_of(won) + 4, tick_label(won, self.won_ticks),
                           class_="won-tick", text_anchor="end")]
        for loss in self.loss_ticks:
            lines.append(text(self.x_of(loss), bottom + 18, tick_label(loss, self.loss_ticks),
                              class_="loss-tick", text_anchor="middle"))
        currency = f" ({self.currency})" if self.currency else ""
        middle = (top + bottom) / 2
        lines += [rect(PLOT_LEFT, top, right - PLOT_LEFT, PLOT_HEIGHT, id="plot", fill="none",
                       stroke="#444"),
                  text((PLOT_LEFT + right) / 2, bottom + 40, f"expected loss{currency}",
                       id="x-axis-title", text_anchor="middle"),
                  text(28, middle, "chance of Won (%)", id="y-axis-title", text_anchor="middle",
                       transform=f"rotate(-90 28 {middle})")]
        best = sorted(self.best.values(), key=lambda row: (row["expected_loss"], row["Won"]))
        joined = " ".join(f"{self.x_of(row['expected_loss'])},{self.y_of(row['Won'])}"
                          for row in best)
        lines.append(f'<polyline id="best-line" fill="none" stroke="{BEST_COLOUR}" '
                     f'stroke-width="1.5" points="{joined}"/>')
        for row in sorted(self.rows, key=lambda row: row["best"]):  # the best above the rest
            lines.append(self.point(row))
        return lines

    def point(self, row):
        best = row["best"]
        return (f'<circle class="{"point best" if best else "point"}" '
                f'cx="{self.x_of(row["expected_loss"])}" cy="{self.y_of(row["Won"])}" '
                f'r="{4.5 if best else 3.5}" fill="{BEST_COLOUR if best else ROW_COLOUR}"/>')


def write(folder, rows, *, casino, table, **named):
    """Draw the decision's picture in a new file of the folder, named by the table and the
    time: decision-CASINO-TABLE-YYYY-MM-DD_HH-MM-SS.svg; its path. `named`: the rest of
    DecisionPicture's keywords, `described` without the time, which its first line gets."""
    made = time.time()
    settings = {"casino": casino, "table": table, "base_unit": None}
    path = chart_title.claim(folder, chart_title.file_name(settings, made, kind="decision"))
    first, *more = named["described"]
    named["described"] = [f"{first} · made {chart_title.shown_time(made)}", *more]
    try:
        chart_title.write(path, DecisionPicture(rows, casino=casino, table=table,
                                                **named).svg())
    except BaseException:
        os.unlink(path)  # no empty picture is left for a decision never drawn
        raise
    return path
