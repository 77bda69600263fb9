"""The balance chart as a browser shows it (picture_layout): every text inside the picture,
apart from the others and crossed by no line or marker, and each way a session ends marked
with how and why, at small amounts and at the main job's largest."""
import pathlib
import xml.etree.ElementTree as ElementTree

import pytest

import balance_picture
import chart_scale
import Live_Graph
from picture_layout import (SVG, crossings, dump_dom, measured_texts, needs_chromium, outside,
                            overlapping_texts, segment_crosses)

pytestmark = needs_chromium
LABELS = ("goal-label", "floor-label", "start-label", "balance-label", "caption", "reason",
          "standing", "y-axis-title")
COLUMN = ("goal-label", "start-label", "balance-label", "floor-label")


def draw(host, data_dir, balances, stakes, goal_line, floor, outcome, table_limit=None):
    """A session's chart as the session draws it: a point with the stake to come at every
    pass, the last one without; then its row stored and the chart run. Without an outcome,
    the session is interrupted at its last point instead (as the main job does on Ctrl+C)."""
    Live_Graph.configure(currency="USD", goal_line=goal_line, loss_floor=floor,
                         table_limit=table_limit)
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
    "interrupted at once": (([1000], [0], 1100, 0, None), "Interrupted at spin 0",
                            "Why: interrupted (Ctrl+C) before the session's end, before its "
                            "first stake"),
    # The main job's largest amounts: a balance and a goal of ten million, no floor.
    "largest": (([1e7, 1e7 - 800, 1e7 + 200, 1e7 - 600, 1e7 - 2200, 1e7 - 5400],
                 [800, 1600, 800, 1600, 3200], 2e7, 0, "Table Limit", 400),
                "Table Limit at spin 5",
                "Why: the next stake was beyond the table limit: its sixth, the corner bet, "
                "would pass the table's 400.00 USD; the last stake played was 3,200.00 USD"),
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


@pytest.mark.parametrize("ending", ENDINGS.values(), ids=ENDINGS.keys())
def test_every_label_is_inside_the_picture_apart_and_crossed_by_nothing(host, data_dir, tmp_path,
                                                                        ending):
    session, mark, reason = ending
    balances, _, goal_line, floor, *_ = session
    svg = draw(host, data_dir, *session).read_text()
    measured = measured_texts(svg, tmp_path)
    assert (measured["width"], measured["height"]) == (balance_picture.WIDTH,
                                                       balance_picture.HEIGHT)
    assert outside(measured) == []
    assert overlapping_texts(measured) == []
    assert crossings(measured, svg) == []
    texts = {text["id"]: text for text in measured["texts"] if text["id"]}
    assert texts["end-mark-label"]["text"] == mark
    assert texts["reason"]["text"] == reason
    assert all(name in texts for name in LABELS)
    # The plot's scale spans the balance; the levels it leaves out are on the strip.
    ticks = [text for text in measured["texts"] if text["cls"] == "y-tick-label"]
    tick_values = [float(text["text"].replace(",", "")) for text in ticks]
    # The plot's left edge is placed by the labels' estimated widths: never short.
    assert all(text["right"] - text["left"] <= chart_scale.text_width(
        text["text"], balance_picture.FONT_SIZE)
               for text in ticks)
    assert min(tick_values) <= min(balances) and max(tick_values) >= max(balances)
    root = ElementTree.fromstring(svg)
    in_plot = {line.get("id") for line in root.iter(f"{SVG}line")}
    # The end mark (at the plot's right edge when the session ended on the axis's last
    # spin) keeps a few pixels from the lines that join the strip to the plot.
    end = next(line for line in root.iter(f"{SVG}line") if line.get("id") == "end-mark")
    x, top, bottom = (float(end.get(key)) for key in ("x1", "y1", "y2"))
    zooms = [tuple(float(line.get(key)) for key in ("x1", "y1", "x2", "y2"))
             for line in root.iter(f"{SVG}line") if line.get("class") == "zoom"]
    assert not any(segment_crosses((x - 3, top - 3, x + 3, bottom + 3), zoom) for zoom in zooms)
    for name, level in (("goal", goal_line), ("floor", floor)):
        assert (f"{name}-line" in in_plot) == (min(tick_values) <= level <= max(tick_values))
    # The level labels stand right of the plot, the highest level on top.
    column = [texts[name] for name in COLUMN]
    assert all(text["left"] > balance_picture.RIGHT for text in column)
    by_height = sorted(column, key=lambda text: text["top"])
    by_level = sorted(column, key=lambda text: -float(text["text"].split()[-2].replace(",", "")))
    assert by_height == by_level
