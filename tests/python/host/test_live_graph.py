import os
import pathlib
import time
import xml.etree.ElementTree as ElementTree

import pytest

import balance_picture
import Live_Graph

SVG = "{http://www.w3.org/2000/svg}"


def picture(data_dir):
    """The picture of the chart made last in the data folder."""
    return pathlib.Path(Live_Graph.chart_path(data_dir))


def new_graph():
    return Live_Graph.LiveGraph("Live Stats", "Morandel", "assets/Tessivar_logo.ico", 100)


def test_chart_is_an_svg_drawn_from_copies_of_the_points(host, data_dir):
    graph = new_graph()
    xs, ys = [0, 1, 2], [100, 92, 110.5]
    graph.update_graph("Morandel", xs, ys, 16)
    graph.keep_alive()
    path = picture(data_dir)
    drawn = path.read_text()
    xs.append(3)  # the session's lists go on growing after the update
    ys.append(1)
    graph.keep_alive()
    assert path.read_text() == drawn

    root = ElementTree.parse(path).getroot()
    assert root.tag == SVG + "svg"
    points = root.find(f"{SVG}polyline[@id='balance']").get("points").split()
    heights = [float(point.split(",")[1]) for point in points]
    assert len(points) == 3 and heights[2] < heights[0] < heights[1]  # higher balance, higher up
    assert "16.00" in root.find(f"{SVG}text[@id='caption']").text


def test_each_update_replaces_the_picture_in_one_step(host, data_dir, monkeypatch):
    graph = new_graph()
    graph.update_graph("Morandel", [0], [100], 0)
    path = picture(data_dir)
    replaced = []
    real_replace = os.replace

    def watching_replace(source, target):
        assert os.path.dirname(source) == os.path.dirname(target) == str(data_dir)
        ElementTree.parse(source)  # the new picture is complete before it moves in
        replaced.append(path.read_text())  # and the old one is still whole
        real_replace(source, target)

    monkeypatch.setattr(os, "replace", watching_replace)
    graph.update_graph("Morandel", [0, 1], [100, 92], 16)
    graph.run()

    assert len(replaced) == 2 and "Spins: 0" in replaced[0] and "Spins: 1" in replaced[1]
    assert "Session finished" in path.read_text()
    assert os.listdir(data_dir) == [path.name]


def test_watchers_see_every_update(host, data_dir):
    seen = []

    def watcher(*update):
        seen.append(update)

    Live_Graph.watch(watcher)
    try:
        graph = new_graph()
        xs = [0]
        graph.update_graph("Morandel", xs, [100], 0)
        xs.append(1)
        graph.update_graph("Morandel", xs, [100, 92], 16)
    finally:
        Live_Graph.unwatch(watcher)
    assert seen == [([0], [100], 0), ([0, 1], [100, 92], 16)]


def axis_scale(root, labels="y-tick-label"):
    """Balance from height, read from the drawn tick labels alone (of the plot's axis, or
    of the strip's)."""
    ticks = [(float(label.text.replace(",", "")), float(label.get("y")) - 4)
             for label in root.iter(f"{SVG}text") if label.get("class") == labels]
    (low, low_y), (high, high_y) = ticks[0], ticks[-1]
    assert len(ticks) >= 2 and low < high and low_y > high_y  # upwards, in order
    return lambda y: low + (low_y - y) / (low_y - high_y) * (high - low)


@pytest.mark.parametrize("balances, goal_line, floor, far", [
    ([1000, 992, 1017.6, 1100.4], 1100, 600, {"floor"}),
    ([1000, 992, 976, 1008, 1040.4, 961, 1025, 1100.4], 1100, 600, set()),
    ([100, 100], 100, 0, set()),           # goal 0: the goal line is the start line
    ([22, 0.8], 150, 0, {"goal"}),         # a floor at the empty purse
    ([1e9, 1e9 + 0.01], 1e9 + 5, 1e9 - 4e8, {"goal", "floor"}),
    ([1e30, 1e30], 1e30, 1e30, set()),     # all on one line, at a magnitude beyond cents
])
def test_the_balance_axis_states_where_the_session_stood(host, data_dir, balances, goal_line,
                                                         floor, far):
    """The plot spans the balance's own movement and the levels near it; a far level is
    drawn on the strip of the whole span, in its order there."""
    Live_Graph.configure(currency="EUR", goal_line=goal_line, loss_floor=floor)
    graph = Live_Graph.LiveGraph("Live Stats", "Morandel", "", balances[0])
    graph.update_graph("Morandel", list(range(len(balances))), balances, 0)
    root = ElementTree.parse(picture(data_dir)).getroot()
    balance_at = axis_scale(root)
    near = balances + [level for name, level in (("goal", goal_line), ("floor", floor))
                       if name not in far]
    # The scale spans a billionth of the balance at least (chart_scale.axis_ticks).
    tolerance = 0.3 / 250 * max(max(near) - min(near), abs(balances[0]) * 1e-9)
    levels = (("start", balances[0]), ("goal", goal_line), ("floor", floor))
    for name, value in levels:
        line = root.find(f"{SVG}line[@id='{name}-line']")
        if name in far:
            assert line is None
        else:
            assert balance_at(float(line.get("y1"))) == pytest.approx(value, abs=tolerance * 2)
        label = root.find(f"{SVG}text[@id='{name}-label']").text
        assert label.endswith(f"{value:,.2f} EUR")
    strip = [float(line.get("y1")) for line in root.iter(f"{SVG}line")
             if line.get("class") == "strip-level"]
    if far:  # a mark for the goal, the start, the floor and the balance, on its own scale
        strip_at = axis_scale(root, "strip-tick-label")
        span = max(balances + [goal_line, floor]) - min(balances + [goal_line, floor])
        assert sorted(map(strip_at, strip), reverse=True) == pytest.approx(
            sorted((goal_line, balances[0], floor, balances[-1]), reverse=True),
            abs=span / 250)
    else:
        assert strip == [] and root.find(f"{SVG}rect[@id='whole-span']") is None
    heights = [float(point.split(",")[1])
               for point in root.find(f"{SVG}polyline[@id='balance']").get("points").split()]
    assert [balance_at(y) for y in heights] == pytest.approx(balances, abs=tolerance * 2)
    assert root.find(f"{SVG}text[@id='y-axis-title']").text == "balance (EUR)"


def test_the_caption_states_the_outcome_and_the_final_balance(host, data_dir):
    Live_Graph.configure(currency="USD")
    graph = new_graph()
    graph.update_graph("Morandel", [0], [100], 0)  # the first point: no stake yet
    caption = ElementTree.parse(picture(data_dir)).getroot().find(
        f"{SVG}text[@id='caption']")
    assert caption.text == "Session started · Balance: 100.00 USD · Spins: 0"
    graph.update_graph("Morandel", [0, 1, 2], [100, 92, 121.5], 0)
    caption = ElementTree.parse(picture(data_dir)).getroot().find(
        f"{SVG}text[@id='caption']")
    assert caption.text == "Session ended · Balance: 121.50 USD · Spins: 2"
    host.save_data(["05/03/2025", "Demo_Casino", "Morandel", 1, 100, 20, 121.5, "Won", "00:01:00"])
    graph.run()
    caption = ElementTree.parse(picture(data_dir)).getroot().find(
        f"{SVG}text[@id='caption']")
    assert caption.text == "Session finished: Won, final balance 121.50 USD · Spins: 2"


def test_finish_runs_the_chart_left_unfinished_with_the_stored_outcome(host, data_dir):
    Live_Graph.configure(currency="USD")
    earlier, left = new_graph(), new_graph()
    earlier.update_graph("Morandel", [0, 1], [100, 92], 16)
    left.update_graph("Morandel", [0, 1, 2], [100, 92, 121.5], 0)  # drew the picture last
    host.save_data(["05/03/2025", "Demo_Casino", "Morandel", 1, 100, 20, 121.5, "Won", "00:01:00"])
    Live_Graph.finish(str(data_dir))
    path = picture(data_dir)
    caption = ElementTree.parse(path).getroot().find(f"{SVG}text[@id='caption']")
    assert caption.text == "Session finished: Won, final balance 121.50 USD · Spins: 2"
    assert left.finished and not earlier.finished
    path.unlink()
    Live_Graph.finish(str(data_dir))  # a chart that has run is not drawn again
    assert not path.exists()
    fresh = new_graph()
    fresh.update_graph("Morandel", [0], [100], 0)
    fresh.run()  # run by its session: nothing is left to finish
    path = picture(data_dir)
    path.unlink()
    Live_Graph.finish(str(data_dir))
    assert not path.exists() and not earlier.finished


def test_finish_leaves_a_chart_whose_run_failed(host, data_dir, monkeypatch):
    graph = new_graph()
    graph.update_graph("Morandel", [0, 1], [100, 121.5], 0)

    def full_disk(source, target):
        raise OSError(28, "No space left on device")

    with monkeypatch.context() as patched:
        patched.setattr(os, "replace", full_disk)
        with pytest.raises(OSError):
            graph.run()
    path = picture(data_dir)
    path.unlink()
    Live_Graph.finish(str(data_dir))
    assert not path.exists()


@pytest.mark.parametrize("balances, goal_line, floor, standing", [
    ([1000, 1100.4], 1100, 600, "0.40 USD above the goal"),
    ([1000, 1100], 1100, 600, "at the goal"),
    ([1000, 639.3], 1100, 600, "460.70 USD below the goal and 39.30 USD above the loss floor"),
    ([1000, 1000], 1100, 1000, "100.00 USD below the goal and at the loss floor"),
    ([22, 0.8], 150, None, "149.20 USD below the goal"),
])
def test_the_chart_says_how_far_the_balance_lies_from_goal_and_floor(host, data_dir, balances,
                                                                     goal_line, floor,
                                                                     standing):
    Live_Graph.configure(currency="USD", goal_line=goal_line, loss_floor=floor)
    graph = new_graph()
    graph.update_graph("Morandel", list(range(len(balances))), balances, 0)
    path = picture(data_dir)
    assert ElementTree.parse(path).getroot().find(
        f"{SVG}text[@id='standing']").text == f"Now {standing}"
    graph.run()
    assert ElementTree.parse(path).getroot().find(
        f"{SVG}text[@id='standing']").text == f"Ended {standing}"


def test_labels_of_levels_on_one_line_stand_apart_in_a_fixed_order(host, data_dir):
    # A session that played nothing: start, balance and floor on one line, the goal too.
    Live_Graph.configure(currency="USD", goal_line=1000, loss_floor=1000)
    Live_Graph.LiveGraph("Live Stats", "Morandel", "", 1000).update_graph(
        "Morandel", [0], [1000], 0)
    root = ElementTree.parse(picture(data_dir)).getroot()
    names = ("goal", "start", "balance", "floor")
    heights = [float(root.find(f"{SVG}text[@id='{name}-label']").get("y")) for name in names]
    gaps = [lower - upper for upper, lower in zip(heights, heights[1:])]
    assert all(gap >= balance_picture.LABEL_GAP for gap in gaps), heights
    assert balance_picture.TOP <= heights[0] and heights[-1] <= balance_picture.BOTTOM + 8


def test_interrupt_marks_only_a_chart_whose_session_did_not_end(host, data_dir):
    def texts():
        root = ElementTree.parse(picture(data_dir)).getroot()
        return {element.get("id"): "".join(element.itertext())
                for element in root.iter(f"{SVG}text")}

    Live_Graph.configure(currency="USD", goal_line=120, loss_floor=50)
    stopped = new_graph()
    stopped.update_graph("Morandel", [0, 1], [100, 92], 16)
    Live_Graph.interrupt(str(data_dir), "SIGTERM")
    assert texts()["caption"] == "Session interrupted · Balance: 92.00 USD · Spins: 1"
    assert texts()["reason"] == ("Why: interrupted (SIGTERM) before the session's end, with the "
                                 "next stake, 16.00 USD, to play")
    assert texts()["end-mark-label"] == "Interrupted at spin 1"
    assert texts()["standing"] == ("Stopped 28.00 USD below the goal and 42.00 USD above the "
                                   "loss floor")
    Live_Graph.finish(str(data_dir))  # an interrupted chart has no outcome to state
    assert texts()["caption"].startswith("Session interrupted")

    ended = new_graph()
    ended.update_graph("Morandel", [0, 1], [100, 121.5], 0)
    host.save_data(["05/03/2025", "Demo_Casino", "Morandel", 1, 100, 20, 121.5, "Won", "00:01:00"])
    ended.run()
    Live_Graph.interrupt(str(data_dir))  # a session that ran its chart had its end
    assert texts()["caption"] == "Session finished: Won, final balance 121.50 USD · Spins: 1"
    assert texts()["end-mark-label"] == "Won at spin 1"


@pytest.mark.parametrize("settings, name, heading, under", [
    (dict(casino="Demo_Casino", table="Demo Table", base_unit=0.2, currency="USD"),
     "balance-Demo_Casino-Demo_Table-base_0.20-{stamp}.svg",
     "Live Stats: Morandel at Demo_Casino / Demo Table",
     "base unit 0.20 USD · started {when} on a demo's accelerated clock"),
    # What a file's name cannot carry is left out of it, and kept in the title.
    (dict(casino="Café/Nord", table="../Salle 1", base_unit=10_000_000),
     "balance-Café_Nord-Salle_1-base_10000000.00-{stamp}.svg",
     "Live Stats: Morandel at Café/Nord / ../Salle 1",
     "base unit 10,000,000.00 · started {when} on a demo's accelerated clock"),
    # A host that names no table: the time alone.
    (dict(), "balance-{stamp}.svg", "Live Stats: Morandel",
     "started {when} on a demo's accelerated clock"),
])
def test_each_chart_is_named_by_its_table_base_unit_and_start(host, data_dir, settings, name,
                                                              heading, under):
    Live_Graph.configure(**settings)
    graph = new_graph()
    started = time.localtime(graph.started)
    stamp, when = (time.strftime(form, started)
                   for form in ("%Y-%m-%d_%H-%M-%S", "%d/%m/%Y %H:%M:%S"))
    assert os.listdir(data_dir) == [name.format(stamp=stamp)]
    root = ElementTree.parse(graph.path).getroot()
    texts = {element.get("id"): element.text for element in root.iter(f"{SVG}text")}
    assert (texts["heading"], texts["under-heading"]) == (heading, under.format(when=when))
    assert root.find(f"{SVG}title").text == f"{heading} · {under.format(when=when)}"


def test_sessions_one_after_another_keep_a_chart_each(host, data_dir):
    """Even at one table and base unit within one second: the later ones numbered."""
    Live_Graph.configure(casino="Demo_Casino", table="Demo Table", base_unit=1, currency="USD")
    graphs = [new_graph() for _ in range(3)]
    for balance, graph in zip((92, 108, 121.5), graphs):
        graph.update_graph("Morandel", [0, 1], [100, balance], 0)
    first = pathlib.Path(graphs[0].path)
    assert [pathlib.Path(graph.path).name for graph in graphs] == [
        first.name, f"{first.stem}-2.svg", f"{first.stem}-3.svg"]
    assert sorted(os.listdir(data_dir)) == sorted(pathlib.Path(graph.path).name
                                                  for graph in graphs)
    for balance, graph in zip((92, 108, 121.5), graphs):
        assert f"Balance: {balance:.2f} USD" in pathlib.Path(graph.path).read_text()
    assert Live_Graph.chart_path(data_dir) == graphs[-1].path
