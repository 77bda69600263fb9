"""Morandel_Session_Rules: the goal balance, the loss floor, the bet's numbers and the
stake of each level, against the plain reading (the main job's tests look up the level
of every stake that its sessions play)."""
import pytest

import Morandel
from models.session_rules import session_rules


@pytest.mark.parametrize("arguments", [
    (1000.0, 100.0, 400.0), (1000.0, 100.0, 400.0, 0.2),
    (100, 30, 150, 1),                # the max loss above the balance: a floor of 0
    (100, 100, 400, 25),              # the first stake does not fit: one stake
    (100.004, 20.005, 50.0051, 0.125),  # rounded amounts, a base unit used unrounded
    (100, 0, 50, 1),                  # won at the start: the first stake only
    (10 ** 7, 10 ** 7, 10 ** 7, 0.01),  # the 64 levels of the cents plan at most
])
def test_the_rules_are_the_plain_readings(arguments):
    rules = Morandel.Morandel_Session_Rules(*arguments)
    expected = session_rules(*arguments)
    assert rules == expected
    assert [type(value) for value in rules.values()] == [type(value) for value in expected.values()]
    assert rules["loss_floor"] >= 0


def test_the_numbers_are_the_wheels_split_by_the_bet():
    rules = Morandel.Morandel_Session_Rules(100, 20, 50)
    assert sorted(rules["covered_numbers"] + rules["uncovered_numbers"]) == list(range(37))
    assert (len(rules["covered_numbers"]), len(rules["uncovered_numbers"]), rules["stakes"]) == (
        20, 17, [])


@pytest.mark.parametrize("arguments", [("x", 20, 50, 1), (100, 20, 50, 0), (100, 20, 50, "1")])
def test_amounts_fail_as_in_the_simulator(arguments):
    *limits, base_unit = arguments
    with pytest.raises(Exception) as simulator:
        Morandel.Morandel_Simulator(base_unit, *limits)
    with pytest.raises(type(simulator.value)) as rules:
        Morandel.Morandel_Session_Rules(*arguments)
    assert str(rules.value) == str(simulator.value)
