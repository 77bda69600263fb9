"""Morandel_Strategy at a host that reports its position limits (Tessivar.position_limits):
the session stops before a stake whose chip would pass its position's limit, as it stops
at the corner-bet limit, and names it "Table Limit". Every case is played against the plain
model (equal traces) and its end against a small model of the stop: the first stake that
no longer fits, read from the layout."""
import pytest

import Morandel
from models import scripted_host
from models.position_limits import chip_over_reported_limit
from models.scripted_host import Script

# Losing numbers only, no wait, no chart: the stakes 8, 16, 32, 64 (base unit 1) until a
# limit or the loss floor stops the session; the corner's limit (100) never binds.
LOSING = [4, 5, 6, 7, 9, 10]
AMOUNTS = dict(base_unit=1, initial_balance=100, goal=20, max_loss=100)

# name: (the host's answer, the amounts, the outcome, the stakes played). The cheval's
# chip is stake / 8, the six-line's stake / 4.
CASES = {
    "the split's limit binds first": ({"split": 1.5}, AMOUNTS, "Table Limit", [8]),
    "the six-line's limit binds first": ({"split": 3, "six_line": 3.9}, AMOUNTS,
                                         "Table Limit", [8]),
    "a limit equal to the chip": ({"split": 2, "six_line": 4}, AMOUNTS, "Table Limit",
                                  [8, 16]),
    "both pass at once": ({"split": 1.5, "six_line": 3.9}, AMOUNTS, "Table Limit", [8]),
    "the first stake already beyond": ({"split": 0.5}, AMOUNTS, "Table Limit", []),
    "a missing key and None": ({"six_line": None}, AMOUNTS, "Lost", [8, 16, 32]),
    "other keys are not read": ({"corner": 0.01, "straight": "x", "split ": 0.01}, AMOUNTS,
                                "Lost", [8, 16, 32]),
    "an empty mapping": ({}, AMOUNTS, "Lost", [8, 16, 32]),
    "the loss floor before the limit": ({"split": 1.5}, dict(AMOUNTS, max_loss=10), "Lost",
                                        [8]),
}


def strategy_args(base_unit, initial_balance, goal, max_loss):
    return scripted_host.strategy_args(base_unit, initial_balance, goal, max_loss, number=-1,
                                       live_stats=False)


def stakes_played(amounts, limits):
    """The small model of the stop: the stakes of the losing run up to the first that the
    loss floor or a chip over its limit refuses."""
    balance, stake, played = amounts["initial_balance"], 8 * amounts["base_unit"], []
    floor = max(amounts["initial_balance"] - amounts["max_loss"], 0)
    while balance >= floor + stake and not chip_over_reported_limit(stake, limits):
        played.append(stake)
        balance -= stake
        stake *= 2
    return played


@pytest.mark.parametrize("name", CASES)
def test_the_session_stops_before_a_chip_over_its_positions_limit(play_against_model, name):
    answer, amounts, outcome, stakes = CASES[name]
    host, error = play_against_model(
        "Morandel_Strategy", *strategy_args(**amounts),
        script_of=lambda: Script(results=LOSING, position_limits=answer))
    assert error is None
    assert host.names()[:3] == ["time", "max_bets", "position_limits"]
    [(row,)] = host.calls("save_data")
    assert row[7] == outcome
    limits = {kind: answer[kind] for kind in ("split", "six_line") if answer.get(kind)}
    assert stakes_played(amounts, limits) == stakes
    assert len(host.calls("result_check")) == len(stakes)


def test_a_host_without_position_limits_plays_as_one_reporting_none(play):
    """The trace of a host reporting no limit is that of a host without the operation,
    but for the one call."""
    plain, _ = play(Morandel.Morandel_Strategy, *strategy_args(**AMOUNTS),
                    script_of=lambda: Script(results=LOSING))
    reporting, _ = play(Morandel.Morandel_Strategy, *strategy_args(**AMOUNTS),
                        script_of=lambda: Script(results=LOSING, position_limits={}))
    assert [entry for entry in reporting.trace if entry[0] != "position_limits"] == plain.trace


class Limits(dict):
    """A host's own mapping type."""


# name: (the host's answer (a callable: made afresh), error type, words of the message).
BAD_ANSWERS = {
    "None": (None, TypeError, ["Tessivar.position_limits", "None", "not a mapping"]),
    "a list": ([10, 20], TypeError, ["Tessivar.position_limits", "[10, 20]", "not a mapping"]),
    "a split limit of 0": ({"split": 0}, ValueError,
                           ["Tessivar.position_limits", '"split" limit 0', "above 0"]),
    "a negative six-line limit": ({"six_line": -5}, ValueError, ['"six_line" limit -5']),
    "a text limit": ({"split": "10"}, TypeError, ["Tessivar.position_limits", "'10'"]),
    "a NaN limit": ({"split": float("nan")}, TypeError, ['"split" limit nan']),
    "a truth value": (lambda: Limits(split=True), TypeError, ['"split" limit True']),
}


@pytest.mark.parametrize("name", BAD_ANSWERS)
def test_a_position_limits_answer_outside_the_contract_is_refused_at_once(play, name):
    answer, error_type, words = BAD_ANSWERS[name]
    host, error = play(Morandel.Morandel_Strategy, *strategy_args(**AMOUNTS),
                       script_of=lambda: Script(results=LOSING, position_limits=answer))
    assert type(error) is error_type, error
    assert all(word in str(error) for word in words), str(error)
    assert host.names() == ["time", "max_bets", "position_limits"]
