"""The host's live chart, standing in for the desktop window: the session's balance drawn
as an SVG picture, live_stats.svg in the data folder, which any browser can show."""
import os
import tempfile
from xml.sax.saxutils import escape, quoteattr

import Tessivar

FILE_NAME = "live_stats.svg"
WIDTH, HEIGHT, MARGIN = 800, 420, 60

_watchers = []


def watch(watcher):
    """For demos and tests: call watcher(xs, ys, stake) after every update_graph of any chart."""
    _watchers.append(watcher)


def unwatch(watcher):
    _watchers.remove(watcher)


class LiveGraph:
    def __init__(self, title, system_name, icon_path, initial_balance):
        self.title = title
        self.system_name = system_name
        self.icon_path = icon_path  # a desktop window's icon; a picture has none
        self.initial_balance = float(initial_balance)
        self.points = []
        self.stake = 0.0
        self.finished = False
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
        self._draw()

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

    def svg(self):
        xs = [x for x, _ in self.points] or [0.0]
        ys = [y for _, y in self.points] + [self.initial_balance]
        x_low, x_high = min(xs), max(max(xs), min(xs) + 1)
        y_low, y_high = min(ys), max(ys)
        if y_low == y_high:
            y_low, y_high = y_low - 1, y_high + 1
        bottom, right = HEIGHT - MARGIN, WIDTH - MARGIN

        def left(x):
            return round(MARGIN + (x - x_low) / (x_high - x_low) * (right - MARGIN), 1)

        def top(y):
            return round(bottom - (y - y_low) / (y_high - y_low) * (bottom - MARGIN), 1)

        def text(x, y, content, **attributes):
            extra = "".join(f" {key.replace('_', '-')}={quoteattr(str(value))}"
                            for key, value in attributes.items())
            return f'<text x="{x}" y="{y}"{extra}>{escape(str(content))}</text>'

        heading = f"{self.title}: {self.system_name}"
        balance = self.points[-1][1] if self.points else self.initial_balance
        caption = (f"{'Session finished' if self.finished else 'Current stake'}: "
                   f"{self.stake:.2f}   Balance: {balance:.2f}   Spins: {len(self.points) - 1}")
        start_line = top(self.initial_balance)
        lines = [
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}" font-family="sans-serif" font-size="13">',
            f"<title>{escape(heading)}</title>",
            f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>',
            text(MARGIN, 30, heading, font_size=18),
            f'<line x1="{MARGIN}" y1="{bottom}" x2="{right}" y2="{bottom}" stroke="black"/>',
            f'<line x1="{MARGIN}" y1="{MARGIN}" x2="{MARGIN}" y2="{bottom}" stroke="black"/>',
            text(MARGIN - 6, MARGIN + 4, f"{y_high:.2f}", text_anchor="end"),
            text(MARGIN - 6, bottom, f"{y_low:.2f}", text_anchor="end"),
            text(MARGIN, bottom + 18, f"{x_low:g}", text_anchor="middle"),
            text(right, bottom + 18, f"{x_high:g}", text_anchor="middle"),
            text(WIDTH / 2, bottom + 18, "spin", text_anchor="middle"),
            f'<line x1="{MARGIN}" y1="{start_line}" x2="{right}" y2="{start_line}" '
            f'stroke="gray" stroke-dasharray="4 4"/>',
            f'<polyline id="balance" fill="none" stroke="steelblue" stroke-width="2" '
            f'points="{" ".join(f"{left(x)},{top(y)}" for x, y in self.points)}"/>',
        ]
        if self.points:
            x, y = self.points[-1]
            lines.append(f'<circle cx="{left(x)}" cy="{top(y)}" r="3" fill="steelblue"/>')
        lines += [text(MARGIN, HEIGHT - 12, caption, id="caption"), "</svg>", ""]
        return "\n".join(lines)
