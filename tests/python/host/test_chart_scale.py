"""The balance axis's ticks as a player reads them: labels as exact decimals (Python's
Decimal, not the doubles the scale computes with), evenly spaced by a round step and with
as many decimals as that step has, no more; the axis fitted to the data, reaching less than
a step beyond it."""
from decimal import Decimal

import pytest

from chart_scale import axis_ticks, tick_label


@pytest.mark.parametrize("low, high, step", [
    (1e7 - 0.24, 1e7 + 0.08, "0.05"),      # ten million moved by a few stakes of 0.08
    (1e7 - 0.08, 1e7 + 0.16, "0.05"),
    (1e7 - 0.39, 1e7 + 1.004, "0.2"),
    (1e7 - 5400, 1e7 + 200, "1000"),
    (976, 1100.4, "20"),  # a goal at 1,100: to 1,120, not 1,150
    (0.8, 22, "5"),
    (-0.03, 0.01, "0.01"),
])
def test_tick_labels_have_the_decimals_of_their_step(low, high, step):
    ticks = axis_ticks(low, high)
    labels = [Decimal(tick_label(value, ticks).replace(",", "")) for value in ticks]
    assert labels[0] <= Decimal(repr(low)) and labels[-1] >= Decimal(repr(high))
    assert labels[0] > Decimal(repr(low)) - Decimal(step)
    assert labels[-1] < Decimal(repr(high)) + Decimal(step)
    assert 4 <= len(labels) - 1 <= 10
    assert {b - a for a, b in zip(labels, labels[1:])} == {Decimal(step)}
    assert {label.as_tuple().exponent for label in labels} == {
        min(Decimal(step).as_tuple().exponent, 0)}
