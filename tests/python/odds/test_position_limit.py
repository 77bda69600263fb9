"""Morandel_Exact_Outcomes with max_bets: the first stake whose chip passes the limit of its
position, against a plain reading of the layout over the stand-in host's tables, and the
chance of staking it against the chain stopped there by a corner-bet limit and against the
brute-force model of the live session."""
import json

import pytest

import Morandel
import Tessivar
from models.live_outcomes import outcome_odds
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
    # The live session's "Table Limit" there also names a stop at the starting balance that
    # cannot cover the stake; none of these sessions has one.
    if stopped_there is not None:
        assert entry["probability"] == Morandel.Morandel_Exact_Outcomes(
            base_unit, *amounts, stopped_there)["Table Limit"]


def test_the_penny_tables_chip_limit_and_what_stays_without_max_bets():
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


CHEVAL_AT_1_5 = [100, 1.5, 100, 100, 100, 100, 100]


@pytest.mark.parametrize("base_unit, amounts, max_bets, max_corner", [
    # Below the 16 stake the balance is at most 100, short of the 101 it needs: a session
    # stopped there at its start is "Tied", not one that stakes the chip.
    pytest.param(1, (100, 9, 15), CHEVAL_AT_1_5, None, id="16-never-covered"),
    pytest.param(1, (100, 10, 15), CHEVAL_AT_1_5, None, id="16-covered-from-a-new-high"),
    pytest.param(1, (100, 20, 7), [99, 0.5, 99, 99, 99, 99, 99], None,
                 id="first-stake-not-covered"),
    pytest.param(1, (100, 30, 40), CHEVAL_AT_1_5, 5, id="below-a-table-limit"),
    pytest.param(0.5, (60, 13, 30), [99, 0.7, 99, 99, 99, 99, 99], None, id="half-unit"),
    pytest.param(1, (100, 20, 50), [99, 99, 99, 1.5, 99, 99, 99], None, id="square"),
])
def test_the_chance_of_staking_the_chip_is_the_brute_force_models(base_unit, amounts,
                                                                  max_bets, max_corner):
    level = first_position_over_limit(base_unit, *amounts, max_corner, max_bets)[0]
    staked = 100 * outcome_odds(base_unit, *amounts, max_corner,
                                watched_level=level)["Stakes watched level"]
    entry = Morandel.Morandel_Exact_Outcomes(base_unit, *amounts, max_corner,
                                             max_bets=max_bets)["position_limit"]
    if staked == 0:
        assert entry is None
    else:
        assert entry["probability"] == pytest.approx(staked, abs=1e-10)


def test_a_stop_at_the_start_short_of_the_stake_is_not_counted():
    def reached(goal):
        entry = Morandel.Morandel_Exact_Outcomes(1, 100, goal, 15, None,
                                                 max_bets=CHEVAL_AT_1_5)["position_limit"]
        return entry and entry["probability"]
    # 1.2133 of each (1.606 in all at goal 10) stop at the start short of the 101 it needs.
    assert reached(9) is None
    assert reached(10) == pytest.approx(0.39252, abs=1e-5)


@pytest.mark.parametrize("max_bets, element", [
    ([1, 2, 3], 3), ([1, "2", 3, 4, 5], 1), ([1, 2, 3, 4], 4), (5, 3), ({1: 2}, 3),
])
def test_max_bets_without_a_number_where_a_position_needs_one_fails(max_bets, element):
    with pytest.raises(TypeError, match=f"^max_bets must hold a number at element {element}, "):
        Morandel.Morandel_Exact_Outcomes(1, 100, 20, 50, max_bets=max_bets)
