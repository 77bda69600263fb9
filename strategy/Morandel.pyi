"""The Morandel system for the single-zero roulette wheel: live session,
table observation, saved settings and offline evaluation."""
import datetime as _datetime
import json as json
import os as os
import random as random
import time as time
from types import ModuleType
from typing import (Any, Callable, Literal, Mapping, NotRequired, Sequence, TypeAlias, TypedDict,
                    overload)

# Amounts of money as the host passes them.
_Money: TypeAlias = int | float

# The host's modules, bound at load.
Tessivar: ModuleType
Live_Graph: ModuleType
# The date-and-time type.
datetime: type[_datetime.datetime]

def read_data_from_file(file_path: str | os.PathLike[str]) -> Any | None:
    """The saved form parsed from JSON, or None when the file is empty."""

def process_data(data: Mapping[str, Any]) -> Any | None:
    """The form's "wait" value, or None when it has none."""

def scan_n_numbers(
    casino: str,
    table: str,
    currency: str,
    balance: _Money,
    initial_balance: _Money,
    version: Any,
    scan_times: int,
    just_start: int | bool,
) -> None:
    """Returns once the table has shown `scan_times` uncovered numbers in a row."""

def Morandel_Strategy(
    casino: str,
    table: str,
    currency: str,
    base_unit: _Money,
    initial_balance: _Money,
    goal: _Money,
    max_loss: _Money,
    number: int,
    to_addr: str,
    version: Any,
    liveStats: bool,
) -> None:
    """Plays one live session; returns when its records and report are handed over."""

def Morandel_Simulator(
    base_unit: _Money, initial_balance: _Money, goal: _Money, max_loss: _Money
) -> Literal["yes", "no"]:
    """One simulated session on the shared random generator."""

def Morandel_Percentage(
    base_unit: _Money,
    initial_balance: _Money,
    goal: _Money,
    max_loss: _Money,
    extra_1: object,
    extra_2: object,
) -> float:
    """Per cent of 1000 simulated sessions that reached the goal."""

def Morandel_Optimal_Base_Unit(
    casino: str,
    table: str,
    currency: str,
    initial_balance: _Money,
    goal: _Money,
    max_loss: _Money,
    extra: object,
) -> tuple[_Money, float]:
    """The table's chip value with the best estimate, and that estimate."""

class _EstimateBand(TypedDict):
    low: float
    high: float
    coverage: float

# The first stake whose chip passes the limit of its position, and the per
# cent of sessions that reach it.
class _PositionLimit(TypedDict):
    stake: _Money
    position: Literal["square", "cheval", "six-line"]
    chip: _Money
    limit: _Money
    probability: float

# "Table Limit" is not an identifier: the functional form of TypedDict.
# "method" says how the figures were found: "exact" (the chain solved) or
# "simulated" (the chain is beyond max_memory_mib: the live session with its
# table limit simulated natively, with a seed fixed by the arguments, so the
# same arguments give the same figures). A simulation tells "Won" (with its
# "standard_error", in percentage points) but not how the other sessions
# ended: then "Lost", "Table Limit" and "Tied" are None. An exact answer has
# a "standard_error" of 0.0.
_ExactOutcomes = TypedDict(
    "_ExactOutcomes",
    {
        "Won": float,
        "Lost": float | None,
        "Table Limit": float | None,
        "Tied": float | None,
        "expected_spins": float,
        "expected_final_balance": float,
        "estimate_band": _EstimateBand,
        "position_limit": NotRequired[_PositionLimit | None],  # with max_bets
        "method": Literal["exact", "simulated"],
        "standard_error": float,
    },
)

# The largest chip a table takes on a position of each kind, as a host's
# Tessivar.position_limits answers it: "split" (each cheval's chip) and
# "six_line" are read, a missing key or None is no limit, other keys are not read.
_PositionLimits: TypeAlias = Mapping[str, _Money | None]

def Morandel_Exact_Outcomes(
    base_unit: _Money,
    initial_balance: _Money,
    goal: _Money,
    max_loss: _Money,
    max_corner: _Money | None = None,
    *,
    max_memory_mib: int | None = None,
    max_bets: Sequence[_Money | None] | None = None,
    progress: Callable[[str], object] | None = None,
    position_limits: _PositionLimits | None = None,
) -> _ExactOutcomes:
    """The exact per cent of each outcome, the expected spins and final balance, and
    the band of a 1000-session estimate; simulated when the chain needs more than
    max_memory_mib MiB (None: 2048); with the table's max_bets, the first stake
    whose chip passes its position's limit; with position_limits, the session also
    stops before such a stake ("Table Limit"); progress is given the progress line
    about five times a second while the work runs."""

# One chip value of the table in a detailed answer, in the table's order:
# "Won" in per cent, "method" "exact", "simulated" or "not admissible" (above
# the goal, the balance or the max loss: 0 %), "standard_error" in percentage
# points (0.0 unless simulated), and "near_best": simulated figures within
# two standard errors of the chosen one (so not told apart from it).
_CandidateOdds = TypedDict(
    "_CandidateOdds",
    {
        "base_unit": _Money,
        "Won": float,
        "method": Literal["exact", "simulated", "not admissible"],
        "standard_error": float,
        "near_best": bool,
    },
)

# The plain pair without details; with details=True also the table's chip values.
@overload
def Morandel_Exact_Optimal_Base_Unit(
    casino: str,
    table: str,
    currency: str,
    initial_balance: _Money,
    goal: _Money,
    max_loss: _Money,
    *,
    max_memory_mib: int | None = None,
    details: Literal[False] | None = None,
    progress: Callable[[str], object] | None = None,
    position_limits: _PositionLimits | None = None,
) -> tuple[_Money, float]: ...
@overload
def Morandel_Exact_Optimal_Base_Unit(
    casino: str,
    table: str,
    currency: str,
    initial_balance: _Money,
    goal: _Money,
    max_loss: _Money,
    *,
    max_memory_mib: int | None = None,
    details: Literal[True],
    progress: Callable[[str], object] | None = None,
    position_limits: _PositionLimits | None = None,
) -> tuple[_Money, float, list[_CandidateOdds]]: ...
@overload
def Morandel_Exact_Optimal_Base_Unit(
    casino: str,
    table: str,
    currency: str,
    initial_balance: _Money,
    goal: _Money,
    max_loss: _Money,
    *,
    max_memory_mib: int | None = None,
    details: bool | None = None,
    progress: Callable[[str], object] | None = None,
    position_limits: _PositionLimits | None = None,
) -> tuple[_Money, float] | tuple[_Money, float, list[_CandidateOdds]]:
    """The table's chip value with the best chance of "Won" there (exact where its chain
    fits in max_memory_mib MiB, None: 2048; simulated where it does not), and that
    chance, the session stopping at position_limits (None: the host's own, when it
    reports them); with details=True also every chip value's figures. ValueError when no
    chip value fits the amounts."""

class _SessionRules(TypedDict):
    goal_balance: _Money
    loss_floor: _Money
    covered_numbers: list[int]
    uncovered_numbers: list[int]
    stakes: list[_Money]

def Morandel_Session_Rules(
    initial_balance: _Money,
    goal: _Money,
    max_loss: _Money,
    base_unit: _Money | None = None,
) -> _SessionRules:
    """The goal balance, the loss floor, the bet's numbers and the stake of each level."""

# The expected final balance given each end; None where that end cannot
# happen (or, simulated, is not told).
_FinalBalanceByEnd = TypedDict(
    "_FinalBalanceByEnd",
    {"Won": float | None, "Lost": float | None, "Table Limit": float | None,
     "Tied": float | None},
)

# One goal, max loss and base unit. Exact, or "simulated" (the chain beyond
# max_memory_mib): then only "Won", the expected final balance, loss, spins
# and the spread are told, the rest None. Amounts in the table's currency,
# chances in per cent, "expected_hours" every spin and wait at spin_seconds.
_DecisionCell = TypedDict(
    "_DecisionCell",
    {
        "goal": _Money,
        "max_loss": _Money,
        "base_unit": _Money,
        "Won": float,
        "Lost": float | None,
        "Table Limit": float | None,
        "Tied": float | None,
        "method": Literal["exact", "simulated"],
        "expected_final_balance": float,
        "expected_loss": float,
        "expected_wagered": float | None,
        "expected_spins": float,
        "expected_progressions": float | None,
        "expected_waiting_spins": float | None,
        "expected_hours": float | None,
        "final_balance_sd": float,
        "final_balance_by_end": _FinalBalanceByEnd,
        "best": bool,
    },
)

# wait None: 2; spin_seconds None: 20.
def Morandel_Exact_Decision(
    casino: str,
    table: str,
    currency: str,
    initial_balance: _Money,
    goals: Sequence[_Money],
    max_losses: Sequence[_Money],
    *,
    base_units: Sequence[_Money] | None = None,
    wait: int | None = None,
    spin_seconds: _Money | None = None,
    position_limits: _PositionLimits | None = None,
    max_memory_mib: int | None = None,
    progress: Callable[[str], object] | None = None,
) -> list[_DecisionCell]:
    """Every goal, max loss and base unit at the table (its chips, or base_units in
    whole cents): the four ends, the expected loss, wagered, spins, progressions, waits
    and hours, the spread and the final balance by end, and the best base unit of each
    goal and max loss by the rule of Morandel_Exact_Optimal_Base_Unit. The expected
    result of every choice is a loss."""
