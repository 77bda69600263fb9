"""The offline evaluation against the plain Python model, from the same seed:
the same answers and the same state of the shared generator afterwards."""
import io
import itertools
import random
import sys

import pytest

import Morandel
import Tessivar
from models import evaluation as model

AMOUNTS = [
    (1, 100, 20, 50),
    (1, 100, 10, 50),
    (0.1, 1000, 200, 500),
    (0.125, 10, 3, 9),
    (2.5, 500.004, 100.5, 250.123),
    (0.01, 5, 1, 2),
    (5, 100, 50, 39),     # first stake 40 does not fit
    (1, 100, 0, 50),      # goal reached before the first spin
    (1, 100, -5, 50),
    (True, 100, 20, 50),  # bool is a whole number
    (3, 10**6, 10**5, 10**6),
    # The loss floor at the empty purse: a stake is played only from the balance.
    (0.1, 100, 20, 400),
    (0.2, 37.65, 12.5, 1000),
    (1, 100, 20, float("inf")),
    (1, 5, 10, 50),       # balance below the first stake
    (1, 0, 10, 10),
    (0.5, -100, 20, 50),
]


def seeded_pair(seed, run_module, run_model):
    random.seed(seed)
    expected = run_model()
    expected_state = random.getstate()
    random.seed(seed)
    got = run_module()
    assert random.getstate() == expected_state
    return got, expected


@pytest.mark.parametrize("amounts", AMOUNTS)
def test_simulator_matches_the_model(amounts):
    for seed in range(20):
        got, expected = seeded_pair(seed, lambda: Morandel.Morandel_Simulator(*amounts),
                                    lambda: model.simulator(*amounts))
        assert got == expected


@pytest.mark.parametrize("amounts", AMOUNTS[:6] + AMOUNTS[-6:-3])
def test_percentage_matches_the_model(amounts, capsys):
    got, expected = seeded_pair(3, lambda: Morandel.Morandel_Percentage(*amounts, None, None),
                                lambda: model.goal_probability(*amounts))
    assert type(got) is float and got == expected
    assert capsys.readouterr().out == "Please wait while calculating the probability ...\n"


def test_percentage_edge_values(capsys):
    assert Morandel.Morandel_Percentage(1, 100, 0, 50, 0, 0) == 100.0
    assert Morandel.Morandel_Percentage(5, 100, 50, 39, 0, 0) == 0.0
    assert capsys.readouterr().out.count("Please wait") == 2


@pytest.mark.parametrize("candidates", [
    [0.1, 0.2, 0.5, 1, 2, 5, 10, 25],
    [500, 1000],          # none admissible: the first with 0.0
    [1, 1],               # equal estimates: the first wins
    (20, 1000, 0.5),      # a candidate equal to the goal is admissible
])
def test_optimal_base_unit_matches_the_model(candidates, monkeypatch, capsys):
    calls = []
    monkeypatch.setattr(Tessivar, "get_base_units",
                        lambda *args: calls.append(args) or candidates)
    got, expected = seeded_pair(
        11, lambda: Morandel.Morandel_Optimal_Base_Unit("c", "t", "EUR", 1000, 20, 400, None),
        lambda: model.optimal_base_unit(candidates, 1000, 20, 400))
    assert got == expected and type(got[1]) is float
    assert got[0] is candidates[candidates.index(got[0])]
    assert calls == [("c", "t", "EUR")]
    assert capsys.readouterr().out == "Please wait while calculating the optimal base unit ...\n"


def test_optimal_base_unit_with_a_max_loss_beyond_the_balance(monkeypatch, capsys):
    candidates = [0.1, 0.2, 0.5, 1, 2, 5, 10, 25]
    monkeypatch.setattr(Tessivar, "get_base_units", lambda *args: candidates)
    got, expected = seeded_pair(
        12, lambda: Morandel.Morandel_Optimal_Base_Unit("c", "t", "USD", 30.5, 20, 400, None),
        lambda: model.optimal_base_unit(candidates, 30.5, 20, 400))
    assert got == expected


def test_a_replaced_randint_is_called_for_every_draw(monkeypatch):
    numbers = iter([5, 6, 5.0, 8])
    drawn = []

    def scripted(low, high):
        drawn.append((low, high))
        return next(numbers)

    monkeypatch.setattr(random, "randint", scripted)
    # 100 -> 92 -> 76: the next stake 32 no longer fits above 50.
    assert Morandel.Morandel_Simulator(1, 100, 10, 50) == "no"
    assert drawn == [(0, 36), (0, 36)]
    # A float that equals a covered number is paid as that number.
    monkeypatch.setattr(random, "randint", lambda low, high: 8.0)
    assert Morandel.Morandel_Simulator(1, 100, 10, 50) == "yes"


def test_a_replaced_simulator_is_the_one_the_estimate_runs(monkeypatch):
    answers = iter(["yes", "no"] * 500)
    monkeypatch.setattr(Morandel, "Morandel_Simulator", lambda *args: next(answers))
    assert Morandel.Morandel_Percentage(1, 100, 20, 50, 0, 0) == 50.0


def test_progress_line_follows_a_redirected_stdout(monkeypatch):
    captured = io.StringIO()
    monkeypatch.setattr(sys, "stdout", captured)
    Morandel.Morandel_Percentage(1, 100, 0, 50, 0, 0)
    assert captured.getvalue() == "Please wait while calculating the probability ...\n"


@pytest.mark.parametrize("base_unit", [0, -1, 0.0001, float("nan"), -0.5])
def test_a_base_unit_without_a_positive_first_stake_is_refused(base_unit):
    state = random.getstate()
    with pytest.raises(ValueError, match="base_unit"):
        Morandel.Morandel_Simulator(base_unit, 100, 10, 50)
    assert random.getstate() == state


def two_bad_amounts():
    """Every two of the four amounts bad, each in its own way: the error names the one
    that the plain reading takes first."""
    for first, second in itertools.permutations(range(4), 2):
        amounts = [1, 100, 10, 50]
        amounts[first], amounts[second] = "20", [50]
        yield tuple(amounts)


@pytest.mark.parametrize("amounts", [
    ("1", 100, 10, 50), ([1], 100, 10, 50), (None, 100, 10, 50),
    (1, "100", 10, 50), (1, 100, None, 50), (1, 100, 10, [50]), *two_bad_amounts(),
])
def test_an_argument_that_is_not_a_number_fails_as_the_model_does(amounts):
    with pytest.raises(TypeError) as expected:
        model.simulator(*amounts)
    with pytest.raises(TypeError) as got:
        Morandel.Morandel_Simulator(*amounts)
    assert str(got.value) == str(expected.value)


class Raising(Exception):
    pass


class RoundRaises(int):
    def __round__(self, ndigits=None):
        raise Raising("round")


class MultiplyRaises(float):
    def __rmul__(self, other):
        raise Raising("multiply")


class RoundRaisesAtSecondCall:
    """Rounds to 100.0 once, then raises: every session rounds afresh."""
    def __init__(self):
        self.calls = 0

    def __round__(self, ndigits=None):
        self.calls += 1
        if self.calls >= 2:
            raise Raising("second round")
        return 100.0


@pytest.mark.parametrize("run", [
    lambda: Morandel.Morandel_Simulator(1, RoundRaises(100), 10, 50),
    lambda: Morandel.Morandel_Simulator(MultiplyRaises(1.0), 100, 10, 50),
    lambda: Morandel.Morandel_Percentage(1, RoundRaisesAtSecondCall(), 10, 50, 0, 0),
], ids=["round of an int subclass", "8 * a float subclass", "round at the second session"])
def test_an_error_of_an_amounts_own_method_reaches_the_caller(run, capsys):
    with pytest.raises(Raising):
        run()


class Chips(int):
    pass


def test_an_int_subclass_counts_by_its_value():
    got, expected = seeded_pair(
        4, lambda: Morandel.Morandel_Simulator(Chips(1), Chips(100), 20, 50),
        lambda: model.simulator(1, 100, 20, 50))
    assert got == expected


class Cents(float):
    pass


class DrawingRound(float):
    """Its own rounding, which draws from the shared generator: every session
    rounds afresh, and the draws of the sessions and of the rounding
    interleave as the model's do."""
    def __round__(self, ndigits=None):
        random.random()
        return float.__round__(self, ndigits)


@pytest.mark.parametrize("kind", [Cents, Chips, DrawingRound])
def test_subclass_amounts_estimate_as_the_model_does(kind, monkeypatch, capsys):
    amounts = [kind(value) for value in (1, 100, 20, 50)]
    got, expected = seeded_pair(5, lambda: Morandel.Morandel_Percentage(*amounts, None, None),
                                lambda: model.goal_probability(*amounts))
    assert got == expected
    candidates = [kind(value) for value in (1, 2, 5)]
    monkeypatch.setattr(Tessivar, "get_base_units", lambda *args: candidates)
    got, expected = seeded_pair(
        6, lambda: Morandel.Morandel_Optimal_Base_Unit("c", "t", "EUR", *amounts[1:], None),
        lambda: model.optimal_base_unit(candidates, *amounts[1:]))
    assert got == expected and got[0] is candidates[candidates.index(got[0])]


def test_a_huge_candidate_that_is_not_admissible_gets_nothing(monkeypatch, capsys):
    candidates = [2 ** 70, 1]
    monkeypatch.setattr(Tessivar, "get_base_units", lambda *args: candidates)
    got, expected = seeded_pair(
        2, lambda: Morandel.Morandel_Optimal_Base_Unit("c", "t", "EUR", 100, 1, 50, None),
        lambda: model.optimal_base_unit(candidates, 100, 1, 50))
    assert got == expected


def test_an_empty_table_raises_the_interpreters_error(monkeypatch, capsys):
    monkeypatch.setattr(Tessivar, "get_base_units", lambda *args: [])
    with pytest.raises(ValueError) as expected:
        max([])
    with pytest.raises(ValueError) as got:
        Morandel.Morandel_Optimal_Base_Unit("c", "t", "EUR", 1000, 20, 400, None)
    assert str(got.value) == str(expected.value)
