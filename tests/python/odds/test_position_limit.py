"""Morandel_Exact_Outcomes with max_bets: the first stake whose chip passes the limit of its
position, against a plain reading of the layout over the stand-in host's tables, and the
chance of reaching it against the chain stopped there by a corner-bet limit."""
import json

import pytest

import Morandel
import Tessivar
from models.position_limits import corner_limit_stopping_at, first_position_over_limit

TABLES = json.load(open(Tessivar.TABLES_FILE, encoding="utf-8"))["casinos"]
DEFAULT_AMOUNTS = (1000, 100, 400)


def cases():
    """Every chip of every table with the main job's default amounts, the figures of the
    host's own tables that reach such a stake, and tables where the square's or the
    six-line's chip passes first (the square only without a table limit, which stops at
    round(stake / 6, 2) beyond the corner's limit, before the square's round(stake / 8, 2))."""
    for casino, tables in TABLES.items():
        for table, config in tables.items():
            chips = sorted({chip for values in config["chips"].values() for chip in values})
            for chip in chips:
                yield pytest.param(chip, DEFAULT_AMOUNTS, config["max_bets"],
                                   config["max_bets"][3], id=f"{table}-{chip}")
    penny, classic = (TABLES[casino][table]["max_bets"] for casino, table in
                      (("Varnholt_Casino", "Penny Roulette"), ("Stake_us", "Roulette Classic")))
    yield pytest.param(0.1, (5000, 100, 4000), penny, penny[3], id="Penny-0.1-5000")
    yield pytest.param(0.1, (5000, 100, 4000), penny, None, id="Penny-0.1-5000-no-limit")
    yield pytest.param(2, (100000, 10000, 50000), classic, classic[3], id="Classic-2-100000")
    yield pytest.param(1, (100, 20, 50), [99, 99, 99, 1.5, 99, 99, 99], None, id="square")
    yield pytest.param(1, (100, 20, 50), [99, 1.5, 99, 1.5, 99, 99, 99], None,
                       id="square-before-cheval")
    yield pytest.param(1, (100, 20, 50), [99, 99, 99, 99, 3.9, 99, 99], 99, id="six-line")
    yield pytest.param(1, (100, 20, 50), [99, 99, 99, 99, 4, 99, 99], 99, id="six-line-at-4")
    yield pytest.param(1, (100, 20, 50), [99, 0.5, 99, 99, 99, 99, 99], 99, id="first-stake")


@pytest.mark.parametrize("base_unit, amounts, max_bets, max_corner", cases())
def test_the_first_chip_over_its_limit_and_the_chance_of_reaching_it(base_unit, amounts,
                                                                     max_bets, max_corner):
    result = Morandel.Morandel_Exact_Outcomes(base_unit, *amounts, max_corner,
                                              max_bets=max_bets)
    entry = result["position_limit"]
    model = first_position_over_limit(base_unit, *amounts, max_corner, max_bets)
    if model is None:
        assert entry is None
        return
    level, stake, position, chip, limit = model
    stopped_there = corner_limit_stopping_at(level, base_unit)
    if entry is None:  # no session plays that stake: the chain stopped there never ends there
        assert stopped_there is not None
        assert Morandel.Morandel_Exact_Outcomes(base_unit, *amounts,
                                                stopped_there)["Table Limit"] == 0
        return
    assert {key: entry[key] for key in ("stake", "position", "chip", "limit")} == {
        "stake": stake, "position": position, "chip": chip, "limit": limit}
    assert 0 < entry["probability"] <= 100
    if stopped_there is not None:
        assert entry["probability"] == Morandel.Morandel_Exact_Outcomes(
            base_unit, *amounts, stopped_there)["Table Limit"]


def test_the_figures_of_the_issue_and_what_stays_without_max_bets():
    penny = TABLES["Varnholt_Casino"]["Penny Roulette"]["max_bets"]
    result = Morandel.Morandel_Exact_Outcomes(0.1, 5000, 100, 4000, penny[3], max_bets=penny)
    assert result["position_limit"] == {"stake": 409.6, "position": "cheval", "chip": 51.2,
                                        "limit": 40, "probability": pytest.approx(30.04, abs=0.01)}
    without = Morandel.Morandel_Exact_Outcomes(0.1, 5000, 100, 4000, penny[3])
    assert "position_limit" not in without
    assert without == {key: value for key, value in result.items() if key != "position_limit"}
    # No table limit: the stakes go on to the loss floor, the limits still apply.
    free = Morandel.Morandel_Exact_Outcomes(0.1, 5000, 100, 4000, max_bets=penny)
    assert free["position_limit"]["stake"] == 409.6


@pytest.mark.parametrize("max_bets, element", [
    ([1, 2, 3], 3), ([1, "2", 3, 4, 5], 1), ([1, 2, 3, 4], 4), (5, 3), ({1: 2}, 3),
])
def test_max_bets_without_a_number_where_a_position_needs_one_fails(max_bets, element):
    with pytest.raises(TypeError, match=f"^max_bets must hold a number at element {element}, "):
        Morandel.Morandel_Exact_Outcomes(1, 100, 20, 50, max_bets=max_bets)
