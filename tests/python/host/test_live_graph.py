import os
import xml.etree.ElementTree as ElementTree

import Live_Graph

SVG = "{http://www.w3.org/2000/svg}"


def new_graph():
    return Live_Graph.LiveGraph("Live Stats", "Morandel", "assets/Tessivar_logo.ico", 100)


def test_chart_is_an_svg_drawn_from_copies_of_the_points(host, data_dir):
    graph = new_graph()
    xs, ys = [0, 1, 2], [100, 92, 110.5]
    graph.update_graph("Morandel", xs, ys, 16)
    graph.keep_alive()
    path = data_dir / Live_Graph.FILE_NAME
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
    path = data_dir / Live_Graph.FILE_NAME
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
    assert os.listdir(data_dir) == [Live_Graph.FILE_NAME]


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
