"""scan_n_numbers against a scripted host: the model's calls for a table of
cases, and the worked example written out by hand."""
import pytest

import Morandel
from models.scripted_host import Script, ScriptEnd, typed

C, T, CUR, V = "c", "t", "USD", "v"


def scan_args(scan_times, just_start, casino=C, balance=92, initial_balance=100):
    return (casino, T, CUR, balance, initial_balance, V, scan_times, just_start)


CASES = {
    "shown results all uncovered": (scan_args(3, 1), dict(results=[4, 5, 6])),
    "latest shown result covered": (scan_args(2, True), dict(results=[0, 4, 5])),
    "second shown result covered": (scan_args(2, 1), dict(results=[4, 8, 5, 6])),
    "not at the start": (scan_args(2, 0), dict(results=[4, 5])),
    "a covered number restarts the run": (scan_args(3, 0), dict(results=[4, 5, 13, 6, 7, 9])),
    "the smallest of several chips": (scan_args(1, 0), dict(results=[8, 4],
                                                            base_units=[5, 0.2, 1, 0.5])),
    "Stake_us at the start, no change": (scan_args(1, 1, casino="Stake_us"),
                                         dict(results=[5], differences=[False])),
    "Stake_us reads only changed lists": (
        scan_args(2, 0, casino="Stake_us"),
        dict(results=[4, 31, 5, 6], differences=[True, False, True, False, True, True])),
    "fractional money passed through": (scan_args(1, 0, balance=91.99, initial_balance=100.5),
                                        dict(results=[2, 7])),
    "no chip values": (scan_args(1, 0), dict(results=[0], base_units=[])),
}


@pytest.mark.parametrize("name", CASES)
def test_scan_makes_the_models_calls(play_against_model, name):
    args, script = CASES[name]
    _, error = play_against_model("scan_n_numbers", *args, script_of=lambda: Script(**script))
    assert not isinstance(error, ScriptEnd)


def test_worked_example_by_hand(play):
    # Shown 5, 0, ...: the count is 0 after the start; then 12, 20, 4, 9, 29.
    host, error = play(Morandel.scan_n_numbers, *scan_args(3, True),
                       script_of=lambda: Script(results=[5, 0, 12, 20, 4, 9, 29],
                                                base_units=[1, 0.1, 0.5]))
    assert error is None
    chip_on_black = [("get_base_units", C, T, CUR),
                     ("click_at_base_unit", C, T, CUR, 0.1, 92, 100, V),
                     ("click_on_black", C, T), ("sleep", 0.1),
                     ("click_at_undo", C, T, 92, 100), ("bet_time_closed", C, T)]
    opening = [("can_I_bet", C, T), ("is_there_a_difference", C, T)]
    expected = [("save_last_results", C, T), *opening, ("result_check", C, T, 1),
                ("result_check", C, T, 2), *chip_on_black]
    for _ in range(4):  # 12, 20, 4, 9
        expected += [*opening, ("result_check", C, T, 1), *chip_on_black]
    expected += [*opening, ("result_check", C, T, 1)]  # 29: the third in a row
    assert [typed(entry) for entry in host.trace] == [typed(entry) for entry in expected]


def test_stake_us_never_touches_a_chip(play):
    host, error = play(Morandel.scan_n_numbers, *scan_args(2, 1, casino="Stake_us"),
                       script_of=lambda: Script(results=[5, 6],
                                                differences=[False, False, True]))
    assert error is None
    assert host.names() == (
        ["save_last_results", "can_I_bet", "is_there_a_difference", "result_check",
         "bet_time_closed", "can_I_bet", "is_there_a_difference", "bet_time_closed",
         "can_I_bet", "is_there_a_difference", "save_last_results", "result_check"])
