"""The balance chart as a browser shows it (picture_layout): every text inside the picture,
apart from the others and crossed by no line or marker, no two leaders crossing, each way a
session ends marked with how and why, at small amounts and at the main job's largest; the
axes ending at the round ticks next past the data, and a level far from the balance read on
the strip's own scale, where each label's leader meets its mark."""
import pathlib
import xml.etree.ElementTree as ElementTree

import pytest

import balance_picture
import chart_scale
import Live_Graph
from picture_layout import (SVG, crossings, dump_dom, measured_texts, needs_chromium, outside,
                            overlapping_texts, segments_cross)

pytestmark = needs_chromium
LABELS = ("goal-label", "floor-label", "start-label", "balance-label", "caption", "reason",
          "standing", "y-axis-title", "heading", "under-heading")
COLUMN = ("goal-label", "start-label", "balance-label", "floor-label")


def draw(host, data_dir, balances, stakes, goal_line, floor, outcome, table_limit=None,
         levels=None):
    """A session's chart as the session draws it: a point with the stake to come at every
    pass, the last one without; then its row stored and the chart run. Without an outcome,
    the session is interrupted at its last point instead (as the main job does on Ctrl+C)."""
    # The title as wide as it gets: the longest names of the stand-in tables and the widest
    # base unit that the main job takes.
    Live_Graph.configure(casino="Varnholt_Casino", table="Penny Roulette", base_unit=1e7,
                         currency="USD", goal_line=goal_line, loss_floor=floor,
                         table_limit=table_limit, stakes=levels)
    graph = Live_Graph.LiveGraph("Live Stats", "Morandel", "", balances[0])
    for count, stake in enumerate(stakes, start=1):
        graph.update_graph("Morandel", list(range(count)), balances[:count], stake)
    if outcome is None:
        Live_Graph.interrupt(str(data_dir))
    else:
        graph.update_graph("Morandel", list(range(len(balances))), balances, 0)
        host.save_data(["05/03/2025", "Demo_Casino", "Morandel", 1, balances[0],
                        goal_line - balances[0], balances[-1], outcome, "00:02:40"])
        graph.run()
    return pathlib.Path(graph.path)


WON = ([1000, 992, 976, 1008, 1040.4, 961, 1025, 1100.4], [8, 16, 8, 8, 16, 8, 8], 1100, 600,
       "Won")
# Each case: the session, then its end mark and the reason the chart gives.
ENDINGS = {
    "won": (WON, "Won at spin 7", "Why: the balance reached the goal of 1,100.00 USD"),
    "lost": (([1000, 992, 976, 944, 880, 752, 624], [8, 16, 32, 64, 128, 256], 1100, 600,
              "Lost"), "Lost at spin 6",
             "Why: the next stake did not fit above the loss floor of 600.00 USD, with the "
             "balance at 624.00 USD, 376.00 USD below the start"),
    # The floor at the empty purse, far below the balance: it is on the strip.
    "table limit": (([1000, 992, 1008, 992, 976, 944, 880, 752], [8, 8, 8, 16, 32, 64, 128],
                     1100, 0, "Table Limit", 20), "Table Limit at spin 7",
                    "Why: the next stake was beyond the table limit: its sixth, the corner "
                    "bet, would pass the table's 20.00 USD; the last stake played was "
                    "128.00 USD"),
    "interrupted": (([1000, 992, 1008, 992, 976], [8, 8, 8, 16, 32], 1100, 0, None),
                    "Interrupted at spin 4",
                    "Why: interrupted (Ctrl+C) before the session's end, with the next "
                    "stake, 32.00 USD, to play"),
    # Goal and floor far from a balance that moved by one stake.
    "interrupted at spin 2": (([1000, 992, 1008], [8, 8, 8], 1100, 0, None),
                              "Interrupted at spin 2",
                              "Why: interrupted (Ctrl+C) before the session's end, with the next "
                              "stake, 8.00 USD, to play"),
    # 104 spins up to a goal of 1,100: the axes end at 120 and at the tick past 1,100.40;
    # the floor is far.
    "won at spin 104": (([1000 + 0.96 * spin for spin in range(104)] + [1100.4], [8] * 104,
                         1100, 600, "Won"), "Won at spin 104",
                        "Why: the balance reached the goal of 1,100.00 USD"),
    "interrupted at once": (([1000], [0], 1100, 0, None), "Interrupted at spin 0",
                            "Why: interrupted (Ctrl+C) before the session's end, before its "
                            "first stake"),
    # The main job's largest amounts: a balance and a goal of ten million, no floor.
    "largest": (([1e7, 1e7 - 800, 1e7 + 200, 1e7 - 600, 1e7 - 2200, 1e7 - 5400],
                 [800, 1600, 800, 1600, 3200], 2e7, 0, "Table Limit", 400),
                "Table Limit at spin 5",
                "Why: the next stake was beyond the table limit: its sixth, the corner bet, "
                "would pass the table's 400.00 USD; the last stake played was 3,200.00 USD"),
    # The same as the live session tells it, its stakes known: a reason too long for one
    # line, wrapped under the plot.
    "largest, wrapped": (([1e7, 1e7 - 800, 1e7 + 200, 1e7 - 600, 1e7 - 2200, 1e7 - 5400],
                          [800, 1600, 800, 1600, 3200], 2e7, 0, "Table Limit", 400,
                          [800 * 2 ** level for level in range(14)]),
                         "Table Limit at spin 5",
                         "Why: the next stake, 6,400.00 USD, was beyond the table limit: its "
                         "sixth, the corner bet, would pass the table's 400.00 USD; the last "
                         "stake played was 3,200.00 USD"),
    "largest won": (([1e7, 1e7 - 800, 1e7 + 200, 2e7 + 0.4], [800, 1600, 800], 2e7, 0, "Won"),
                    "Won at spin 3", "Why: the balance reached the goal of 20,000,000.00 USD"),
    # Ten million moved by a base unit of 0.01: the ticks 0.1 and 0.05 apart have the widest
    # labels ("10,000,000.05"), which still keep clear of the axis's title.
    "largest in cents": (([1e7, 1e7 - 0.08, 1e7 + 0.08, 1e7 - 0.08, 1e7 - 0.24],
                          [0.08, 0.08, 0.08, 0.16, 0.32], 2e7, 0, None),
                         "Interrupted at spin 4",
                         "Why: interrupted (Ctrl+C) before the session's end, with the next "
                         "stake, 0.32 USD, to play"),
    "largest in cents won": (([1e7, 1e7 - 0.08, 1e7 + 0.08, 1e7 + 0.16], [0.08, 0.08, 0.08],
                              1e7 + 0.16, 0, "Won"), "Won at spin 3",
                             "Why: the balance reached the goal of 10,000,000.16 USD"),
}


def test_the_browser_reads_the_picture_with_its_labelled_lines(host, data_dir, tmp_path):
    chart = draw(host, data_dir, *WON)
    dom = dump_dom(chart.as_uri(), tmp_path / "profile")
    assert "parsererror" not in dom
    root = ElementTree.fromstring(dom)
    found = {element.get("id"): element for element in root.iter() if element.get("id")}
    for name in ("goal-line", "floor-line", "start-line", "y-axis", "balance", "end-mark",
                 *LABELS):
        assert name in found, name
    assert found["caption"].text == "Session finished: Won, final balance 1,100.40 USD · Spins: 7"
    assert found["goal-label"].text == "goal 1,100.00 USD"
    assert found["floor-label"].text == "loss floor 600.00 USD"
    assert found["start-label"].text == "start 1,000.00 USD"
    assert found["balance-label"].text == "balance 1,100.40 USD"
    assert found["standing"].text == "Ended 0.40 USD above the goal"


def number(text):
    return float(text["text"].split()[-2 if " " in text["text"] else -1].replace(",", ""))


def middle(text):
    return (text["top"] + text["bottom"]) / 2


def points(element):
    """A line's or a polyline's points."""
    if element.tag == f"{SVG}line":
        return [(float(element.get("x1")), float(element.get("y1"))),
                (float(element.get("x2")), float(element.get("y2")))]
    return [tuple(map(float, point.split(","))) for point in element.get("points").split()]


def assert_fitted(ticks, low, high):
    """Round ticks that reach the data, and not a tick further on either side."""
    values = [number(text) for text in ticks]
    assert values[0] <= low and high <= values[-1]
    assert len(values) == 2 or (low < values[1] and values[-2] < high), (values, low, high)


def reading(ticks):
    """Value from height, read from where the browser drew the tick labels."""
    (low, low_y), (high, high_y) = ((number(text), middle(text)) for text in (ticks[0],
                                                                              ticks[-1]))
    return lambda y: low + (low_y - y) / (low_y - high_y) * (high - low)


# The cases whose reason may be too long for one line (its widest estimate passes the
# picture's width): wrapped to two, the picture a line taller.
WRAPPED = {"lost", "table limit", "largest", "largest, wrapped"}


@pytest.mark.parametrize("ending", ENDINGS)
def test_every_label_is_inside_the_picture_apart_and_crossed_by_nothing(host, data_dir, tmp_path,
                                                                        ending):
    session, mark, reason = ENDINGS[ending]
    balances, _, goal_line, floor, *_ = session
    svg = draw(host, data_dir, *session).read_text()
    measured = measured_texts(svg, tmp_path)
    wraps = 1 if ending in WRAPPED else 0
    assert (measured["width"], measured["height"]) == (
        balance_picture.WIDTH, balance_picture.HEIGHT + wraps * balance_picture.FOOTER_LINE)
    assert outside(measured) == []
    assert overlapping_texts(measured) == []
    assert crossings(measured, svg) == []
    texts = {text["id"]: text for text in measured["texts"] if text["id"]}
    assert texts["end-mark-label"]["text"] == mark
    assert texts["reason"]["text"] == reason
    # Two lines' height when wrapped, one's otherwise.
    reason_height = texts["reason"]["bottom"] - texts["reason"]["top"]
    assert (reason_height > balance_picture.FOOTER_LINE) == (ending in WRAPPED)
    assert all(name in texts for name in LABELS)
    # The plot's scale spans the balance; the levels it leaves out are on the strip.
    ticks = [text for text in measured["texts"] if text["cls"] == "y-tick-label"]
    tick_values = [number(text) for text in ticks]
    # The plot's left edge is placed by the labels' estimated widths: never short.
    assert all(text["right"] - text["left"] <= chart_scale.text_width(
        text["text"], balance_picture.FONT_SIZE)
               for text in ticks)
    root = ElementTree.fromstring(svg)
    drawn = {element.get("id"): element for element in root.iter() if element.get("id")}
    in_plot = [level for name, level in (("goal", goal_line), ("floor", floor))
               if f"{name}-line" in drawn]
    for name, level in (("goal", goal_line), ("floor", floor)):
        assert (f"{name}-line" in drawn) == (min(tick_values) <= level <= max(tick_values))
    # The axes end at their first and last ticks, the round ones next past the data.
    x_ticks = [text for text in measured["texts"] if text["cls"] == "x-tick-label"]
    assert_fitted(x_ticks, 0, len(balances) - 1)
    assert_fitted(sorted(ticks, key=number), min(balances + in_plot), max(balances + in_plot))
    x_axis, y_axis = points(drawn["x-axis"]), points(drawn["y-axis"])
    assert [x for x, _ in x_axis] == pytest.approx([(text["left"] + text["right"]) / 2
                                                    for text in (x_ticks[0], x_ticks[-1])],
                                                   abs=1)
    assert min(y for _, y in y_axis) == pytest.approx(min(map(middle, ticks)), abs=3)
    # No two leaders cross, nor the balance's end line or the end mark.
    joins = [segment for element in root.iter()
             if element.get("class") == "leader"
             or element.get("id") in ("balance-end-line", "end-mark")
             for segment in zip(points(element), points(element)[1:])]
    assert not any(segments_cross((*a, *b), (*c, *d))
                   for index, (a, b) in enumerate(joins) for c, d in joins[index + 1:])
    # The labels stand right of the plot, the highest value on top; each leader leaves its
    # line in the plot at the line's height and reaches its label where the label is drawn.
    column = [texts[name] for name in COLUMN]
    plot_right = x_axis[1][0]
    assert all(text["left"] > plot_right for text in column)
    assert [text["text"] for text in sorted(column, key=middle)] == [
        text["text"] for text in sorted(column, key=lambda text: -number(text))]
    leaders = [points(element) for element in root.iter() if element.get("class") == "leader"]
    plot_at = reading(sorted(ticks, key=number))
    strip_ticks = [text for text in measured["texts"] if text["cls"] == "strip-tick-label"]
    for text in column:
        to_plot = [leader for leader in leaders if leader[0][0] == plot_right
                   and abs(leader[-1][1] - middle(text)) < 3]
        if min(tick_values) <= number(text) <= max(tick_values):
            [(start, _)] = to_plot
            assert plot_at(start[1]) == pytest.approx(number(text), abs=(
                tick_values[-1] - tick_values[0]) / 100)
        else:
            assert to_plot == []
    if "whole-span" not in drawn:
        assert strip_ticks == []
        return
    # The strip has a scale of its own, right of it, spanning every level; each label's
    # leader runs from where the label is drawn to the strip at its value's height there.
    strip_left = float(drawn["whole-span"].get("x"))
    strip_right = strip_left + float(drawn["whole-span"].get("width"))
    assert all(text["left"] > strip_right for text in strip_ticks)
    assert_fitted(sorted(strip_ticks, key=number), min(balances + [goal_line, floor]),
                  max(balances + [goal_line, floor]))
    strip_at = reading(sorted(strip_ticks, key=number))
    span = number(strip_ticks[-1]) - number(strip_ticks[0])
    marks = [points(element)[0][1] for element in root.iter()
             if element.get("class") == "strip-level"]
    for text in column:
        [to_strip] = [leader for leader in leaders if leader[-1][0] == strip_left
                      and abs(leader[0][1] - middle(text)) < 3]
        assert to_strip[0][0] < strip_left - 8 and to_strip[0][0] > text["right"] - 1
        height = to_strip[-1][1]
        assert height in marks
        assert strip_at(height) == pytest.approx(number(text), abs=span / 100)
