"""Amounts whose loss floor is the empty purse (a max loss at or beyond the
balance): the exact odds are those of a max loss equal to the balance, a
session that starts with money never ends below 0, and the host's estimate
and the native simulation follow the exact odds."""
import contextlib
import io
import math
import random

from hypothesis import given, settings, strategies as st

import Morandel
from morandel_command import amount_options, report, run

ESTIMATES = 20
SESSIONS = 100_000


def test_the_printed_floor_is_the_empty_purse():
    finished = run("odds", *amount_options(0.1, 100, 20, 400))
    assert finished.returncode == 0, finished.stderr
    assert "no longer fits above the loss floor 0)" in finished.stdout


@settings(max_examples=40, deadline=None, derandomize=True, database=None)
@given(base_unit=st.sampled_from([0.1, 0.2, 0.5, 1, 2]), balance_cents=st.integers(0, 30000),
       goal_cents=st.integers(1, 5000), beyond_cents=st.integers(0, 100000),
       seed=st.integers(0, 2 ** 32))
def test_estimate_and_simulation_follow_the_exact_odds(base_unit, balance_cents, goal_cents,
                                                       beyond_cents, seed):
    balance, goal = balance_cents / 100, goal_cents / 100
    max_loss = (balance_cents + beyond_cents) / 100
    answer = report("odds", *amount_options(base_unit, balance, goal, max_loss),
                    "--monte-carlo", SESSIONS, "--seed", seed)
    exact = answer["exact"]
    assert exact == report("odds", *amount_options(base_unit, balance, goal, balance))["exact"]
    assert exact["expected_final_balance"] >= 0
    p = exact["goal_probability"]

    random.seed(seed)
    with contextlib.redirect_stdout(io.StringIO()):
        estimates = [Morandel.Morandel_Percentage(base_unit, balance, goal, max_loss, None, None)
                     for _ in range(ESTIMATES)]
    simulated = answer["monte_carlo"]
    if p in (0.0, 1.0):
        assert set(estimates) == {100 * p} and simulated["goal_probability"] == p
        return
    # Five standard errors: the mean of the estimates has the spread of
    # ESTIMATES * 1000 sessions.
    mean_error = 100 * math.sqrt(p * (1 - p) / (1000 * ESTIMATES))
    assert abs(sum(estimates) / ESTIMATES - 100 * p) <= 5 * mean_error
    assert abs(simulated["goal_probability"] - p) <= 5 * simulated["standard_error"]
    assert abs(simulated["mean_final_balance"] - exact["expected_final_balance"]) <= (
        5 * simulated["final_standard_error"])
