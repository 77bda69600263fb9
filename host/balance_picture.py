"""The balance chart's picture, an SVG document drawn from a LiveGraph (Live_Graph).

The main plot shows the balance's own movement: its scale spans the balances, the start and
the levels (goal, loss floor) near them. The labels of the levels, and one for the balance
where its line ends, stand in a column right of the plot, each at its line's height (moved
apart where they would touch), so that no label hides the balance line. A level far from
them (the floor at the empty purse while the balance moves by a few stakes, say) is left out
of the plot; then a narrow strip right of the column spans everything on a scale of its own,
with a mark for each label's value and the plot's span as a band, and the column follows
the strip: each label stands at its value's height there, its leader running from its line
in the plot (a far level has none) through the label to its mark on the strip. The plot
narrows as far as the column and the strip's scale need. The x axis stands a
little below the plot, so that a level at the plot's lowest balance is never drawn on it.
How the session ended is marked at its last spin, with the mark's name above the plot.
The plot's left edge moves right as far as its widest balance tick label needs, so that no
tick label reaches the axis's title.
"""
import math

from chart_scale import axis_ticks, balance_window, text_width, tick_label, wrapped
from svg_elements import document, line, text, text_lines

WIDTH, HEIGHT = 1000, 470  # taller by a FOOTER_LINE for each line that the footer wraps to
LEFT, RIGHT, TOP, BOTTOM = 100, 730, 76, 340  # the plot's left edge is LEFT or right of it
TITLE_X = 18  # the baseline of the balance axis's title, which reads upwards
TICK_LABELS_FROM = 28  # the least left of a balance tick label: clear of the axis title
TICK_GAP = 8  # between a balance tick label and the axis
FONT_SIZE = 13
AXIS_GAP = 8  # between the plot's lowest balance and the x axis
LEADER_RUN = 56  # from the plot's right edge to the labels' column
COLUMN = RIGHT + LEADER_RUN  # where the labels start, when there is no strip
STRIP_RUN = 24  # from the column's widest label to the strip
STRIP_WIDTH = 18
BAND_LEAST = 4  # the least height of the plot's span on the strip
MARGIN = 10  # right of the strip's widest tick label
LABEL_GAP = 16  # the least distance between the baselines of two labels in the column
FOOTER_LINE = 20  # between the baselines of the lines under the plot
LEVELS = (("goal", "goal", "green"), ("start", "start", "gray"),
          ("balance", "balance", "steelblue"), ("floor", "loss floor", "firebrick"))
MARK_COLOURS = {"Won": "green", "Lost": "firebrick", "Table Limit": "darkorange",
                "Tied": "gray", "Interrupted": "purple"}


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


def scale(low, high, top, bottom):
    """Height from balance: low at the bottom, high at the top."""
    return lambda y: round(bottom - (y - low) / (high - low) * (bottom - top), 1)


class Picture:
    def __init__(self, graph):
        self.graph = graph
        points = graph.points
        self.levels = {name: float(value) for name, value in (
            ("start", graph.initial_balance), ("goal", graph.settings["goal_line"]),
            ("floor", graph.settings["loss_floor"])) if value is not None}
        xs = [x for x, _ in points] or [0.0]
        self.x_ticks = axis_ticks(min(xs), max(xs), whole=True)
        own = [y for _, y in points] + [self.levels["start"]]
        low, high, far = balance_window(own, self.levels)
        self.y_ticks = axis_ticks(low, high)
        self.y_labels = [tick_label(y, self.y_ticks) for y in self.y_ticks]
        widest = max(text_width(label, FONT_SIZE) for label in self.y_labels)
        self.plot_left = max(LEFT, round(TICK_LABELS_FROM + TICK_GAP + widest))
        # The far levels that the plot's rounded scale takes in after all are drawn in it.
        self.far = [name for name in far
                    if not self.y_ticks[0] <= self.levels[name] <= self.y_ticks[-1]]
        self.top = scale(self.y_ticks[0], self.y_ticks[-1], TOP, BOTTOM)
        self.plot_right, self.column = RIGHT, COLUMN
        self.strip_ticks = []
        if self.far:
            everything = own + list(self.levels.values())
            self.strip_ticks = axis_ticks(min(everything), max(everything))
            self.strip = scale(self.strip_ticks[0], self.strip_ticks[-1], TOP, BOTTOM)
            self.strip_labels = [tick_label(y, self.strip_ticks) for y in self.strip_ticks]
            # From the right, in whole pixels: the strip's tick labels, the strip, the
            # column, the plot.
            self.strip_right = math.floor(WIDTH - MARGIN - TICK_GAP - max(
                text_width(label, FONT_SIZE) for label in self.strip_labels))
            self.strip_left = self.strip_right - STRIP_WIDTH
            self.column_end = self.strip_left - STRIP_RUN
            self.column = math.floor(self.column_end - max(
                text_width(content, FONT_SIZE) for _, _, content, _ in self.label_texts()))
            self.plot_right = self.column - LEADER_RUN

    def left(self, x):
        x_low, x_high = self.x_ticks[0], self.x_ticks[-1]
        return round(self.plot_left + (x - x_low) / (x_high - x_low)
                     * (self.plot_right - self.plot_left), 1)

    def svg(self):
        graph = self.graph
        heading, under = graph.headings()
        currency = graph.settings["currency"]
        # The caption, the reason and the standing under the plot, each wrapped to the
        # picture's width: the picture grows by the lines that they wrap to.
        footer = [(name, wrapped(content, WIDTH - LEFT - MARGIN, FONT_SIZE)) for name, content
                  in (("caption", graph.caption()), ("reason", graph.reason()),
                      ("standing", graph.standing()))]
        height = HEIGHT + FOOTER_LINE * sum(len(wraps) - 1 for _, wraps in footer)
        lines = [
            *document(WIDTH, height, FONT_SIZE, f"{heading} · {under}"),
            text(LEFT, 26, heading, id="heading", font_size=18),
            text(LEFT, 46, under, id="under-heading"),
            *self.axes(currency),
            *self.level_lines(),
            f'<polyline id="balance" fill="none" stroke="steelblue" stroke-width="2" points="'
            f'{" ".join(f"{self.left(x)},{self.top(y)}" for x, y in graph.points)}"/>',
        ]
        if graph.points:
            x, y = graph.points[-1]
            lines.append(f'<circle cx="{self.left(x)}" cy="{self.top(y)}" r="3" '
                         f'fill="steelblue"/>')
        lines += self.end_mark()
        lines += self.labels()
        lines += self.whole_span()
        baseline = HEIGHT - 10 - 2 * FOOTER_LINE
        for name, wraps in footer:
            lines.append(text_lines(LEFT, baseline, wraps, FOOTER_LINE, id=name))
            baseline += FOOTER_LINE * len(wraps)
        lines += ["</svg>", ""]
        return "\n".join(lines)

    def axes(self, currency):
        axis_y, left = BOTTOM + AXIS_GAP, self.plot_left
        lines = [
            line(left, axis_y, self.plot_right, axis_y, "black", id="x-axis"),
            line(left, TOP, left, axis_y, "black", id="y-axis"),
            text(TITLE_X, (TOP + BOTTOM) / 2, "balance" + (f" ({currency})" if currency else ""),
                 id="y-axis-title", text_anchor="middle",
                 transform=f"rotate(-90 {TITLE_X} {(TOP + BOTTOM) / 2})"),
            text((left + self.plot_right) / 2, axis_y + 34, "spin", id="x-axis-title",
                 text_anchor="middle"),
        ]
        for y, label in zip(self.y_ticks, self.y_labels):
            lines += [line(left - 5, self.top(y), left, self.top(y), "black", class_="y-tick"),
                      text(left - TICK_GAP, self.top(y) + 4, label, class_="y-tick-label",
                           text_anchor="end")]
        for x in self.x_ticks:
            lines += [line(self.left(x), axis_y, self.left(x), axis_y + 5, "black",
                           class_="x-tick"),
                      text(self.left(x), axis_y + 18, tick_label(x, self.x_ticks),
                           class_="x-tick-label", text_anchor="middle")]
        return lines

    def level_lines(self):
        """The lines of the levels in the plot, under the balance."""
        return [line(self.plot_left, self.top(value), self.plot_right, self.top(value), colour,
                     id=f"{name}-line",
                     stroke_dasharray="6 4")
                for name, _, colour in LEVELS
                if name in self.levels and name not in self.far
                for value in [self.levels[name]]]

    def end_mark(self):
        """How the session ended (or where it was interrupted), at its last spin."""
        mark = self.graph.end_mark()
        if mark is None:
            return []
        name, content = mark
        colour = MARK_COLOURS.get(name, "black")
        x = self.left(self.graph.points[-1][0]) if self.graph.points else self.plot_left
        # Its name above the plot, on the side of the mark where there is room.
        middle = (self.plot_left + self.plot_right) / 2
        anchor, label_x = ("end", x - 4) if x > middle else ("start", x + 4)
        return [line(x, TOP, x, BOTTOM, colour, id="end-mark", stroke_width=2,
                     stroke_dasharray="2 3"),
                text(label_x, TOP - 10, content, id="end-mark-label", fill=colour,
                     text_anchor=anchor, font_weight="bold")]

    def label_texts(self):
        """(value, name, text, colour) of each label of the column, the highest value first
        (the sort is stable: equal ones keep the order of LEVELS)."""
        graph = self.graph
        labelled = []
        for name, label, colour in LEVELS:
            if name == "balance" and graph.points:
                value = graph.points[-1][1]
            elif name in self.levels:
                value = self.levels[name]
            else:
                continue
            labelled.append((value, name, f"{label} {graph.money(value)}", colour))
        return sorted(labelled, key=lambda label: -label[0])

    def labels(self):
        """The column of labels, each at its value's height (on the strip when there is one,
        in the plot otherwise), joined by a leader to its line in the plot and to its mark
        on the strip."""
        graph = self.graph
        labelled = self.label_texts()
        heights = [self.strip(value) if self.far else self.top(value)
                   for value, *_ in labelled]
        lines = []
        for (value, name, content, colour), height, placed in zip(
                labelled, heights, spread(heights, TOP - 4, BOTTOM + 4)):
            if name == "balance":  # the balance's dotted line from where it ends
                x, y = graph.points[-1]
                lines.append(line(self.left(x), self.top(y), self.plot_right, self.top(y),
                                  colour, id="balance-end-line", stroke_dasharray="1 3"))
            if name not in self.far:
                lines.append(line(self.plot_right, self.top(value), self.column - 2, placed,
                                  colour, class_="leader"))
            if self.far:
                end = min(round(self.column + text_width(content, FONT_SIZE) + 2, 1),
                          self.column_end)
                lines.append(f'<polyline class="leader" fill="none" stroke="{colour}" points="'
                             f'{end},{placed} {self.column_end},{placed} '
                             f'{self.strip_left},{height}"/>')
            lines.append(text(self.column, placed + 4, content, id=f"{name}-label",
                              fill=colour))
        return lines

    def whole_span(self):
        """The strip of the whole span, when a level is far: its scale, a mark at the value
        of each label, and the plot's span as a band."""
        if not self.far:
            return []
        left, right = self.strip_left, self.strip_right
        band_top = max(self.strip(self.y_ticks[-1]), TOP)
        band_bottom = min(self.strip(self.y_ticks[0]), BOTTOM)
        if band_bottom - band_top < BAND_LEAST:  # a span too thin to see on the strip
            middle = (band_top + band_bottom) / 2
            band_top, band_bottom = middle - BAND_LEAST / 2, middle + BAND_LEAST / 2
        lines = [f'<rect id="whole-span" x="{left}" y="{TOP}" width="{STRIP_WIDTH}" '
                 f'height="{BOTTOM - TOP}" fill="white" stroke="#999"/>',
                 f'<rect id="plot-band" x="{left}" y="{band_top}" width="{STRIP_WIDTH}" '
                 f'height="{band_bottom - band_top}" fill="lightsteelblue"/>']
        for y, label in zip(self.strip_ticks, self.strip_labels):
            lines += [line(right, self.strip(y), right + 5, self.strip(y), "black",
                           class_="strip-tick"),
                      text(right + TICK_GAP, self.strip(y) + 4, label,
                           class_="strip-tick-label")]
        for value, name, _, colour in self.label_texts():
            lines.append(line(left, self.strip(value), right, self.strip(value), colour,
                              class_="strip-level", stroke_width=2))
        return lines
