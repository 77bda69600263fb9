"""The host's contract as the session checks it, written plainly: the
operations looked up before the first host call, a first stake the table
can lay exactly, and the answers that decide money. The errors carry
`documented = True`: their messages are the module's own (the contract
test reads them) and the hardening oracle does not compare them."""
import math

SESSION_OPERATIONS = [
    "max_bets", "is_light", "mute", "speak_message", "can_I_bet", "bet_time_closed",
    "save_last_results", "is_there_a_difference", "result_check", "get_base_units",
    "find_best_combination", "click_at_base_unit", "click_on_square", "click_on_cheval",
    "click_on_six", "click_on_black", "click_at_undo", "click_at_repeat", "click_at_double",
    "format_time", "save_balance", "save_data", "send_email"]
LONG_MAX = 2 ** 63 - 1


def _refused(error_type, message):
    error = error_type(message)
    error.documented = True
    return error


def _is_amount(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _is_sequence(value):
    return hasattr(type(value), "__getitem__") and not isinstance(value, dict)


def require_bet_laid_exactly(base_unit):
    stake = round(8 * base_unit, 2)
    if round(round(stake / 8, 2) * 6 + round(2 * stake / 8, 2), 2) != round(stake, 2):
        raise _refused(ValueError, "the first stake cannot be laid exactly")


def require_host_operations(ns, live_stats):
    missing = [f"Tessivar.{name}" for name in SESSION_OPERATIONS
               if not callable(getattr(ns.Tessivar, name, None))]
    if live_stats and not callable(getattr(ns.Live_Graph, "LiveGraph", None)):
        missing.append("Live_Graph.LiveGraph")
    if missing:
        raise _refused(AttributeError, ", ".join(missing))


def corner_limit(host, casino, table):
    answer = host.max_bets(casino, table)
    try:
        limit = answer[3]
    except (TypeError, LookupError):
        raise _refused(TypeError, "Tessivar.max_bets") from None
    if not _is_amount(limit) or (isinstance(limit, float) and math.isnan(limit)):
        raise _refused(TypeError, "Tessivar.max_bets")
    return limit


def winning_number(host, casino, table, position):
    answer = host.result_check(casino, table, position)
    if type(answer) is int:
        known = 0 <= answer <= 36
    else:
        known = any(answer == number for number in range(37))
    if not known:
        raise _refused(ValueError, "Tessivar.result_check")
    return answer


def chip_values(host, casino, table, currency):
    answer = host.get_base_units(casino, table, currency)
    if not _is_sequence(answer):
        raise _refused(TypeError, "Tessivar.get_base_units")
    if len(answer) == 0:
        raise _refused(ValueError, "Tessivar.get_base_units")
    if not all(_is_amount(chip) for chip in answer):
        raise _refused(TypeError, "Tessivar.get_base_units")
    return answer


def chip_combination(host, casino, table, currency, amount, version):
    answer = host.find_best_combination(casino, table, currency, amount, version)
    items = getattr(answer, "items", None)
    if not callable(items):
        raise _refused(TypeError, "Tessivar.find_best_combination")
    chips, total = [], 0.0
    for entry in items():
        if not _is_sequence(entry) or len(entry) != 2:
            raise _refused(TypeError, "Tessivar.find_best_combination")
        chip, count = entry
        if not _is_amount(chip):
            raise _refused(TypeError, "Tessivar.find_best_combination")
        value = float(chip)
        if not (value > 0 and math.isfinite(value)):
            raise _refused(ValueError, "Tessivar.find_best_combination")
        if not isinstance(count, int) or isinstance(count, bool):
            raise _refused(TypeError, "Tessivar.find_best_combination")
        if not 0 <= count <= LONG_MAX:
            raise _refused(ValueError, "Tessivar.find_best_combination")
        total += value * count
        chips.append((chip, count))
    if round(total, 2) != round(amount, 2):
        raise _refused(ValueError, "Tessivar.find_best_combination")
    return chips
