"""The main job's --decide: its table against the rows of our own Morandel_Exact_Decision
call for the same amounts, made once by the job at the session's waits and position limits;
a multiple that comes to another's cent shown once; the picture beside the balance chart,
kept or removed with it; and the picture as a browser shows it (picture_layout). Its
mistakes are in test_demo's table of mistakes."""
import functools
import os
import pathlib
import re
import types
import xml.etree.ElementTree as ElementTree

import pytest

import Morandel
import Tessivar
import decision_table
import demo
from picture_layout import SVG, crossings, measured_texts, needs_chromium, outside, \
    overlapping_texts
from test_demo import SMALL_SESSION, told

TABLE = ("Demo_Casino", "Demo Table", "USD")
# SMALL_SESSION: balance 200, goal 20, max loss 100.
GOALS, MAX_LOSSES = [10, 20, 40], [50, 100, 200]
ROW = re.compile(r"  +([\d,.]+) +([\d,.]+) +([\d.]+) +([\d.]+) % +([\d,.]+) +"
                 r"(not simulated|[\d,.]+)(?:  (.+))?")
PICTURE = re.compile(r"decision-Demo_Casino-Demo_Table-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.svg")


@pytest.fixture
def decisions(monkeypatch):
    """Morandel_Exact_Decision with a memory bound of 1 MiB, which has a small chip's cells
    simulated at larger amounts (`solve`), in place of the module's, which records each call
    (`calls`: its goals, max losses and keywords)."""
    calls = []
    solve = functools.partial(Morandel.Morandel_Exact_Decision, max_memory_mib=1)

    def recorded(*arguments, **keywords):
        calls.append((arguments[4], arguments[5], keywords))
        return solve(*arguments, **keywords)

    monkeypatch.setattr(Morandel, "Morandel_Exact_Decision", recorded)
    return types.SimpleNamespace(calls=calls, solve=solve)


def table_of(lines):
    """The notes above the table, and its rows as the regular expression reads them."""
    start = next(at for at, line in enumerate(lines) if line.startswith("Decision at "))
    end = next(at for at in range(start, len(lines))
               if lines[at] == "  the expected result of every choice is a loss (each bet "
                               "returns 36/37 of its stake on average)")
    notes = [line for line in lines[start + 1:end] if line.startswith("  --")]
    return notes, [ROW.fullmatch(line) for line in lines[start + 2 + len(notes):end]]


def amount(text):
    return float(text.replace(",", ""))


@pytest.mark.parametrize("options, goals, max_losses, own, notes", [
    (SMALL_SESSION, GOALS, MAX_LOSSES, (20, 100), []),
    # Every multiple of a goal of 0 is 0, and half a cent comes to a cent: once each.
    (["--balance", "200", "--goal", "0", "--max-loss", "0.01"], [0], [0.01, 0.02], (0, 0.01),
     ["  --goal 0.00: a half, one and two times it come to 0.00, 0.00 and 0.00 to the cent, "
      "so the table has 1 goal",
      "  --max-loss 0.01: a half, one and two times it come to 0.01, 0.01 and 0.02 to the "
      "cent, so the table has 2 max losses"]),
])
def test_the_table_is_the_best_row_of_each_goal_and_max_loss(main_job, decisions, options,
                                                             goals, max_losses, own, notes):
    status, lines, _ = main_job(*options, "--decide")
    assert status == 0
    limits = Tessivar.position_limits(*TABLE[:2])
    # One call for the whole table, at the table's chips, the session's wait and limits.
    [(called_goals, called_max_losses, keywords)] = [
        call for call in decisions.calls if "base_units" not in call[2]]
    assert (called_goals, called_max_losses) == (goals, max_losses)
    assert keywords == {"wait": 2, "spin_seconds": 20, "position_limits": limits,
                        "progress": None}
    rows = decisions.solve(*TABLE, 200, goals, max_losses, position_limits=limits)
    best = [row for row in rows if row["best"]]
    shown_notes, shown = table_of(lines)
    assert shown_notes == notes and len(shown) == len(best) == len(goals) * len(max_losses)
    for match, row in zip(shown, best):
        goal, max_loss, base_unit, won, loss, hours, note = match.groups()
        assert (amount(goal), amount(max_loss), float(base_unit)) == (
            row["goal"], row["max_loss"], row["base_unit"])
        assert amount(won) == pytest.approx(row["Won"], abs=0.005)
        assert amount(loss) == pytest.approx(row["expected_loss"], abs=0.005)
        simulated = row["method"] == "simulated"
        assert (hours == "not simulated") == simulated
        if not simulated:
            assert amount(hours) == pytest.approx(row["expected_hours"], abs=0.005)
        yours = (row["goal"], row["max_loss"]) == own
        assert note == (", ".join(["simulated"] * simulated + ["yours"] * yours) or None)


def test_a_simulated_row_says_so_and_gives_no_hours(decisions):
    # The smallest chip's chains need 3 MiB and more at these amounts: simulated at 1 MiB.
    rows = decisions.solve(*TABLE, 1000, [200], [400], base_units=[0.01, 1])
    simulated, exact = rows
    assert (simulated["method"], exact["method"]) == ("simulated", "exact")
    shown = [ROW.fullmatch(decision_table.row_line(row, (200, 400))).groups() for row in rows]
    assert [(hours, note) for *_, hours, note in shown] == [
        ("not simulated", "simulated, yours"), (f"{exact['expected_hours']:,.2f}", "yours")]


@pytest.mark.parametrize("keep", [False, True])
def test_the_picture_goes_with_the_balance_chart(main_job, decisions, monkeypatch, tmp_path,
                                                 keep):
    monkeypatch.delenv("APPDATA")
    monkeypatch.setattr(demo.tempfile, "tempdir", str(tmp_path))
    status, lines, _ = main_job(*SMALL_SESSION, "--decide", *(["--keep"] if keep else []))
    assert status == 0
    folders = list(tmp_path.glob("morandel-demo-*"))
    if keep:
        said = told(lines)
        picture = said["Decision picture"]
        assert PICTURE.fullmatch(os.path.basename(picture))
        assert os.path.dirname(picture) == os.path.dirname(said["Balance chart"])
        [folder] = folders
        assert sorted(path.name for path in (folder / "Ostrivel_Roulette").glob("*.svg")) == \
            sorted(map(os.path.basename, (said["Balance chart"], picture)))
    else:
        assert folders == []
        assert lines[-1] == ("Records, e-mail report, balance chart and decision picture: in a "
                             "temporary folder, removed now (--keep keeps it)")


def luminance(colour):
    red, green, blue = map(int, re.fullmatch(r"rgb\((\d+),(\d+),(\d+)\)", colour).groups())
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


@needs_chromium
def test_the_picture_as_a_browser_shows_it(main_job, decisions, tmp_path):
    status, lines, _ = main_job(*SMALL_SESSION, "--decide")
    assert status == 0
    svg = pathlib.Path(told(lines)["Decision picture"]).read_text(encoding="utf-8")
    measured = measured_texts(svg, tmp_path)
    assert outside(measured) == []
    assert overlapping_texts(measured) == []
    assert crossings(measured, svg) == []

    root = ElementTree.fromstring(svg)
    texts = {element.get("id"): element for element in root.iter(f"{SVG}text")}
    assert texts["every-choice-loses"].text.startswith(
        "The expected result of every choice is a loss")
    assert float(texts["title"].get("y")) < float(texts["every-choice-loses"].get("y")) < \
        float(texts["grid-title"].get("y"))

    rows = decisions.solve(*TABLE, 200, GOALS, MAX_LOSSES,
                           position_limits=Tessivar.position_limits(*TABLE[:2]))
    best = {(row["goal"], row["max_loss"]): row for row in rows if row["best"]}
    cells = [group for group in root.iter(f"{SVG}g") if group.get("class") == "grid-cell"]
    shown = {}
    for cell in cells:
        pair = (float(cell.get("data-goal")), float(cell.get("data-max-loss")))
        unit, chance, _, hours = (element.text for element in cell.iter(f"{SVG}text"))
        shown[pair] = float(unit.removeprefix("base unit "))
        simulated = best[pair]["method"] == "simulated"
        assert chance.endswith(" (simulated)") == simulated
        assert (hours == "hours not simulated") == simulated
    assert shown == {pair: row["base_unit"] for pair, row in best.items()}
    # Darker as the chance of Won grows.
    colours = sorted((float(cell.get("data-won")),
                      luminance(cell.find(f"{SVG}rect").get("fill"))) for cell in cells)
    assert all(darker <= paler for (_, paler), (_, darker) in zip(colours, colours[1:]))
    assert colours[0][1] > colours[-1][1]
    [own] = [cell for cell in cells if cell.find(f"{SVG}rect[@id='own-cell']") is not None]
    assert (float(own.get("data-goal")), float(own.get("data-max-loss"))) == (20, 100)

    points = [element for element in root.iter(f"{SVG}circle")
              if "point" in element.get("class").split()]
    assert len(points) == len(rows)
    best_points = sorted((float(point.get("cx")), float(point.get("cy"))) for point in points
                         if "best" in point.get("class").split())
    [joined] = [element for element in root.iter(f"{SVG}polyline")
                if element.get("id") == "best-line"]
    vertices = [tuple(map(float, vertex.split(","))) for vertex in joined.get("points").split()]
    assert len(best_points) == len(best) and sorted(vertices) == best_points
    assert [x for x, _ in vertices] == sorted(x for x, _ in vertices)
