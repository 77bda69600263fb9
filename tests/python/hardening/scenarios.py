"""Calls of every callable over its success paths and its error paths, for
the reference-leak test and the valgrind run: bad arguments, values of the
wrong type, a host operation that raises, a random.randint that raises at
its n-th call or answers junk, a replaced simulator, a print that fails.

The argument objects are made at import time and are not immortal (no
small ints, no interned strings), so that a lost or an extra reference to
one shows in its reference count.

To cover a new callable, add its `Scenario`s to SCENARIOS: the callable's
name (an entry of surface.CALLABLES), positional and keyword arguments, the
replaced names (surface.TARGETS), what the call needs around it (a factory
of surroundings.py: a scripted host, a file in a given state) and the
exception that the call ends with, or None when it returns.
"""
import contextlib
import json
import os
from dataclasses import dataclass, field
from decimal import Decimal

import surface
from hostile import HostError, Fresh, Scripted, hostile, raises, returns
from models.scripted_host import ScriptEnd
from surroundings import file_holding, form_file, path_of, scripted_session


def amount(text):
    """A float object of its own."""
    return float(text)


@dataclass(frozen=True)
class Scenario:
    callable: str
    label: str
    args: tuple
    kwargs: dict = field(default_factory=dict)
    environment: dict = field(default_factory=dict)
    raises: type = None
    surroundings: object = None  # a factory of a context manager

    @property
    def name(self):
        return f"{self.callable}: {self.label}"

    @contextlib.contextmanager
    def around(self):
        """The replaced names and the surroundings, for one call."""
        with surface.replaced(self.environment, "module"):
            with (self.surroundings() if self.surroundings else contextlib.nullcontext()):
                yield

    def tracked(self):
        """The objects whose reference counts must not move: the arguments,
        the scripted answers, and the items of the answers that are lists."""
        objects = [*self.args, *self.kwargs.values()]
        for script in self.environment.values():
            objects.extend(script.answers)
            for answer in script.answers:
                if isinstance(answer, (list, tuple)):
                    objects.extend(answer)
        return objects


UNIT, BALANCE, GOAL, LOSS = amount("1.0"), amount("100.0"), amount("10.0"), amount("50.0")
SHORT = (UNIT, BALANCE, amount("1.0"), LOSS)  # sessions of a spin or two
CASINO, TABLE, CURRENCY = "".join(["Demo", "_Casino"]), "".join(["Demo", " Table"]), "".join("US$")
CANDIDATES = [amount("0.5"), amount("1.0"), amount("2.0")]
TABLE_CALL = (CASINO, TABLE, CURRENCY, BALANCE, amount("1.0"), LOSS, None)
BAD_TEXT = "".join(["1", "00"])
RAISING_ROUND = hostile(object, __round__=raises())
JUNK_DRAWS = Scripted(("5", None, amount("5.0"), 37, -1, 2 ** 70))


def base_units(answer):
    return {"Tessivar.get_base_units": returns(answer)}


def table_limits(answer):
    return {**base_units(CANDIDATES), "Tessivar.max_bets": returns(answer)}


EXACT_TABLE_CALL = TABLE_CALL[:-1]
LIMITS = [amount("100.0"), amount("200.0"), amount("300.0"), amount("4.0")]
# A split limit of 0.5: the first stake's cheval chip, 1.0, is above it.
POSITION_LIMITS = [LIMITS[0], amount("0.5"), LIMITS[1], LIMITS[3], LIMITS[2], LIMITS[2], LIMITS[2]]


SCENARIOS = [
    Scenario("Morandel_Simulator", "a session", (UNIT, BALANCE, GOAL, LOSS)),
    Scenario("Morandel_Simulator", "by keyword", (),
             dict(base_unit=UNIT, initial_balance=BALANCE, goal=GOAL, max_loss=LOSS)),
    Scenario("Morandel_Simulator", "goal reached at once", (UNIT, BALANCE, amount("0.0"), LOSS)),
    Scenario("Morandel_Simulator", "too few arguments", (UNIT, BALANCE), raises=TypeError),
    Scenario("Morandel_Simulator", "an unknown keyword", (UNIT, BALANCE, GOAL),
             dict(loss=LOSS), raises=TypeError),
    Scenario("Morandel_Simulator", "a string amount", (UNIT, BAD_TEXT, GOAL, LOSS),
             raises=TypeError),
    Scenario("Morandel_Simulator", "a Decimal base unit", (Decimal("1"), BALANCE, GOAL, LOSS),
             raises=TypeError),
    Scenario("Morandel_Simulator", "a zero first stake", (amount("0.0"), BALANCE, GOAL, LOSS),
             raises=ValueError),
    Scenario("Morandel_Simulator", "a whole amount beyond 64 bits",
             (UNIT, 2 ** 70, GOAL, LOSS), raises=OverflowError),
    Scenario("Morandel_Simulator", "round() raises", (UNIT, RAISING_ROUND, GOAL, LOSS),
             raises=HostError),
    Scenario("Morandel_Simulator", "randint raises at its second call", (UNIT, BALANCE, GOAL, LOSS),
             environment={"random.randint": Scripted((5,), fail_at=2)}, raises=HostError),
    Scenario("Morandel_Simulator", "randint answers junk", (UNIT, BALANCE, GOAL, LOSS),
             environment={"random.randint": JUNK_DRAWS}),

    Scenario("Morandel_Percentage", "an estimate", (*SHORT, None, None)),
    Scenario("Morandel_Percentage", "a string amount", (UNIT, BALANCE, BAD_TEXT, LOSS, None, None),
             raises=TypeError),
    Scenario("Morandel_Percentage", "round() raises",
             (UNIT, BALANCE, GOAL, RAISING_ROUND, None, None), raises=HostError),
    Scenario("Morandel_Percentage", "too many arguments", (*SHORT, None, None, None),
             raises=TypeError),
    Scenario("Morandel_Percentage", "randint raises at its 50th call", (*SHORT, None, None),
             environment={"random.randint": raises(at=50)}, raises=HostError),
    Scenario("Morandel_Percentage", "a replaced simulator raises at its 4th call",
             (*SHORT, None, None),
             environment={"Morandel.Morandel_Simulator": Scripted(("yes", "no"), fail_at=4)},
             raises=HostError),
    Scenario("Morandel_Percentage", "print raises", (*SHORT, None, None),
             environment={"Morandel.print": raises()}, raises=HostError),

    Scenario("Morandel_Optimal_Base_Unit", "a table", TABLE_CALL,
             environment=base_units(CANDIDATES)),
    Scenario("Morandel_Optimal_Base_Unit", "the host raises", TABLE_CALL,
             environment={"Tessivar.get_base_units": raises()}, raises=HostError),
    Scenario("Morandel_Optimal_Base_Unit", "no candidates", TABLE_CALL,
             environment=base_units([]), raises=ValueError),
    Scenario("Morandel_Optimal_Base_Unit", "None for candidates", TABLE_CALL,
             environment=base_units(None), raises=TypeError),
    Scenario("Morandel_Optimal_Base_Unit", "a generator of candidates", TABLE_CALL,
             environment=base_units(Fresh("generator", (amount("0.5"), amount("1.0")))),
             raises=TypeError),
    Scenario("Morandel_Optimal_Base_Unit", "a candidate that cannot be compared", TABLE_CALL,
             environment=base_units([amount("0.5"), BAD_TEXT]), raises=TypeError),
    Scenario("Morandel_Optimal_Base_Unit", "randint raises at its 200th call", TABLE_CALL,
             environment={**base_units(CANDIDATES), "random.randint": raises(at=200)},
             raises=HostError),

    Scenario("Morandel_Exact_Outcomes", "the odds", (UNIT, BALANCE, GOAL, LOSS)),
    Scenario("Morandel_Exact_Outcomes", "at a table limit", (UNIT, BALANCE, GOAL, LOSS,
                                                             amount("2.0"))),
    Scenario("Morandel_Exact_Outcomes", "by keyword", (),
             dict(base_unit=UNIT, initial_balance=BALANCE, goal=GOAL, max_loss=LOSS,
                  max_corner=amount("3.0"))),
    Scenario("Morandel_Exact_Outcomes", "too many arguments", (*SHORT, None, None),
             raises=TypeError),
    Scenario("Morandel_Exact_Outcomes", "a string amount", (UNIT, BAD_TEXT, GOAL, LOSS),
             raises=TypeError),
    Scenario("Morandel_Exact_Outcomes", "a string table limit", (*SHORT, BAD_TEXT),
             raises=TypeError),
    Scenario("Morandel_Exact_Outcomes", "round() raises", (UNIT, RAISING_ROUND, GOAL, LOSS),
             raises=HostError),
    Scenario("Morandel_Exact_Outcomes", "a zero first stake", (amount("0.0"), BALANCE, GOAL, LOSS),
             raises=ValueError),
    Scenario("Morandel_Exact_Outcomes", "beyond the cents", (UNIT, amount("inf"), GOAL, LOSS),
             raises=ValueError),
    Scenario("Morandel_Exact_Outcomes", "a cheval's chip above its limit", (*SHORT, LIMITS[3]),
             dict(max_bets=POSITION_LIMITS)),
    Scenario("Morandel_Exact_Outcomes", "every chip within its limit", (UNIT, BALANCE, GOAL, LOSS),
             dict(max_bets=[LIMITS[2]] * 7)),
    Scenario("Morandel_Exact_Outcomes", "a string position limit", SHORT,
             dict(max_bets=[*POSITION_LIMITS[:4], BAD_TEXT]), raises=TypeError),
    Scenario("Morandel_Exact_Outcomes", "position limits too short", SHORT,
             dict(max_bets=LIMITS[:2]), raises=TypeError),
    Scenario("Morandel_Exact_Outcomes", "a chain beyond the memory bound, simulated",
             (amount("0.1"), amount("1000"), amount("200"), amount("500")),
             kwargs={"max_memory_mib": 1}),

    Scenario("Morandel_Session_Rules", "without a base unit", (BALANCE, GOAL, LOSS)),
    Scenario("Morandel_Session_Rules", "with a base unit", (BALANCE, GOAL, LOSS, UNIT)),
    Scenario("Morandel_Session_Rules", "a string amount", (BAD_TEXT, GOAL, LOSS, UNIT),
             raises=TypeError),
    Scenario("Morandel_Session_Rules", "a zero first stake", (BALANCE, GOAL, LOSS, amount("0.0")),
             raises=ValueError),

    Scenario("Morandel_Exact_Optimal_Base_Unit", "a table", EXACT_TABLE_CALL,
             environment=table_limits(LIMITS)),
    Scenario("Morandel_Exact_Optimal_Base_Unit", "the host raises", EXACT_TABLE_CALL,
             environment={"Tessivar.get_base_units": raises()}, raises=HostError),
    Scenario("Morandel_Exact_Optimal_Base_Unit", "the table limits raise", EXACT_TABLE_CALL,
             environment={**base_units(CANDIDATES), "Tessivar.max_bets": raises()},
             raises=HostError),
    Scenario("Morandel_Exact_Optimal_Base_Unit", "too few table limits", EXACT_TABLE_CALL,
             environment=table_limits(LIMITS[:3]), raises=TypeError),
    Scenario("Morandel_Exact_Optimal_Base_Unit", "a table limit that is no amount",
             EXACT_TABLE_CALL, environment=table_limits([*LIMITS[:3], BAD_TEXT]),
             raises=TypeError),
    Scenario("Morandel_Exact_Optimal_Base_Unit", "no candidates", EXACT_TABLE_CALL,
             environment={**table_limits(LIMITS), **base_units([])}, raises=ValueError),
    Scenario("Morandel_Exact_Optimal_Base_Unit", "a candidate that cannot be compared",
             EXACT_TABLE_CALL, environment={**table_limits(LIMITS),
                                            **base_units([amount("0.5"), BAD_TEXT])},
             raises=TypeError),
]

# The live session and its helpers, on a scripted host whose pauses cost nothing.
C, T, CUR, V, TO = "".join("c1"), "".join("t1"), "".join("USD"), "".join("v1"), "".join("p@x")
WON_AT_ONCE = scripted_session(results=[4, 8])


def session(goal="1.0", number=1, live_stats=False):
    return (C, T, CUR, UNIT, BALANCE, amount(goal), LOSS, number, TO, V, live_stats)


def scan(scan_times, just_start):
    return (C, T, CUR, amount("92.0"), BALANCE, V, scan_times, just_start)


FORM = path_of("form.json")
EMPTY_FORM = path_of("empty.json")
BAD_FORM = path_of("bad.json")
MISSING = path_of("missing.json")
for path, content in [(FORM, b'{"wait": "2"}'), (EMPTY_FORM, b""), (BAD_FORM, b"{wait")]:
    with open(path, "wb") as file:
        file.write(content)
WAIT_DATA = json.loads('{"wait": "2", "other": [1, 2]}')

SCENARIOS += [
    Scenario("read_data_from_file", "a form", (FORM,)),
    Scenario("read_data_from_file", "an empty form", (EMPTY_FORM,)),
    Scenario("read_data_from_file", "invalid JSON", (BAD_FORM,), raises=json.JSONDecodeError),
    Scenario("read_data_from_file", "a missing file", (MISSING,), raises=FileNotFoundError),
    Scenario("read_data_from_file", "not a path", (amount("1.5"),), raises=TypeError),

    Scenario("process_data", "a dict", (WAIT_DATA,)),
    Scenario("process_data", "a dict without the wait", ({},)),
    Scenario("process_data", "a list", ([amount("1.0")],), raises=AttributeError),
    Scenario("process_data", "no argument", (), raises=TypeError),

    Scenario("scan_n_numbers", "done at once", scan(1, 1), surroundings=WON_AT_ONCE),
    Scenario("scan_n_numbers", "a covered number first", scan(1, 0),
             surroundings=scripted_session(results=[8, 4])),
    Scenario("scan_n_numbers", "the host raises", scan(2, 1),
             surroundings=scripted_session(failing={"is_there_a_difference": HostError}),
             raises=HostError),
    Scenario("scan_n_numbers", "no chip values", scan(1, 0),
             surroundings=scripted_session(results=[0], base_units=[]), raises=ValueError),
    Scenario("scan_n_numbers", "a string count", (*scan(1, 0)[:6], BAD_TEXT, 1),
             surroundings=WON_AT_ONCE, raises=TypeError),

    Scenario("Morandel_Strategy", "won at once", session(), surroundings=WON_AT_ONCE),
    Scenario("Morandel_Strategy", "with the chart", session(live_stats=True),
             surroundings=WON_AT_ONCE),
    Scenario("Morandel_Strategy", "lost", session(goal="20.0"),
             surroundings=scripted_session(results=[4, 5, 6, 5, 6, 5])),
    Scenario("Morandel_Strategy", "the wait from the form", session(number=0),
             surroundings=form_file(b'{"wait": "1"}', WON_AT_ONCE)),
    Scenario("Morandel_Strategy", "a host operation raises", session(),
             surroundings=scripted_session(results=[4, 8], failing={"save_data": HostError}),
             raises=HostError),
    Scenario("Morandel_Strategy", "the host runs out of numbers", session(goal="20.0"),
             surroundings=scripted_session(results=[4, 13]), raises=ScriptEnd),
    Scenario("Morandel_Strategy", "no combination", session(),
             surroundings=scripted_session(results=[4], combination=lambda amount: None),
             raises=TypeError),
    Scenario("Morandel_Strategy", "a string amount", (*session()[:4], BAD_TEXT, *session()[5:]),
             surroundings=WON_AT_ONCE, raises=TypeError),
    Scenario("Morandel_Strategy", "chips short of the amount", session(),
             surroundings=scripted_session(results=[4], combination=lambda amount: {0.5: 1}),
             raises=ValueError),
    Scenario("Morandel_Strategy", "a winning number that is text", session(),
             surroundings=scripted_session(results=["8"]), raises=ValueError),
    Scenario("Morandel_Strategy", "too few table limits", session(),
             surroundings=scripted_session(max_bets=[1, 2]), raises=TypeError),
    Scenario("Morandel_Strategy", "a first stake the chips cannot make up",
             (*session()[:3], amount("0.125"), *session()[4:]), surroundings=WON_AT_ONCE,
             raises=ValueError),
]

# The installer's operations on a small file, put back before every call.
PAGE = path_of("page.html")
PAGE_TEXT = b"alpha\n<div id=x>\nMARK <div>\n</div>\n</div>\nbeta\ngamma\ndelta\n{\n}\n"
ANCHOR, ABSENT, CODE = "".join("beta"), "".join("absent"), "".join(["X", "\n"])
MARKERS = ["".join("MARK")]


def page(content=PAGE_TEXT):
    return file_holding(PAGE, content)


# A FIFO, which the operations refuse before they open it.
FIFO_PAGE = path_of("page.fifo")
if not os.path.exists(FIFO_PAGE):
    os.mkfifo(FIFO_PAGE)


for operation in ("add_code_after_line", "add_code_after_two_lines",
                  "add_code_after_three_lines"):
    SCENARIOS += [
        Scenario(operation, "found", (PAGE, CODE, ANCHOR), surroundings=page()),
        Scenario(operation, "not found", (PAGE, CODE, ABSENT), surroundings=page()),
        Scenario(operation, "a missing file", (PAGE, CODE, ANCHOR), surroundings=page(None)),
        Scenario(operation, "a FIFO", (FIFO_PAGE, CODE, ANCHOR)),
        Scenario(operation, "a number for the code", (PAGE, amount("1.0"), ANCHOR),
                 surroundings=page()),
        Scenario(operation, "too few arguments", (PAGE, CODE), raises=TypeError),
    ]
for operation in ("delete_blocks_from_html_file", "delete_blocks_from_js_file"):
    SCENARIOS += [
        Scenario(operation, "found", (PAGE, MARKERS), surroundings=page()),
        Scenario(operation, "not found", (PAGE, [ABSENT]), surroundings=page()),
        Scenario(operation, "a missing file", (PAGE, MARKERS), surroundings=page(None),
                 raises=FileNotFoundError),
        Scenario(operation, "a FIFO", (FIFO_PAGE, MARKERS), raises=OSError),
        Scenario(operation, "a number among the markers", (PAGE, [amount("1.0")]),
                 surroundings=page(), raises=TypeError),
        Scenario(operation, "markers not iterable", (PAGE, amount("1.0")),
                 surroundings=page(), raises=TypeError),
    ]
