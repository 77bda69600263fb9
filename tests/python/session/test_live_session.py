"""Morandel_Strategy against a scripted host: every call, argument (with its
kind), pause and record equal to those of the plain Python model, for a
table of scenarios; the worked examples checked by hand as well."""
import itertools
import math

import pytest

import Morandel
from models.scripted_host import (CASINO, CURRENCY, TABLE, TO_ADDR, VERSION, CallLimit, Script,
                                  ScriptEnd, strategy_args, typed)


# The worked example: 5 loses, 2 wins below the high, 13 brings it back; the
# wait of 3 uncovered numbers comes before the first and the fourth bet only.
WORKED_EXAMPLE = dict(args=strategy_args(), script=dict(results=[4, 5, 6, 5, 2, 13, 4, 9, 29, 8]))

SCENARIOS = {
    "worked example": WORKED_EXAMPLE,
    "worked example without chart": dict(args=strategy_args(live_stats=False),
                                         script=WORKED_EXAMPLE["script"]),
    "lost": dict(args=strategy_args(number=1), script=dict(results=[4, 5, 6]),
                 outcome=("Lost", 76)),
    "table limit": dict(args=strategy_args(base_unit=5, initial_balance=1000, goal=1000,
                                           max_loss=1000, number=1),
                        script=dict(results=[4, 7], max_bets=[1, 2, 3, 10]),
                        outcome=("Table Limit", 960)),
    "lost beyond the table limit too": dict(args=strategy_args(base_unit=5, number=1),
                                            script=dict(results=[4, 7], max_bets=[1, 2, 3, 10]),
                                            outcome=("Lost", 60)),
    "tied: no stake fits": dict(args=strategy_args(max_loss=5), script=dict(),
                                outcome=("Tied", 100)),
    "lost at the empty purse": dict(args=strategy_args(max_loss=400, number=1),
                                    script=dict(results=[4, 5, 6, 7]), outcome=("Lost", 44)),
    "a balance below 0": dict(args=strategy_args(initial_balance=-100, number=1),
                              script=dict(), outcome=("Tied", -100)),
    "won before any spin": dict(args=strategy_args(goal=0), script=dict(),
                                outcome=("Won", 100)),
    "can_I_bet false in the bet phase": dict(
        args=strategy_args(number=1), script=dict(results=[8, 4, 13], can_I_bet=[False])),
    "bet_time_closed false": dict(
        args=strategy_args(goal=1, number=1),
        script=dict(results=[4, 8], bet_time_closed=[False])),
    "betting not reopened": dict(
        args=strategy_args(goal=1, number=1),
        script=dict(results=[4, 8], can_I_bet=[True, True, False])),
    "readiness wait": dict(args=strategy_args(goal=5, number=1),
                           script=dict(results=[4, 8], is_light=[True, True, True])),
    "Stake_us": dict(args=strategy_args(goal=5, number=2, casino="Stake_us"),
                     script=dict(results=[4, 22, 8], differences=[False, True, False])),
    "no wait": dict(args=strategy_args(goal=5, number=-1), script=dict(results=[5, 8, 31, 13])),
    # 5 loses the 8, then the six-line pays 24 on the 16: 100, exactly the
    # high, so the next bet is a fresh one of 8 (not the 16 repeated).
    "a win landing exactly on the high": dict(args=strategy_args(goal=20, number=-1),
                                              script=dict(results=[5, 31, 8, 13])),
    "fractional amounts": dict(
        args=strategy_args(base_unit=0.15, initial_balance=10.005, goal=3, max_loss=9.999,
                           number=1),
        script=dict(results=[4, 0, 31, 5, 2, 5, 5, 5, 5, 5])),
    "winning numbers of other kinds": dict(
        args=strategy_args(goal=60, max_loss=90, number=1),
        script=dict(results=[4, 8.0, True, 5, 31, 33.0, 5, 5, 5, 5])),
    "several chips per amount": dict(
        args=strategy_args(goal=5, number=1),
        script=dict(results=[4, 5, 8], combination=lambda amount: {0.5: 2, 0.25: 0})),
    "no combination": dict(args=strategy_args(number=1),
                           script=dict(results=[4], combination=lambda amount: None)),
    "a count that is not whole": dict(args=strategy_args(number=1),
                                      script=dict(results=[4],
                                                  combination=lambda amount: {1: 1.5})),
    "a wait count that is not whole": dict(args=strategy_args(number=2.0),
                                           script=dict(results=[4, 5])),
    "a failing host": dict(args=strategy_args(goal=5, number=1),
                           script=dict(results=[4, 8], failing={"save_data": OSError("disk")})),
}


@pytest.mark.parametrize("name", SCENARIOS)
def test_session_makes_the_models_calls(play_against_model, name):
    scenario = SCENARIOS[name]
    host, error = play_against_model("Morandel_Strategy", *scenario["args"],
                                     script_of=lambda: Script(**scenario["script"]))
    assert not isinstance(error, ScriptEnd)  # every scenario ends by itself
    if "outcome" in scenario:
        [(row,)] = host.calls("save_data")
        assert (row[7], row[6]) == scenario["outcome"]


def test_worked_example_by_hand(play):
    host, error = play(Morandel.Morandel_Strategy, *WORKED_EXAMPLE["args"],
                       script_of=lambda: Script(**WORKED_EXAMPLE["script"]))
    assert error is None
    balances = [100, 92, 94.0, 114.0, 124.0]
    assert typed(host.calls("chart.update_graph")) == typed([
        ("Morandel", [0], [100], 0),
        ("Morandel", [0, 1], balances[:2], 16),
        ("Morandel", [0, 1, 2], balances[:3], 16),
        ("Morandel", [0, 1, 2, 3], balances[:4], 8),
        ("Morandel", [0, 1, 2, 3, 4], balances, 0)])
    # The wait before the first and the fourth bet only; repeat and double
    # after the 5, repeat alone after the 2.
    steps = [entry[0] for entry in host.trace
             if entry[0] in ("save_last_results", "click_at_repeat", "click_at_double",
                             "find_best_combination")]
    fresh_bet = ["find_best_combination"] * 3
    assert steps == (["save_last_results", *fresh_bet, "click_at_repeat", "click_at_double",
                      "click_at_repeat", "save_last_results", *fresh_bet])
    assert typed(host.calls("click_at_double")) == typed([(CASINO, TABLE, 100, VERSION)])
    assert typed(host.calls("save_balance")) == typed([([0, 1, 2, 3, 4],), (balances,)])
    seconds = int(sum(entry[1] for entry in host.trace if entry[0] == "sleep"))
    row = ["05/03/2025", CASINO, "Morandel", 1, 100, 20, 124.0, "Won", f"{seconds} s"]
    assert typed(host.calls("save_data")) == typed([(row,)])
    assert typed(host.calls("send_email")) == typed([(
        CASINO, TABLE, TO_ADDR, "Won", CURRENCY, 1, 100, 124.0, 20, f"{seconds} s", "Morandel",
        {"from_addr": "morandel-reports@localhost"})])
    assert host.names()[-4:] == ["save_balance", "save_data", "send_email", "chart.run"]


def test_chart_and_records_receive_the_sessions_own_lists(play):
    host, _ = play(Morandel.Morandel_Strategy, *WORKED_EXAMPLE["args"],
                   script_of=lambda: Script(**WORKED_EXAMPLE["script"]))
    updates = [args for name, args in host.received if name == "chart.update_graph"]
    saved = [args[0] for name, args in host.received if name == "save_balance"]
    assert all(xs is saved[0] and ys is saved[1] for _, xs, ys, _ in updates[1:])
    assert type(saved[0]) is list and type(saved[1]) is list


def test_placing_a_fresh_bet_of_several_chips(play):
    # Base unit 2.5: stake 20, unit amount 2.5 made of 2 and 0.5, six-line amount 5.0.
    def combination(amount):
        return {2: 1, 0.5: 1} if amount == 2.5 else {5: 1}

    host, error = play(Morandel.Morandel_Strategy, *strategy_args(base_unit=2.5, max_loss=90,
                                                                  number=-1),
                       script_of=lambda: Script(combination=combination))
    assert isinstance(error, ScriptEnd)
    placing = host.trace[host.names().index("find_best_combination"):
                         host.names().index("sleep", host.names().index("click_on_six")) + 1]
    chip_args = (100, 100, VERSION)

    def chips_on(*click):
        return [("click_at_base_unit", CASINO, TABLE, CURRENCY, 2, *chip_args),
                (*click,), ("sleep", 0.01),
                ("click_at_base_unit", CASINO, TABLE, CURRENCY, 0.5, *chip_args),
                (*click,), ("sleep", 0.01)]

    expected = [("find_best_combination", CASINO, TABLE, CURRENCY, 2.5, VERSION),
                *chips_on("click_on_square", CASINO, TABLE, 0),
                ("find_best_combination", CASINO, TABLE, CURRENCY, 2.5, VERSION)]
    for first, second in [(8, 11), (13, 14), (15, 18), (17, 20), (27, 30)]:
        expected += chips_on("click_on_cheval", CASINO, TABLE, first, second)
    expected += [("find_best_combination", CASINO, TABLE, CURRENCY, 5.0, VERSION),
                 ("click_at_base_unit", CASINO, TABLE, CURRENCY, 5, *chip_args),
                 ("click_on_six", CASINO, TABLE, 11), ("sleep", 0.01)]
    assert [typed(entry) for entry in placing] == [typed(entry) for entry in expected]


def test_readiness_wait_mutes_once_and_speaks_twice_seven_seconds_apart(play):
    host, _ = play(Morandel.Morandel_Strategy, *strategy_args(goal=5, number=1),
                   script_of=lambda: Script(results=[4, 8], is_light=[True, True, True]))
    start = host.names().index("is_light")
    assert host.trace[start:start + 10] == [
        ("is_light", CASINO, TABLE), ("mute", CASINO, TABLE), ("speak_message",), ("sleep", 7),
        ("speak_message",), ("is_light", CASINO, TABLE), ("is_light", CASINO, TABLE),
        ("is_light", CASINO, TABLE), ("LiveGraph", "Live Stats", "Morandel",
                                      "assets/Tessivar_logo.ico", 100),
        ("chart.update_graph", "Morandel", [0], [100], 0)]


def test_the_wait_is_the_scan_n_numbers_of_the_modules_namespace(play, monkeypatch):
    waits = []
    monkeypatch.setattr(Morandel, "scan_n_numbers", lambda *args: waits.append(args))
    _, error = play(Morandel.Morandel_Strategy, *WORKED_EXAMPLE["args"],
                    script_of=lambda: Script(results=[5, 2, 13, 8]))
    assert error is None
    assert typed(waits) == typed([(CASINO, TABLE, CURRENCY, 100, 100, VERSION, 3, 1),
                                  (CASINO, TABLE, CURRENCY, 114.0, 100, VERSION, 3, 0)])


def test_sender_address_is_read_from_the_environment_at_the_call(play, monkeypatch):
    monkeypatch.setattr(Morandel, "scan_n_numbers", lambda *args: None)

    def results():
        monkeypatch.setenv("MORANDEL_FROM_ADDR", "desk@casino.example")
        yield 8

    host, error = play(Morandel.Morandel_Strategy, *strategy_args(goal=5),
                       script_of=lambda: Script(results=results()))
    assert error is None
    assert host.calls("send_email")[0][-1] == {"from_addr": "desk@casino.example"}


def test_a_host_error_ends_the_session_unchanged(play, monkeypatch):
    monkeypatch.setattr(Morandel, "scan_n_numbers", lambda *args: None)
    failure = OSError("disk full")
    host, error = play(Morandel.Morandel_Strategy, *strategy_args(goal=5),
                       script_of=lambda: Script(results=[8], failing={"save_data": failure}))
    assert error is failure
    assert host.names()[-1] == "save_data"


@pytest.mark.parametrize("base_unit", [0, 0.0001, -1, math.nan])
def test_base_unit_without_a_positive_first_stake_is_refused_before_anything(
        play, tmp_path, base_unit):
    host, error = play(Morandel.Morandel_Strategy, *strategy_args(base_unit=base_unit, number=0))
    assert isinstance(error, ValueError) and "base_unit" in str(error)
    assert host.trace == []
    assert not (tmp_path / "appdata").exists()  # the form file was not touched


@pytest.mark.parametrize("count", [10, 12])
def test_wrong_number_of_positional_arguments_fails_before_the_table(play, count):
    args = (strategy_args() + (None,))[:count]
    host, error = play(Morandel.Morandel_Strategy, *args)
    assert isinstance(error, TypeError)
    assert str(error) == (
        "Morandel_Strategy() takes 11 positional arguments but 12 were given" if count == 12
        else "Morandel_Strategy() missing 1 required positional argument: 'liveStats'")
    assert host.trace == []


def test_all_arguments_by_keyword_in_any_order_behave_as_by_position(play):
    names = ["casino", "table", "currency", "base_unit", "initial_balance", "goal", "max_loss",
             "number", "to_addr", "version", "liveStats"]
    keywords = dict(reversed(list(zip(names, WORKED_EXAMPLE["args"]))))
    by_keyword, error = play(Morandel.Morandel_Strategy, **keywords,
                             script_of=lambda: Script(**WORKED_EXAMPLE["script"]))
    assert error is None
    by_position, _ = play(Morandel.Morandel_Strategy, *WORKED_EXAMPLE["args"],
                          script_of=lambda: Script(**WORKED_EXAMPLE["script"]))
    assert [typed(entry) for entry in by_keyword.trace] == [
        typed(entry) for entry in by_position.trace]


def bets_by_pass(host):
    """What each pass put on the table, a pass ending with its 1-second pause:
    "fresh", "repeat", "repeat double" or "" (no bet phase)."""
    passes, placed = [], []
    for name, *args in host.trace:
        if name == "find_best_combination" and "fresh" not in placed:
            placed.append("fresh")
        elif name in ("click_at_repeat", "click_at_double"):
            placed.append(name.removeprefix("click_at_"))
        elif name == "sleep" and args == [1]:
            passes.append(" ".join(placed))
            placed = []
    return passes


# 5 loses; 2 wins below the high, so the next bet repeats alone; that pass is
# not settled; 13 twice brings the balance back above the high; 8 wins.
UNSETTLED_AFTER_A_WIN = dict(args=strategy_args(number=-1), results=[5, 2, 13, 13, 8])


@pytest.mark.parametrize("answers, bets", [
    # The repeat alone is placed and clears the flag: with no settlement
    # since, the next bet at level 2 is the losing number's repeat and double.
    (dict(bet_time_closed=[True, True, False]),
     ["fresh", "repeat double", "repeat", "repeat double", "repeat", "fresh"]),
    # No bet phase in the unsettled pass: the repeat is still due.
    (dict(can_I_bet=[True, True, True, True, False], bet_time_closed=[True, True, False]),
     ["fresh", "repeat double", "", "repeat", "repeat", "fresh"]),
], ids=["repeat placed", "no bet phase"])
def test_an_unsettled_pass_after_a_win_below_the_high(play_against_model, answers, bets):
    host, error = play_against_model(
        "Morandel_Strategy", *UNSETTLED_AFTER_A_WIN["args"],
        script_of=lambda: Script(results=UNSETTLED_AFTER_A_WIN["results"], **answers))
    assert error is None
    assert bets_by_pass(host) == bets
    [(row,)] = host.calls("save_data")
    assert (row[7], row[6]) == ("Won", 128)


def test_a_session_that_would_not_end_stops_at_the_hosts_call_limit(play):
    # Betting never closes: every pass pays 0.08 of a million and settles
    # nothing, for some ten million passes: the host's call limit ends it
    # within milliseconds.
    with pytest.raises(CallLimit):
        play(Morandel.Morandel_Strategy,
             *strategy_args(base_unit=0.01, initial_balance=10**6, max_loss=10**6, number=-1),
             script_of=lambda: Script(bet_time_closed=itertools.repeat(False)))
