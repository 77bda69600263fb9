"""The chart of `morandel best --svg` as a browser shows it (picture_layout): every text
inside the picture, apart from the others and crossed by no line or marker; simulated
candidates drawn apart, with bars of their standard error, and named in the legend and the
title; the currency and thousands separators; base-unit labels thinned out when many; the
best's ring on top, the simulated ones not told apart from it ringed; and under each base
unit the share of each end, so that a chart where nothing wins says why."""
import xml.etree.ElementTree as ElementTree

import pytest

from morandel_command import report, run
from picture_layout import (SVG, crossings, measured_texts, needs_chromium, outside,
                            overlapping_texts)

pytestmark = [needs_chromium, pytest.mark.slow]
AMOUNTS = ["--balance", 1000, "--goal", 200, "--max-loss", 500]
TWENTY_FIVE = ("0.01,0.02,0.03,0.04,0.05,0.06,0.07,0.08,0.09,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,"
               "0.9,1,2,3,4,5,10,25")
CHARTS = {
    # The best label sat on the expected-loss line and its marker here.
    "penny roulette": ["--balance", 5000, "--goal", 100, "--max-loss", 4000, "--casino",
                       "Varnholt_Casino", "--table", "Penny Roulette", "--currency", "EUR"],
    "25 candidates": ["--balance", 1000, "--goal", 100, "--max-loss", 400, "--candidates",
                      TWENTY_FIVE, "--max-corner", 80],
    # The two smallest base units' chains are refused: they are simulated.
    "simulated": [*AMOUNTS, "--candidates", "0.1,0.2,0.5,1,2,5", "--max-memory-mib", 1],
    # The main job's largest amounts, the small base units simulated (beyond 256 MiB).
    "largest": ["--balance", 10_000_000, "--goal", 10_000_000, "--max-loss", 10_000_000,
                "--casino", "Varnholt_Casino", "--table", "Grand Roulette", "--currency", "EUR",
                "--max-memory-mib", 256],
    # The two series lie on each other from 3.3 up, where they hid the best's ring.
    "60 candidates": ["--balance", 1000, "--goal", 150, "--max-loss", 500, "--candidates",
                      ",".join(f"{tenths / 10:g}" for tenths in range(1, 61))],
    # Every candidate below 0.01 %: most sessions end at the loss floor.
    "none wins": ["--balance", 1000, "--goal", 100_000, "--max-loss", 500, "--candidates",
                  "0.5,1,2,5", "--max-corner", 50],
}


def drawn(tmp_path, arguments):
    chart = tmp_path / "odds.svg"
    finished = run("best", *arguments, "--svg", chart)
    assert finished.returncode == 0, finished.stderr
    return chart.read_text()


@pytest.mark.parametrize("arguments", CHARTS.values(), ids=CHARTS.keys())
def test_every_text_is_inside_apart_and_crossed_by_no_line_or_marker(tmp_path, arguments):
    svg = drawn(tmp_path, arguments)
    measured = measured_texts(svg, tmp_path)
    assert outside(measured) == []
    assert overlapping_texts(measured) == []
    assert crossings(measured, svg) == []
    assert sum(text["id"] == "best-label" for text in measured["texts"]) == 1


def test_simulated_candidates_have_their_own_marker_bar_legend_and_title(tmp_path):
    arguments = CHARTS["simulated"]
    entries = report("best", *arguments)["candidates"]
    simulated = [entry for entry in entries if entry["method"] == "simulated"]
    assert 0 < len(simulated) < len(entries)
    root = ElementTree.fromstring(drawn(tmp_path, arguments))
    texts = {element.get("id"): element.text for element in root.iter(f"{SVG}text")}
    assert texts["title"] == "Exact and simulated odds per base unit"
    assert "Monte Carlo" in texts["simulated-legend"]
    assert "standard error" in texts["simulated-legend"]
    # A hollow diamond for each simulated figure (probability and loss), one in the legend.
    diamonds = [element for element in root.iter(f"{SVG}polygon")]
    assert len(diamonds) == 2 * len(simulated) + 1
    # The bars: the probability's spans two standard errors on the 0 to 100 % scale.
    frame = next(element for element in root.iter(f"{SVG}rect") if element.get("fill") == "none")
    pixels_a_point = float(frame.get("height")) / 100
    bars = [element for element in root.iter(f"{SVG}line")
            if element.get("class") == "error-bar" and element.get("x1") == element.get("x2")]
    assert len(bars) == 2 * len(simulated)
    lengths = sorted(abs(float(bar.get("y2")) - float(bar.get("y1"))) for bar in bars)
    for entry in simulated:
        expected = 2 * 100 * entry["standard_error"] * pixels_a_point
        assert min(abs(length - expected) for length in lengths) < 0.2, (lengths, expected)
    exact_only = ElementTree.fromstring(drawn(tmp_path, ["--balance", 1000, "--goal", 100,
                                                         "--max-loss", 400, "--candidates",
                                                         "0.5,1,2"]))
    titles = {element.get("id"): element.text for element in exact_only.iter(f"{SVG}text")}
    assert titles["title"] == "Exact odds per base unit" and "simulated-legend" not in titles


def test_the_title_groups_thousands_and_the_loss_axis_has_the_currency(tmp_path):
    root = ElementTree.fromstring(drawn(tmp_path, CHARTS["largest"]))
    texts = {element.get("id"): element.text for element in root.iter(f"{SVG}text")}
    assert texts["title"] == ("Exact and simulated odds per base unit at Varnholt_Casino / "
                              "Grand Roulette (EUR)")
    assert texts["amounts"] == ("balance 10,000,000, goal 10,000,000, max loss 10,000,000, "
                                "corner-bet limit 4,000")
    assert texts["loss-axis-title"] == "expected loss (EUR)"
    ticks = [element.text for element in root.iter(f"{SVG}text")
             if element.get("class") == "loss-tick"]
    assert any("," in tick for tick in ticks)
    assert [float(tick.replace(",", "")) for tick in ticks] == sorted(
        float(tick.replace(",", "")) for tick in ticks)


def test_many_candidates_leave_out_labels_evenly_and_keep_the_best(tmp_path):
    arguments = CHARTS["25 candidates"]
    best = str(report("best", *arguments)["best"]["base_unit"])
    root = ElementTree.fromstring(drawn(tmp_path, arguments))
    candidates = TWENTY_FIVE.split(",")
    labels = [element.text for element in root.iter(f"{SVG}text")
              if element.get("class") == "unit-label"]
    ticks = [element for element in root.iter(f"{SVG}line") if element.get("class") == "unit-tick"]
    assert len(ticks) == len(candidates)
    assert best in labels and len(labels) < len(candidates)
    shown = [candidates.index(label) for label in labels]
    steps = {later - earlier for earlier, later in zip(shown, shown[1:])}
    assert len(steps) == 1  # evenly
    step = steps.pop()
    assert shown[0] < step and shown[-1] >= len(candidates) - step  # from end to end
    few = ElementTree.fromstring(drawn(tmp_path, ["--balance", 1000, "--goal", 100, "--max-loss",
                                                  400, "--candidates", "0.5,1,2"]))
    assert [element.text for element in few.iter(f"{SVG}text")
            if element.get("class") == "unit-label"] == ["0.5", "1", "2"]


@pytest.mark.parametrize("name", ["60 candidates", "none wins", "simulated"])
def test_the_rings_lie_on_top_and_each_base_unit_shows_its_ends(tmp_path, name):
    arguments = CHARTS[name]
    listed = report("best", *arguments)
    entries = listed["candidates"]
    svg = drawn(tmp_path, arguments)
    root = ElementTree.fromstring(svg)
    circles = {element.get("id") or element.get("class"): element
               for element in root.iter(f"{SVG}circle")}
    ring = circles["best-ring"]
    x, y, radius = (float(ring.get(key)) for key in ("cx", "cy", "r"))
    # The ring's stroke, left, right, above and below its centre, as the browser draws it.
    probes = [(x - radius, y), (x + radius, y), (x, y - radius), (x, y + radius)]
    measured = measured_texts(svg, tmp_path, probes)
    assert measured["at"] == ["circle#best-ring."] * 4
    near = [entry for entry in entries if entry.get("near_best")]
    assert len([element for element in root.iter(f"{SVG}circle")
                if element.get("class") == "near-best"]) == len(near)
    assert ("near-best-legend" in {text["id"] for text in measured["texts"]}) == bool(near)
    # Each candidate's bar: its ends' shares as the report gives them, one on another.
    parts = [element for element in root.iter(f"{SVG}rect")
             if element.get("class") == "end-share"]
    bars = {}
    for part in parts:
        bars.setdefault(float(part.get("x")), []).append(part)
    assert len(bars) == len(entries)
    height = max(sum(float(part.get("height")) for part in bar) for bar in bars.values())
    for entry, (_, bar) in zip(entries, sorted(bars.items())):
        share = {part.get("data-end"): 100 * float(part.get("height")) / height for part in bar}
        if entry["method"] == "exact":
            expected = {end: 100 * entry[key] for end, key in (
                ("Won", "goal_probability"), ("Lost", "lost_probability"),
                ("Table Limit", "table_limit_probability"), ("Tied", "tied_probability"))}
        else:
            expected = {"Won": 100 * entry["goal_probability"],
                        "other ends": 100 - 100 * entry["goal_probability"]}
        assert share == pytest.approx({end: value for end, value in expected.items()
                                       if value * height / 100 > 0}, abs=0.1)
    none_wins = next((text["text"] for text in measured["texts"] if text["id"] == "none-wins"),
                     None)
    if listed["best"]["goal_probability"] < 1e-4:
        best = next(entry for entry in entries
                    if entry["base_unit"] == listed["best"]["base_unit"])
        assert none_wins == (f"No base unit wins: every candidate is below 0.01 %; about "
                             f"{100 * best['lost_probability']:.0f} % of sessions end at the "
                             f"loss floor of 500")
    else:
        assert none_wins is None
