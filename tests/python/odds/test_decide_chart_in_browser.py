"""The picture of `morandel decide --svg` as a browser shows it (picture_layout): every text
inside the picture, apart from the others and crossed by no line or marker; one grid cell
per goal and max loss naming Morandel_Exact_Decision's best base unit; one point per row of
--json; and the line that the expected result of every choice is a loss."""
import xml.etree.ElementTree as ElementTree

import Morandel
import Tessivar
from morandel_command import report, run
from picture_layout import SVG, crossings, measured_texts, needs_chromium, outside, \
    overlapping_texts

pytestmark = needs_chromium
TABLE = ("Demo_Casino", "Demo Table", "USD")
GOALS, MAX_LOSSES = [50, 200, 1000], [200, 600, 1000]
BASE_UNITS = [0.01, 0.2, 1, 25]
# The smallest base unit's chains are beyond the bound: its cells are simulated, the widest.
ARGUMENTS = ["decide", "--casino", TABLE[0], "--table", TABLE[1], "--currency", TABLE[2],
             "--balance", 1000, "--goals", ",".join(map(str, GOALS)),
             "--max-losses", ",".join(map(str, MAX_LOSSES)),
             "--base-units", ",".join(map(str, BASE_UNITS)), "--max-memory-mib", 1]


def test_the_grid_names_each_best_base_unit_and_every_cell_is_a_point(tmp_path):
    picture = tmp_path / "decision.svg"
    finished = run(*ARGUMENTS, "--svg", picture)
    assert finished.returncode == 0, finished.stderr
    svg = picture.read_text()
    measured = measured_texts(svg, tmp_path)
    assert outside(measured) == []
    assert overlapping_texts(measured) == []
    assert crossings(measured, svg) == []

    root = ElementTree.fromstring(svg)
    texts = {element.get("id"): element.text for element in root.iter(f"{SVG}text")}
    assert texts["every-choice-loses"] == report(*ARGUMENTS)["expected_result"]
    rows = Morandel.Morandel_Exact_Decision(
        *TABLE, 1000, GOALS, MAX_LOSSES, base_units=BASE_UNITS, max_memory_mib=1,
        position_limits=Tessivar.position_limits(*TABLE[:2]))
    assert any(row["method"] == "simulated" for row in rows)
    cells = {(float(element.get("data-goal")), float(element.get("data-max-loss"))):
             float(element.text.removeprefix("base unit ").replace(",", ""))
             for element in root.iter(f"{SVG}text") if element.get("class") == "cell-unit"}
    assert len([element for element in root.iter(f"{SVG}rect")
                if element.get("class") == "grid-cell"]) == len(GOALS) * len(MAX_LOSSES)
    assert cells == {(row["goal"], row["max_loss"]): row["base_unit"]
                     for row in rows if row["best"]}

    points = [element for element in root.iter(f"{SVG}circle")
              if "point" in element.get("class").split()]
    assert len(points) == len(report(*ARGUMENTS)["rows"])
    assert sum("best" in point.get("class").split() for point in points) == len(cells)
