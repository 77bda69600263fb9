"""The exact odds against the host's own estimate: over many seeded calls of
Morandel_Percentage, the share of estimates inside the predicted 95 % band
and their mean agree with the exact probability."""
import math
import random

import pytest

import Morandel
import morandel_command

CALLS = 200


@pytest.mark.parametrize("amounts, seed", [
    ((1, 100, 20, 50), 1),
    ((0.1, 1000, 200, 500), 2),
    ((0.125, 10, 3, 9), 3),
    ((5, 1000, 100, 400), 4),
    ((0.1, 100, 20, 400), 5),   # the loss floor at the empty purse
])
def test_estimates_fall_in_the_band_as_predicted(amounts, seed, capsys):
    report = morandel_command.report("odds", *morandel_command.amount_options(*amounts))
    p = report["exact"]["goal_probability"]
    band = report["host_estimate_band"]
    random.seed(seed)
    estimates = [Morandel.Morandel_Percentage(*amounts, None, None) for _ in range(CALLS)]
    capsys.readouterr()
    # The band is a pair of probabilities, like the exact figures.
    inside = sum(100 * band["low"] <= estimate <= 100 * band["high"] for estimate in estimates)
    # The count inside is Binomial(CALLS, coverage); the mean estimate has the
    # spread of CALLS * 1000 sessions. Five standard deviations each.
    coverage = band["coverage"]
    assert 0.95 <= coverage < 0.97
    assert abs(inside - CALLS * coverage) <= 5 * math.sqrt(CALLS * coverage * (1 - coverage))
    mean_error = 100 * math.sqrt(p * (1 - p) / (1000 * CALLS))
    assert abs(sum(estimates) / CALLS - 100 * p) <= 5 * mean_error
