"""The module's deliberate changes from the plain reading (docs/changes.md),
put in front of the reading's simulator, so that the hostile-input oracle
expects exactly what the module documents:

- the three amounts are rounded with round(x, 2); a result that is not an
  int or a float raises TypeError; a whole result beyond 64 bits raises
  OverflowError;
- a base unit that is not exactly an int, a float or a bool is first put
  through round(8 * base_unit, 2), as the system's first stake does, and
  then raises TypeError unless it is an int or a float; an int or a float
  subclass counts by its value from there on;
- a first stake round(8 * base_unit, 2) that is not greater than 0 raises
  ValueError (such a session would never end);
- whole-number arithmetic beyond 64 bits raises OverflowError: where the
  amounts allow it, the call is marked so that the comparison accepts it.

The loss floor that never lies below 0 is the models' own rule
(models.settlement.loss_floor), in the reading itself; so is the host's
contract of the live session (models.host_contract): the operations looked
up first, a first stake the chips make up to the cent, and the answers of
find_best_combination, result_check, max_bets and get_base_units checked
before use, each breach a documented error.

Errors raised here carry `documented = True`: their messages are the
module's own and are not compared.
"""
import math

WHOLE_LIMIT = 2 ** 63
# Whole amounts below this keep every stake and sum of a session in 64 bits.
SAFE_WHOLE = 2 ** 50


class Notes:
    """What a reference run learnt about the call: whether the module may
    meet a whole-number overflow in it."""

    def __init__(self):
        self.may_overflow = False


def _documented(error_type, message):
    error = error_type(message)
    error.documented = True
    return error


def _plain(value):
    """The value of an int or a float, without calling any of its methods."""
    if not isinstance(value, (int, float)):
        raise _documented(TypeError, "amounts must be int or float")
    plain = int.__int__(value) if isinstance(value, int) else float.__float__(value)
    if isinstance(plain, int) and not -WHOLE_LIMIT <= plain < WHOLE_LIMIT:
        raise _documented(OverflowError, "whole-number amount does not fit in 64 bits")
    return plain


def rounded_amount(value):
    return _plain(round(value, 2))


def base_unit_value(value):
    if type(value) not in (int, float, bool):
        round(8 * value, 2)
    plain = _plain(value)
    _plain(8 * plain)
    return plain


def documented(simulator, notes):
    """The reading's simulator behind the module's documented changes."""
    def documented_simulator(base_unit, initial_balance, goal, max_loss):
        initial_balance = rounded_amount(initial_balance)
        max_loss = rounded_amount(max_loss)
        goal = rounded_amount(goal)
        base_unit = base_unit_value(base_unit)
        if not round(8 * base_unit, 2) > 0:
            raise _documented(ValueError, "the first stake must be greater than 0")
        amounts = (initial_balance, max_loss, goal)
        if any(isinstance(x, int) and abs(x) >= SAFE_WHOLE for x in (base_unit, *amounts)) or (
                isinstance(base_unit, int)
                and any(isinstance(x, float) and not math.isfinite(x) for x in amounts)):
            notes.may_overflow = True
        return simulator(base_unit, initial_balance, goal, max_loss)

    return documented_simulator
