"""What the player should know before a session starts: the amounts in use and how long
the wait for a run of uncovered numbers takes."""
import math

import Tessivar

# Twenty of the wheel's 37 numbers are covered by the bet, so a spin is uncovered with
# probability 17/37.
UNCOVERED, WHEEL = 17, 37
SPIN_SECONDS = 20  # the betting cycle of the real table: open for 15 s, closed for 5 s
LONG_WAIT_SECONDS = 3600


def goal_balance(balance, goal):
    """The balance at which the session is won."""
    return round(balance, 2) + round(goal, 2)


def loss_floor(balance, max_loss):
    """The balance below which a stake is not played: the session never stakes money it
    does not have."""
    return max(round(balance, 2) - round(max_loss, 2), 0)


def expected_wait_log10(run):
    """log10 of the expected number of spins until `run` uncovered numbers have come in a
    row (run >= 1): the sum of (37/17)**k for k = 1 .. run, in whole numbers so that long
    runs do not overflow."""
    numerator = WHEEL * (WHEEL ** run - UNCOVERED ** run)
    denominator = (WHEEL - UNCOVERED) * UNCOVERED ** run
    return math.log10(numerator) - math.log10(denominator)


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


def wait_lines(run, source):
    """The wait count with where it came from, and a warning when the wait is long."""
    if run <= 0:
        return [f"  wait count     {run} ({source}): no waiting"]
    spins = expected_wait_log10(run)
    seconds = spins + math.log10(SPIN_SECONDS)
    lines = [f"  wait count     {run} ({source}): a run of {run} uncovered numbers takes "
             f"{figure(spins)} spins on average ({duration(seconds)} at {SPIN_SECONDS} s a spin)"]
    if seconds > math.log10(LONG_WAIT_SECONDS):
        lines.append(f"Warning: before every fresh progression the session waits "
                     f"{duration(seconds)} on average at a real table, for a run of {run} "
                     f"uncovered numbers; the numbers are shown as they come (Ctrl+C stops)")
    return lines


def amount_lines(options, wait, wait_source):
    """The amounts in use, in the currency of the table."""
    floor = loss_floor(options.balance, options.max_loss)
    table_limit = Tessivar.tables()[options.casino][options.table]["max_bets"][3]
    return [
        f"Amounts in use ({options.currency}) at {options.casino} / {options.table}:",
        f"  balance        {round(options.balance, 2):,.2f}",
        f"  goal           {round(options.goal, 2):,.2f} of profit: the session is won at "
        f"{goal_balance(options.balance, options.goal):,.2f}",
        f"  max loss       {round(options.max_loss, 2):,.2f}: the loss floor is {floor:,.2f} "
        f"(a stake is played only while the balance less the stake stays at or above it)",
        f"  table limit    {table_limit:,.2f} (the session stops when a stake divided by 6 "
        f"exceeds it)",
        *wait_lines(wait, wait_source),
    ]
