"""Calls of every callable over its success paths and its error paths, for
the reference-leak test and the valgrind run: bad arguments, values of the
wrong type, a host operation that raises, a random.randint that raises at
its n-th call or answers junk, a replaced simulator, a print that fails.

The argument objects are made at import time and are not immortal (no
small ints, no interned strings), so that a lost or an extra reference to
one shows in its reference count.

To cover a new callable, add its `Scenario`s to SCENARIOS: the callable's
name (an entry of surface.CALLABLES), positional and keyword arguments, the
replaced names (surface.TARGETS) and the exception that the call ends with,
or None when it returns.
"""
from dataclasses import dataclass, field
from decimal import Decimal

from hostile import HostError, Fresh, Scripted, hostile, raises, returns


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

    @property
    def name(self):
        return f"{self.callable}: {self.label}"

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
]
