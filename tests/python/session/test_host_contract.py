"""The host's contract as Morandel_Strategy checks it, on the scripted host: each
breach ends the session with an error that names the host operation, what was asked
and the answer, before the answer is used; where the case requires it, nothing
reached the table at all. The table's answers that Morandel_Exact_Optimal_Base_Unit
reads too are checked there the same way, before any candidate is solved. Answers
inside the contract, and the host's own errors, keep working as before."""
import functools

import pytest

import Morandel
from models import scripted_host
from models.scripted_host import CASINO, CURRENCY, TABLE, Script

# No wait for uncovered numbers, no chart: the contract's cases need neither.
strategy_args = functools.partial(scripted_host.strategy_args, number=-1, live_stats=False)


class Number(int):
    """A host's own whole-number type."""


class AnswersAsGiven(Script):
    """A script whose answers to the operations in `as_given` are given as they are,
    not as lists; a callable one is made afresh at each call."""

    def __init__(self, as_given, **script):
        super().__init__(**script)
        self.as_given = as_given

    def answer(self, operation, args):
        if operation in self.as_given:
            answer = self.as_given[operation]
            return answer() if callable(answer) else answer
        return super().answer(operation, args)


def script_of(script):
    if "as_given" in script:
        return lambda: AnswersAsGiven(**script)
    return lambda: Script(**script)


def unwalked_chips():
    """Chip values that fail if walked: a check that walks them is too late."""
    raise AssertionError("the chip values were walked before they were checked")
    yield 1


HOST_ERROR = OSError("the screen could not be read")
NOTHING = None  # no call of any kind reached the host

# name: (arguments, script, operations removed from the host, error type, words of the
# message, operations that must not have been called (NOTHING: no call at all)).
BREACHES = {
    "no chips for the amount": (
        strategy_args(), dict(combination=lambda amount: {}), (), ValueError,
        ["Tessivar.find_best_combination", "{}", "for amount 1.0", "make up 0.0, not 1.0"],
        ["click_at_base_unit"]),
    "chips short of the amount": (
        strategy_args(), dict(combination=lambda amount: {0.5: 1}), (), ValueError,
        ["Tessivar.find_best_combination", "{0.5: 1}", "make up 0.5, not 1.0"],
        ["click_at_base_unit"]),
    "chips over the amount": (
        strategy_args(), dict(combination=lambda amount: {1: 2}), (), ValueError,
        ["Tessivar.find_best_combination", "{1: 2}", "make up 2.0, not 1.0"],
        ["click_at_base_unit"]),
    "the six-line short, after the square and chevals": (
        strategy_args(), dict(combination=lambda amount: {amount: 1} if amount == 1 else {1: 1}),
        (), ValueError, ["Tessivar.find_best_combination", "for amount 2.0"], ["click_on_six"]),
    "no mapping": (
        strategy_args(), dict(combination=lambda amount: None), (), TypeError,
        ["Tessivar.find_best_combination", "None", "not a mapping"], ["click_at_base_unit"]),
    "a count that is not whole": (
        strategy_args(), dict(combination=lambda amount: {0.5: 2.0}), (), TypeError,
        ["Tessivar.find_best_combination", "count 2.0"], ["click_at_base_unit"]),
    "a chip of 0": (
        strategy_args(), dict(combination=lambda amount: {0: 3, amount: 1}), (), ValueError,
        ["Tessivar.find_best_combination", "chip value 0"], ["click_at_base_unit"]),
    "a long answer, shortened": (
        strategy_args(), dict(combination=lambda amount: {chip: 0 for chip in range(1, 60)}),
        (), ValueError, ["Tessivar.find_best_combination", "..."], ["click_at_base_unit"]),
    **{f"result_check answering {answer!r}": (
        strategy_args(), dict(results=[answer]), (), ValueError,
        ["Tessivar.result_check", repr(answer), "for position 1", "0 to 36"], ["save_data"])
       for answer in (None, "17", 99, -1, 17.5)},
    "result_check in the wait, answering '17'": (
        strategy_args(number=2), dict(results=["17"]), (), ValueError,
        ["Tessivar.result_check", "'17'", "for position 1"], ["find_best_combination"]),
    "a base unit of an eighth of a cent": (
        strategy_args(base_unit=0.125), dict(), (), ValueError,
        ["base_unit 0.125", "1.0", "0.12", "0.25", "0.97"], NOTHING),
    "click_on_cheval missing": (
        strategy_args(), dict(), ("click_on_cheval",), AttributeError,
        ["Tessivar.click_on_cheval"], NOTHING),
    "operations and the chart missing": (
        strategy_args(live_stats=True), dict(), ("send_email", "LiveGraph"), AttributeError,
        ["Tessivar.send_email", "Live_Graph.LiveGraph"], NOTHING),
}


@pytest.mark.parametrize("name", BREACHES)
def test_a_breach_of_the_contract_ends_the_session_naming_the_operation(play, name):
    args, script, removed, error_type, words, untouched = BREACHES[name]
    host, error = play(Morandel.Morandel_Strategy, *args, script_of=script_of(script),
                       removed=removed)
    assert type(error) is error_type, error
    message = str(error)
    assert all(word in message for word in words), message
    assert len(message) < 300
    if untouched is NOTHING:
        assert host.trace == []
    else:
        assert not set(untouched) & set(host.names())


# The table's answers that every callable reading them checks first:
# name: (operation, answer (a callable: made afresh), error type, words of the message).
TABLE_ANSWERS = {
    "max_bets answering None": (
        "max_bets", None, TypeError, ["Tessivar.max_bets", "None", "element 3"]),
    "max_bets answering two items": (
        "max_bets", [10, 20], TypeError, ["Tessivar.max_bets", "[10, 20]", "element 3"]),
    "max_bets answering three items": (
        "max_bets", [1, 2, 3], TypeError, ["Tessivar.max_bets", "[1, 2, 3]", "element 3"]),
    "max_bets answering a text limit": (
        "max_bets", [10, 20, 30, "100"], TypeError, ["Tessivar.max_bets", "'100'"]),
    "max_bets answering a NaN limit": (
        "max_bets", [10, 20, 30, float("nan")], TypeError,
        ["Tessivar.max_bets", "nan", "not a number"]),
    "get_base_units answering []": (
        "get_base_units", [], ValueError,
        ["Tessivar.get_base_units", "[]", "for currency 'EUR'", "no chip values"]),
    "get_base_units answering None": (
        "get_base_units", None, TypeError, ["Tessivar.get_base_units", "not a sequence"]),
    "get_base_units answering a generator": (
        "get_base_units", unwalked_chips, TypeError,
        ["Tessivar.get_base_units", "for currency 'EUR'", "not a sequence"]),
    "get_base_units answering dict_keys": (
        "get_base_units", lambda: {0.5: 1, 1: 1}.keys(), TypeError,
        ["Tessivar.get_base_units", "dict_keys", "not a sequence"]),
    "get_base_units answering a text chip": (
        "get_base_units", [0.5, "1"], TypeError, ["Tessivar.get_base_units", "chip value '1'"]),
}

# How each callable that reads the table's answers is called on the scripted host, and
# per operation, the operations that must not have been called after its answer.
TABLE_READERS = {
    "Morandel_Strategy": (strategy_args(number=1), dict(results=[8, 4]),
                          {"max_bets": ["is_light"], "get_base_units": ["click_at_base_unit"]}),
    "Morandel_Exact_Optimal_Base_Unit": ((CASINO, TABLE, CURRENCY, 100, 20, 50), {},
                                         {"max_bets": [], "get_base_units": ["max_bets"]}),
}


@pytest.mark.parametrize("reader", TABLE_READERS)
@pytest.mark.parametrize("name", TABLE_ANSWERS)
def test_a_table_answer_outside_the_contract_is_refused_at_once(play, reader, name):
    operation, answer, error_type, words = TABLE_ANSWERS[name]
    args, script, untouched = TABLE_READERS[reader]
    host, error = play(getattr(Morandel, reader), *args,
                       script_of=script_of(dict(as_given={operation: answer}, **script)))
    assert type(error) is error_type, error
    message = str(error)
    assert all(word in message for word in words), message
    assert len(message) < 300
    assert not set(untouched[operation]) & set(host.names())


# Answers inside the contract: the session ends normally with its row stored.
KEPT = {
    "an int subclass as the winning number": dict(results=[Number(8)]),
    "a float equal to a whole number": dict(results=[8.0]),
    "True, equal to 1": dict(results=[True, 8]),
    "chips that make up the amount": dict(results=[8],
                                          combination=lambda amount: {amount / 2: 2, 5: 0}),
    "a tuple of table limits": dict(results=[8],
                                    as_given={"max_bets": (10, 20, 30, Number(100))}),
}


@pytest.mark.parametrize("name", KEPT)
def test_answers_inside_the_contract_keep_working(play, name):
    host, error = play(Morandel.Morandel_Strategy, *strategy_args(goal=5),
                       script_of=script_of(KEPT[name]))
    assert error is None
    [(row,)] = host.calls("save_data")
    assert row[7] in ("Won", "Lost", "Tied")


@pytest.mark.parametrize("operation", ["max_bets", "result_check", "find_best_combination",
                                       "get_base_units"])
def test_an_error_of_the_host_itself_reaches_it_unchanged(play, operation):
    _, error = play(Morandel.Morandel_Strategy, *strategy_args(number=1),
                    script_of=lambda: Script(results=[8, 4], failing={operation: HOST_ERROR}))
    assert error is HOST_ERROR
