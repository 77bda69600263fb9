"""Morandel_Strategy at a host that tells the table's account (Tessivar.table_balance), on
a scripted table that keeps its own account on the host's clock: a host whose reading of
the table is late or wrong makes the session's account part from the table's, and the
session stops with an error naming Tessivar.table_balance after the spin in which that
happened, before it stakes anything more or stores or reports anything. Against a table
that keeps the contract, the session ends normally with the table's account."""
import re

import pytest

import Morandel
from models import scripted_host
from models.scripted_host import ScriptedTable

STRATEGY_ARGS = scripted_host.strategy_args(number=-1, live_stats=False)
ACCOUNT_ERROR = re.compile(
    r"Tessivar\.table_balance answered (\S+) after spin (\d+): the table's account changed "
    r"by ([-+][\d,.]+) since the session started \(from ([\d,.]+) to ([\d,.]+)\), the "
    r"session's by ([-+][\d,.]+) \(from ([\d,.]+) to ([\d,.]+)\); the session stops before "
    r"staking anything further")

# name: (the session's arguments, the faults (operation's call at which each acts), the
# winning numbers, the spin after which the session stops). The stakes are 8, 16, 32 after
# losing numbers (4, 5, 6).
FAULTS = {
    "result_check a spin late": (STRATEGY_ARGS, {"late": 2}, [8, 4, 13, 4], 2),
    "a number read twice": (STRATEGY_ARGS, {"stale": 3}, [4, 8, 5, 13], 3),
    "can_I_bet oversleeping a spin": (STRATEGY_ARGS, {"oversleep": 2}, [4, 8, 13], 1),
    "bet_time_closed false once": (STRATEGY_ARGS, {"not closed": 1}, [8, 13], 1),
    "a click doing nothing": (STRATEGY_ARGS, {"click lost": 3}, [4, 13], 1),
    "a double doing nothing": (STRATEGY_ARGS, {"double lost": 1}, [4, 5, 13], 2),
}


@pytest.mark.parametrize("name", FAULTS)
def test_a_host_fault_ends_the_session_naming_table_balance_within_one_spin(
        play_against_model, name):
    args, faults, results, spin = FAULTS[name]
    host, error = play_against_model(
        "Morandel_Strategy", *args,
        script_of=lambda: ScriptedTable(results=results, faults=faults))
    assert type(error) is RuntimeError, error
    told = ACCOUNT_ERROR.fullmatch(str(error))
    assert told, str(error)
    answered, stopped_at, table_change, table_from, table_to, change, start, balance = (
        told.groups())
    assert int(stopped_at) == spin
    assert float(answered) == float(table_to.replace(",", "")) == host.script.cents / 100
    assert round(float(table_to) - float(table_from), 2) == float(table_change)
    assert round(float(balance) - float(start), 2) == float(change) != float(table_change)
    # The last call was the reading of the account: nothing staked, stored or sent after it.
    assert host.names()[-1] == "table_balance"
    assert not {"save_balance", "save_data", "send_email"} & set(host.names())


def test_a_session_whose_last_stakes_no_spin_settled_ends_without_an_outcome(
        play_against_model):
    """can_I_bet and bet_time_closed answering without waiting: the session stacks a bet
    on the layout at each pass of the betting window and settles none. Its account agrees
    with the table's only while the stack lies there; the spin may still pay it."""
    host, error = play_against_model(
        "Morandel_Strategy", *STRATEGY_ARGS,
        script_of=lambda: ScriptedTable(results=[8], faults={"non-blocking": 1}))
    assert type(error) is RuntimeError, error
    assert "no spin settled it" in str(error) and "52.00" in str(error), str(error)
    assert len(host.script.layout) == 48 // 8 * 7  # six bets of seven positions stacked
    assert host.names()[-1] == "table_balance"
    assert not {"result_check", "save_data", "send_email"} & set(host.names())


@pytest.mark.parametrize("results", [[4, 8, 13], [4, 5, 2, 13, 31], [4, 5, 6, 7]])
def test_at_a_table_that_keeps_the_contract_the_session_ends_on_its_account(
        play_against_model, results):
    host, error = play_against_model(
        "Morandel_Strategy", *STRATEGY_ARGS,
        script_of=lambda: ScriptedTable(results=results, balance=250))
    assert error is None
    [(row,)] = host.calls("save_data")
    assert round(host.script.cents / 100 - 250, 2) == round(row[6] - 100, 2)
    # Read before the first bet and after each settled spin only.
    assert host.names().count("table_balance") == 1 + len(host.calls("result_check"))


@pytest.mark.parametrize("answer", [None, "100", float("nan"), float("inf"), True])
def test_a_table_balance_that_is_no_account_is_refused(play, answer):
    class Answering(ScriptedTable):
        def answer(self, operation, args):
            value = super().answer(operation, args)
            return answer if operation == "table_balance" else value

    host, error = play(Morandel.Morandel_Strategy, *STRATEGY_ARGS,
                       script_of=lambda: Answering(results=[4]))
    assert type(error) is TypeError and "Tessivar.table_balance" in str(error), error
    assert "can_I_bet" not in host.names()
