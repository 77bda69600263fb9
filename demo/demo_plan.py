"""What the player should know before a session starts: the amounts in use and how long
the wait for a run of uncovered numbers takes, from the session's rules as the Morandel
module gives them (Morandel_Session_Rules)."""
import math

import Tessivar
from session_words import counted, money

SPIN_SECONDS = 20  # the betting cycle of the real table: open for 15 s, closed for 5 s
LONG_WAIT_SECONDS = 3600
# The longest expected wait the main job plays: a wait count beyond it would keep the
# screen filling with numbers for longer than a player can follow.
LONGEST_WAIT_SECONDS = 86400


def table_limit(options):
    """The corner-bet limit of the chosen table, which the session holds its stakes
    against."""
    return Tessivar.tables()[options.casino][options.table]["max_bets"][3]


def expected_wait_log10(run, rules):
    """log10 of the expected number of spins until `run` uncovered numbers have come in a
    row (run >= 1): with u of the wheel's w numbers uncovered, the sum of (w/u)**k for
    k = 1 .. run, in whole numbers so that long runs do not overflow."""
    uncovered = len(rules["uncovered_numbers"])
    wheel = uncovered + len(rules["covered_numbers"])
    numerator = wheel * (wheel ** run - uncovered ** run)
    denominator = (wheel - uncovered) * uncovered ** run
    return math.log10(numerator) - math.log10(denominator)


def wait_seconds_log10(run, rules):
    """log10 of the expected wait at a real table, in seconds."""
    return expected_wait_log10(run, rules) + math.log10(SPIN_SECONDS)


def longest_wait(rules):
    """The largest wait count whose expected wait at a real table is at most a day."""
    run = 0
    while wait_seconds_log10(run + 1, rules) <= math.log10(LONGEST_WAIT_SECONDS):
        run += 1
    return run


def figure(log10_value):
    if log10_value < 6:
        return f"{10 ** log10_value:,.1f}"
    exponent = math.floor(log10_value)
    return f"{10 ** (log10_value - exponent):.1f}e{exponent}"


def duration(log10_seconds):
    for unit, seconds in (("years", 365.25 * 86400), ("days", 86400), ("hours", 3600),
                          ("minutes", 60)):
        if log10_seconds >= math.log10(2 * seconds):
            return f"{figure(log10_seconds - math.log10(seconds))} {unit}"
    return f"{figure(log10_seconds)} seconds"


def wait_lines(run, source, rules):
    """The wait count with where it came from, and a warning when the wait is long."""
    if run <= 0:
        return [f"  wait count     {run} ({source}): no waiting"]
    spins, seconds = expected_wait_log10(run, rules), wait_seconds_log10(run, rules)
    a_run = f"a run of {counted(run, 'uncovered number')}"
    lines = [f"  wait count     {run} ({source}): {a_run} takes "
             f"{figure(spins)} spins on average ({duration(seconds)} at {SPIN_SECONDS} s a spin)"]
    if seconds > math.log10(LONG_WAIT_SECONDS):
        lines.append(f"Warning: before every fresh progression the session waits "
                     f"{duration(seconds)} on average at a real table, for {a_run}; "
                     f"the numbers are shown as they come (Ctrl+C stops)")
    return lines


def amount_lines(options, rules, wait, wait_source):
    """The amounts in use, in the currency of the table."""
    return [
        f"Amounts in use ({options.currency}) at {options.casino} / {options.table}:",
        f"  balance        {money(options.balance)}",
        f"  goal           {money(options.goal)} of profit: the session is won at "
        f"{money(rules['goal_balance'])}",
        f"  max loss       {money(options.max_loss)}: the loss floor is "
        f"{money(rules['loss_floor'])} (a stake is played only while the balance less the "
        f"stake stays at or above it)",
        f"  table limit    {money(table_limit(options))} (the session stops when a stake "
        f"divided by 6 exceeds it)",
        *wait_lines(wait, wait_source, rules),
    ]
