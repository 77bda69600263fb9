"""Morandel_Exact_Outcomes and Morandel_Exact_Optimal_Base_Unit: against a
brute-force Python model of the live session's odds, against many seeded
live sessions at the stand-in host's simulated table, and on a scripted
host (their threads: tests/python/strategy/test_threads.py)."""
import contextlib
import io
import itertools
import math
import os
import re
import signal
import subprocess
import sys
import threading
from fractions import Fraction

import pytest

import Morandel
import Tessivar
import sim_clock
from models.live_outcomes import outcome_odds
from morandel_command import OUTSIDE_CENTS

OUTCOMES = ["Won", "Lost", "Table Limit", "Tied"]


@pytest.mark.parametrize("amounts, max_corner", [
    ((1, 100, 20, 50), None),
    ((1, 100, 20, 50), 5),           # 32 / 6 = 5.33: the third stake is refused
    ((1, 100, 30, 10), None),        # a balance back at 100 below a higher high: "Tied"
    ((1, 100, 30, 10), 2.67),        # ... or "Table Limit" when 16 / 6 is beyond the limit
    ((1, 100, 20, 10), 2),
    ((0.1, 5, 0.4, 3.1), 0.26),
    ((0.125, 10.004, 0.5, 5), None),  # rounded amounts, a unit rounded down
    ((5, 100, 50, 39), None),        # the first stake does not fit: tied at the start
    ((5, 100, 50, 39), 6),           # ... and beyond the limit: "Table Limit"
    ((5, 100, 0, 39), 6),            # the goal is reached before anything else
])
def test_outcomes_agree_with_the_brute_force_model(amounts, max_corner):
    exact = Morandel.Morandel_Exact_Outcomes(*amounts, max_corner)
    model = outcome_odds(*amounts, max_corner)
    assert list(exact) == OUTCOMES + ["expected_spins", "expected_final_balance",
                                      "estimate_band", "method", "standard_error"]
    assert exact["method"] == "exact" and exact["standard_error"] == 0.0
    for outcome in OUTCOMES:
        assert exact[outcome] == pytest.approx(100 * model[outcome], abs=1e-10)
    assert math.fsum(exact[outcome] for outcome in OUTCOMES) == pytest.approx(100, abs=1e-10)
    assert exact["expected_spins"] == pytest.approx(model["expected_spins"], rel=1e-10)
    assert exact["expected_final_balance"] == pytest.approx(model["expected_final_balance"],
                                                            rel=1e-12)


def test_without_a_limit_the_figures_are_the_simulators():
    free = Morandel.Morandel_Exact_Outcomes(0.1, 1000, 200, 500)
    assert free == Morandel.Morandel_Exact_Outcomes(0.1, 1000, 200, 500, max_corner=10 ** 6)
    assert free["Table Limit"] == 0
    assert Morandel.Morandel_Exact_Outcomes(base_unit=0.1, initial_balance=1000, goal=200,
                                            max_loss=500, max_corner=None) == free


# Live sessions at a simulated table whose only limit that matters is the
# corner's: 5 for base unit 1 refuses the stake 32 (32 / 6 = 5.33).
LIVE_TABLES = {"Exact_Casino": {
    "Limit Table": {"chips": {"USD": [1, 2, 5, 10]},
                    "max_bets": [500, 500, 500, 5, 500, 500, 500]},
    "Tie Table": {"chips": {"USD": [1, 2, 5, 10]},
                  "max_bets": [500, 500, 500, 2.67, 500, 500, 500]},
}}


def live_sessions(table, amounts, count):
    """Plays `count` seeded live sessions with wait count -1; their outcomes,
    final balances and numbers of spins."""
    ended = []
    saved_series = []
    original_save_balance = Tessivar.save_balance

    def save_balance(series):
        saved_series.append(list(series))
        return original_save_balance(series)

    Tessivar.save_balance = save_balance
    try:
        for seed in range(count):
            Tessivar.reset()
            Tessivar.configure(seed=seed, table_balance=amounts[0], tables=LIVE_TABLES)
            with sim_clock.accelerated(), contextlib.redirect_stdout(io.StringIO()):
                Morandel.Morandel_Strategy("Exact_Casino", table, "USD", 1, *amounts, -1,
                                           "player@example.org", "v1", False)
            [row] = [event["row"] for event in Tessivar.events()
                     if event["event"] == "session saved"]
            ended.append((row[7], row[6], saved_series[-2][-1]))
    finally:
        Tessivar.save_balance = original_save_balance
        Tessivar.reset()
    return ended


@pytest.mark.statistical
@pytest.mark.parametrize("table, amounts", [
    ("Limit Table", (100, 20, 50)),
    ("Tie Table", (100, 30, 10)),
])
def test_outcomes_agree_with_live_sessions_at_the_simulated_table(table, amounts, tmp_path,
                                                                  monkeypatch):
    monkeypatch.setenv("APPDATA", str(tmp_path))
    monkeypatch.delenv("TESSIVAR_SMTP_HOST", raising=False)
    max_corner = LIVE_TABLES["Exact_Casino"][table]["max_bets"][3]
    exact = Morandel.Morandel_Exact_Outcomes(1, *amounts, max_corner)
    count = 1500
    ended = live_sessions(table, amounts, count)
    for outcome in OUTCOMES:
        p = exact[outcome] / 100
        share = sum(result == outcome for result, _, _ in ended) / count
        standard_error = math.sqrt(max(p * (1 - p), 1 / count) / count)
        assert abs(share - p) < 4 * standard_error, (outcome, share, p)
    for index, key in [(1, "expected_final_balance"), (2, "expected_spins")]:
        values = [entry[index] for entry in ended]
        mean = math.fsum(values) / count
        spread = math.sqrt(math.fsum((value - mean) ** 2 for value in values) / (count - 1))
        assert abs(mean - exact[key]) < 4 * spread / math.sqrt(count), (key, mean, exact[key])


class ScriptedTables:
    """get_base_units and max_bets of one table, every call recorded."""

    def __init__(self, base_units, max_bets):
        self.base_units, self.max_bets_answer, self.calls = base_units, max_bets, []

    def get_base_units(self, *args):
        self.calls.append(("get_base_units", args))
        return self.base_units

    def max_bets(self, *args):
        self.calls.append(("max_bets", args))
        return self.max_bets_answer


@pytest.fixture
def scripted(monkeypatch):
    def install(base_units, max_bets):
        host = ScriptedTables(base_units, max_bets)
        monkeypatch.setattr(Morandel, "Tessivar", host)
        return host
    return install


def admissible(base_unit, amounts):
    initial_balance, goal, max_loss = amounts
    return base_unit <= goal and base_unit <= initial_balance and base_unit <= max_loss


def first_of_best(base_units, amounts, max_corner):
    """The first of the best exact chances among the admissible candidates only."""
    percentages = [Morandel.Morandel_Exact_Outcomes(unit, *amounts, max_corner)["Won"]
                   if admissible(unit, amounts) else None for unit in base_units]
    best = max(percentage for percentage in percentages if percentage is not None)
    return base_units[percentages.index(best)], best


@pytest.mark.parametrize("base_units, max_bets, amounts", [
    ([0.1, 0.2, 0.5, 1, 2, 5, 10, 25], [100, 200, 300, 400, 600, 2000, 4000], (1000, 100, 400)),
    ([0.1, 0.2, 0.5, 1, 2, 5], [10, 10, 10, 2, 10, 10, 10], (1000, 100, 400)),
    ((1, 1.0, 2), (9, 9, 9, 9), (100, 20, 50)),          # equal figures: the first wins
    ([100, 5], [9, 9, 9, 9999], (1000, 100, 400)),       # equal to the goal: admissible
    ([0.5, 1], [0, 0, 0, 10], (100, 20, 50)),           # only the corner's limit reported
    ([1e6, 0.1], [9, 9, 9, 9], (100, 20, 0.5)),          # both at 0 %: the admissible one
])
def test_optimal_base_unit_is_the_first_of_the_exact_best(scripted, base_units, max_bets,
                                                          amounts):
    host = scripted(base_units, max_bets)
    chosen = Morandel.Morandel_Exact_Optimal_Base_Unit("C", "T", "USD", *amounts)
    assert host.calls == [("get_base_units", ("C", "T", "USD")), ("max_bets", ("C", "T"))]
    expected = first_of_best(list(base_units), amounts, max_bets[3])
    assert chosen == expected and type(chosen[0]) is type(expected[0])
    assert Morandel.Morandel_Exact_Optimal_Base_Unit("C", "T", "USD", *amounts) == chosen


@pytest.mark.parametrize("base_units", [[200, 500], [1e6]])
def test_with_no_admissible_candidate_the_best_base_unit_is_refused(scripted, base_units):
    scripted(base_units, [9, 9, 9, 9999])
    with pytest.raises(ValueError) as refused:
        Morandel.Morandel_Exact_Optimal_Base_Unit("C", "T", "USD", 1000, 100, 400)
    message = str(refused.value)
    assert all(word in message for word in ("'C' / 'T'", repr(base_units), "above the goal")), \
        message


@pytest.mark.parametrize("arguments", [
    ("x", 100, 20, 50), (1, None, 20, 50), (1, 100, "20", 50), (1, 100, 20, [50]),
    (0, 100, 20, 50), (float("nan"), 100, 20, 50), (0.0005, 100, 20, 50),
    (1, 10 ** 30, 20, 50), (1, 100, 20, 10 ** 19),
])
def test_money_arguments_fail_as_in_the_simulator(arguments):
    with pytest.raises(Exception) as simulator:
        Morandel.Morandel_Simulator(*arguments)
    with pytest.raises(type(simulator.value)) as exact:
        Morandel.Morandel_Exact_Outcomes(*arguments)
    assert str(exact.value) == str(simulator.value)


@pytest.mark.parametrize("max_corner, error", [("5", TypeError), ([5], TypeError),
                                               (10 ** 30, OverflowError),
                                               (float("nan"), TypeError), (True, TypeError)])
def test_a_table_limit_that_is_no_amount_fails(max_corner, error):
    with pytest.raises(error):
        Morandel.Morandel_Exact_Outcomes(1, 100, 20, 50, max_corner)


@pytest.mark.parametrize("amounts", [(1, float("inf"), 20, 50), (1, 1e12, 20, 50),
                                     (1, 10995116277.76, 0, 50)])
def test_amounts_beyond_the_cents_are_refused_as_the_command_refuses_them(amounts):
    with pytest.raises(ValueError) as refused:
        Morandel.Morandel_Exact_Outcomes(*amounts)
    assert str(refused.value) == OUTSIDE_CENTS
    assert Morandel.Morandel_Exact_Outcomes(1, 10995116277.75, 0, 50)["Won"] == 100


def test_a_chain_beyond_the_memory_bound_is_simulated_the_same_on_every_call():
    # The chain needs 3 MiB: beyond a bound of 1 MiB.
    first = Morandel.Morandel_Exact_Outcomes(0.01, 1000, 200, 500, 6, max_memory_mib=1)
    again = Morandel.Morandel_Exact_Outcomes(0.01, 1000, 200, 500, 6, max_memory_mib=1)
    exact = Morandel.Morandel_Exact_Outcomes(0.01, 1000, 200, 500, 6)
    assert first == again
    assert first["method"] == "simulated" and exact["method"] == "exact"
    assert first["Lost"] is first["Table Limit"] is first["Tied"] is None
    assert 0 < first["standard_error"] <= 0.5
    assert abs(first["Won"] - exact["Won"]) < 4 * first["standard_error"]
    for bad, error in ((0, ValueError), (1.5, TypeError), (True, TypeError)):
        with pytest.raises(error, match="max_memory_mib"):
            Morandel.Morandel_Exact_Outcomes(1, 100, 20, 50, max_memory_mib=bad)
    with pytest.raises(TypeError, match=r"takes from 4 to 5 positional arguments but 6"):
        Morandel.Morandel_Exact_Outcomes(1, 100, 20, 50, None, 1)


def binomial_band(p, sessions=1000, tail=Fraction(1, 40)):
    """The central band of Binomial(sessions, p) in exact integers: the smallest count
    below which at most `tail` of the mass lies, the largest above which at most `tail`
    lies, and the mass between them."""
    numerator, denominator = Fraction(p).as_integer_ratio()
    # Each mass times denominator ** sessions, a whole number.
    masses = [math.comb(sessions, k) * numerator ** k
              * (denominator - numerator) ** (sessions - k) for k in range(sessions + 1)]
    bound = tail * denominator ** sessions
    below = list(itertools.accumulate(masses))
    above = list(itertools.accumulate(reversed(masses)))[::-1]
    low = next(k for k in range(sessions + 1) if below[k] > bound)
    high = next(k for k in reversed(range(sessions + 1)) if above[k] > bound)
    return low, high, float(Fraction(sum(masses[low:high + 1]), denominator ** sessions))


@pytest.mark.parametrize("amounts", [(0.2, 1000, 100, 400), (1, 100, 20, 50),
                                     (1, 100, 20, 8), (5, 100, 0, 39), (5, 100, 50, 39)])
def test_the_estimate_band_is_the_central_band_of_1000_sessions(amounts):
    exact = Morandel.Morandel_Exact_Outcomes(*amounts)
    low, high, coverage = binomial_band(exact["Won"] / 100)
    assert exact["estimate_band"] == {"low": round(low * 100 / 1000, 2),
                                      "high": round(high * 100 / 1000, 2),
                                      "coverage": pytest.approx(100 * coverage, abs=1e-9)}


# The child says "under way" once the call's own worker thread runs (the call starts it
# when it begins, with the interpreter's lock released), so the signal lands in the call
# however fast or busy the machine is; the interpreter's hook then tells whether the call
# itself ended with the error or returned first (a pending KeyboardInterrupt would then
# be raised after it).
UNDER_WAY_PROGRAM = """\
import os, sys, threading, time
import Morandel
call = Morandel.Morandel_Exact_Outcomes
ended = []

def note_end(frame, event, argument):
    if argument is call and event in ("c_return", "c_exception"):
        ended.append(event)

def announce(threads_before):
    while len(os.listdir("/proc/self/task")) <= threads_before:
        time.sleep(0.001)
    print("under way", flush=True)

threading.Thread(target=announce, args=(len(os.listdir("/proc/self/task")) + 1,),
                 daemon=True).start()
sys.setprofile(note_end)
try:
    call({arguments})
except KeyboardInterrupt:
    pass
sys.setprofile(None)
print(*ended, flush=True)
"""


@pytest.mark.parametrize("arguments", [
    "0.01, 10000, 2000, 5000",           # building, then solving 5.2e10 states
    "0.01, 10000000, 1000000, 5000000",  # beyond the bound: simulating
])
def test_ctrl_c_ends_a_long_call_with_keyboard_interrupt(arguments):
    program = UNDER_WAY_PROGRAM.format(arguments=arguments)
    process = subprocess.Popen([sys.executable, "-c", program], stdout=subprocess.PIPE, text=True,
                               env={**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)})
    assert process.stdout.readline() == "under way\n"
    process.send_signal(signal.SIGINT)
    out, _ = process.communicate(timeout=60)
    assert process.returncode == 0 and out == "c_exception\n", out


@pytest.mark.parametrize("arguments, line", [
    # Building, then solving 5.2e10 states: the share done only ever grows.
    ((0.01, 10000, 2000, 5000), r"solving base unit 0\.01: (building a chain of at most "
                                r"[\d.e+]+ states, about \d+ (s|min) to solve|\d+ % done"
                                r"(, (under a second|about \d+ (s|min)) left)?)"),
    ((0.01, 10000000, 1000000, 5000000),
     r"simulating 10000 sessions of base unit 0\.01: \d+ s so far"),
])
def test_progress_is_told_on_the_calling_thread_and_changes_nothing(arguments, line):
    lines, threads = [], set()

    def progress(text):
        lines.append(text)
        threads.add(threading.get_ident())

    answer = Morandel.Morandel_Exact_Outcomes(*arguments, progress=progress)
    assert answer == Morandel.Morandel_Exact_Outcomes(*arguments)
    assert lines and all(re.fullmatch(line, text) for text in lines), lines
    assert threads == {threading.get_ident()}
    done = [int(text.split(": ")[1].split()[0]) for text in lines if " % done" in text]
    assert done == sorted(done)


def test_what_progress_raises_ends_the_call_and_a_non_callable_is_refused():
    def refuse(text):
        raise LookupError(text)

    with pytest.raises(LookupError, match=r"^solving base unit 0\.01: "):
        Morandel.Morandel_Exact_Outcomes(0.01, 10000, 2000, 5000, progress=refuse)
    with pytest.raises(LookupError, match=r"^solving base unit [\d.]+: "):
        Morandel.Morandel_Exact_Optimal_Base_Unit("Demo_Casino", "Demo Table", "USD", 10000, 2000,
                                                  5000, progress=refuse)
    with pytest.raises(TypeError, match="progress must be callable or None"):
        Morandel.Morandel_Exact_Outcomes(1, 100, 20, 50, progress="print")
