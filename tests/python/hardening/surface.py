"""Every callable of the modules as the hardening tests drive it: where it
lives, its plain-Python reading, and the names it reaches that a host or a
test may replace.

To cover a new callable: add a `Callable` to CALLABLES (its reference
reading takes the same parameters, under the same names, and does what the
system's description says, printing included), and a `Target` to TARGETS
for each host operation or module name that it calls. The leak scenarios
(scenarios.py) and the hostile strategies (strategies.py) are keyed by the
callable's name.
"""
import contextlib
import importlib
from dataclasses import dataclass, field

import Morandel
import Tessivar
from models import evaluation as model
from models import host_contract
from models import installer as installer_model
from models import live_outcomes
from models import live_session
from models import session_rules


@dataclass(frozen=True)
class Target:
    """A name that can be replaced, as (module, attribute): where the module
    under test finds it, and where the reference reading finds it."""
    module_side: tuple
    reference_side: tuple


TARGETS = {
    "random.randint": Target(("random", "randint"), ("random", "randint")),
    "Tessivar.get_base_units": Target(("Tessivar", "get_base_units"),
                                      ("Tessivar", "get_base_units")),
    "Tessivar.max_bets": Target(("Tessivar", "max_bets"), ("Tessivar", "max_bets")),
    "Morandel.Morandel_Simulator": Target(("Morandel", "Morandel_Simulator"),
                                          ("models.evaluation", "simulator")),
    # A module global `print` shadows the built-in for the module's lines.
    "Morandel.print": Target(("Morandel", "print"), ("builtins", "print")),
    "Add_strategy_Morandel.print": Target(("Add_strategy_Morandel", "print"),
                                          ("builtins", "print")),
    "builtins.open": Target(("builtins", "open"), ("builtins", "open")),
}

_ABSENT = object()


@contextlib.contextmanager
def replaced(environment, side):
    """Replaces, while the block runs, each target named in `environment`
    (name -> hostile.Scripted) on one side: "module" or "reference"."""
    undo = []
    try:
        for name, script in environment.items():
            module_name, attribute = getattr(TARGETS[name], f"{side}_side")
            owner = importlib.import_module(module_name)
            original = vars(owner).get(attribute, _ABSENT)
            fallback = getattr(importlib.import_module("builtins"), attribute, None) \
                if original is _ABSENT else original
            setattr(owner, attribute, script.bind(fallback))
            undo.append((owner, attribute, original))
        yield
    finally:
        for owner, attribute, original in reversed(undo):
            if original is _ABSENT:
                delattr(owner, attribute)
            else:
                setattr(owner, attribute, original)


@dataclass(frozen=True)
class Callable:
    module: str
    name: str
    reference: object  # the plain reading, with the same parameters

    def function(self):
        return getattr(importlib.import_module(self.module), self.name)


@dataclass(frozen=True)
class Case:
    """One call: positional and keyword arguments, the replaced names, and
    the seed of the shared generator before the call."""
    callable: str
    args: tuple
    kwargs: dict = field(default_factory=dict)
    environment: dict = field(default_factory=dict)
    seed: int = 0
    host: object = None  # a surroundings.HostAnswers for the live session


# The readings bear the callables' names, as the interpreter's argument
# errors quote them, and look the model's simulator up at each call, so
# that a replaced simulator is the one they run.
def Morandel_Simulator(base_unit, initial_balance, goal, max_loss):
    return model.simulator(base_unit, initial_balance, goal, max_loss)


def Morandel_Percentage(base_unit, initial_balance, goal, max_loss, extra_1, extra_2):
    print("Please wait while calculating the probability ...")
    return model.goal_probability(base_unit, initial_balance, goal, max_loss)


def Morandel_Optimal_Base_Unit(casino, table, currency, initial_balance, goal, max_loss, extra):
    print("Please wait while calculating the optimal base unit ...")
    base_units = Tessivar.get_base_units(casino, table, currency)
    return model.optimal_base_unit(base_units, initial_balance, goal, max_loss)


def Morandel_Exact_Outcomes(base_unit, initial_balance, goal, max_loss, max_corner=None):
    odds = live_outcomes.outcome_odds(base_unit, initial_balance, goal, max_loss, max_corner)
    return {name: 100 * odds[name] if name[0].isupper() else odds[name] for name in odds}


def Morandel_Exact_Optimal_Base_Unit(casino, table, currency, initial_balance, goal, max_loss):
    base_units = host_contract.chip_values(Tessivar, casino, table, currency)
    max_corner = host_contract.corner_limit(Tessivar, casino, table)
    percentages = [
        Morandel_Exact_Outcomes(base_unit, initial_balance, goal, max_loss, max_corner)["Won"]
        if base_unit <= goal and base_unit <= initial_balance and base_unit <= max_loss
        else 0.0
        for base_unit in base_units]
    best = max(percentages)
    return base_units[percentages.index(best)], best


def Morandel_Session_Rules(initial_balance, goal, max_loss, base_unit=None):
    return session_rules.session_rules(initial_balance, goal, max_loss, base_unit)


# The live session's readings reach the host, the clock and the form file
# through the module's own bindings, as the module does.
def read_data_from_file(file_path):
    return live_session.read_data_from_file(Morandel, file_path)


def scan_n_numbers(casino, table, currency, balance, initial_balance, version, scan_times,
                   just_start):
    return live_session.scan_n_numbers(Morandel, casino, table, currency, balance,
                                       initial_balance, version, scan_times, just_start)


def Morandel_Strategy(casino, table, currency, base_unit, initial_balance, goal, max_loss,
                      number, to_addr, version, liveStats):
    return live_session.morandel_strategy(Morandel, casino, table, currency, base_unit,
                                          initial_balance, goal, max_loss, number, to_addr,
                                          version, liveStats)


CALLABLES = {entry.name: entry for entry in [
    Callable("Morandel", "Morandel_Simulator", Morandel_Simulator),
    Callable("Morandel", "Morandel_Percentage", Morandel_Percentage),
    Callable("Morandel", "Morandel_Optimal_Base_Unit", Morandel_Optimal_Base_Unit),
    Callable("Morandel", "Morandel_Exact_Outcomes", Morandel_Exact_Outcomes),
    Callable("Morandel", "Morandel_Exact_Optimal_Base_Unit", Morandel_Exact_Optimal_Base_Unit),
    Callable("Morandel", "Morandel_Session_Rules", Morandel_Session_Rules),
    Callable("Morandel", "read_data_from_file", read_data_from_file),
    Callable("Morandel", "process_data", live_session.process_data),
    Callable("Morandel", "scan_n_numbers", scan_n_numbers),
    Callable("Morandel", "Morandel_Strategy", Morandel_Strategy),
    *(Callable("Add_strategy_Morandel", name, getattr(installer_model, name))
      for name in ("add_code_after_line", "add_code_after_two_lines",
                   "add_code_after_three_lines", "delete_blocks_from_html_file",
                   "delete_blocks_from_js_file")),
]}
