"""The decision that --decide shows before the session plays: for goals and for max losses of
a half, one and two times the player's, to the cent, the best base unit of each pair at the
table's chips with its chance of Won, its expected loss and its expected hours at the table,
waits included, all from one Morandel_Exact_Decision call at the session's waits and
position limits (decision_lines); then its picture beside the balance chart
(decision_picture). A multiple that comes to the same cent as another (every multiple of a
goal of 0 is 0) is one row: the table says so."""
import sys

import decision_lines
import decision_picture
import demo_plan
from progress_line import progress_line
from session_words import EACH_BET_LOSES, EVERY_CHOICE_LOSES, counted, money, per_cent

MULTIPLES = (0.5, 1, 2)
SCALED = "a half, one and two times"
COLUMNS = (("goal", 13), ("max loss", 13), ("base unit", 10), ("Won", 12),
           ("expected loss", 14), ("expected hours", 15))


def scaled(amount):
    """A half, one and two times the amount, to the cent."""
    return [round(amount * multiple, 2) + 0.0 for multiple in MULTIPLES]


def once_each(amount):
    """The multiples of the amount, each once, in rising order."""
    return sorted(set(scaled(amount)))


def merged_note(option, noun, plural, amount):
    """The line that says which multiples came to the same cent, or None."""
    amounts = scaled(amount)
    kept = len(set(amounts))
    if kept == len(amounts):
        return None
    *others, last = (money(value) for value in amounts)
    return (f"  {option} {money(amount)}: {SCALED} it come to "
            f"{', '.join(others)} and {last} to the cent, so the table has "
            f"{counted(kept, noun, plural)}")


def row_line(row, own):
    hours = row["expected_hours"]
    notes = ([] if row["method"] == "exact" else ["simulated"]) + (
        ["yours"] if (row["goal"], row["max_loss"]) == own else [])
    figures = (money(row["goal"]), money(row["max_loss"]), f"{row['base_unit']:g}",
               per_cent(row["Won"]), money(row["expected_loss"]),
               "not simulated" if hours is None else f"{hours:,.2f}")
    return ("  " + " ".join(f"{figure:>{width}}" for figure, (_, width) in zip(figures, COLUMNS))
            + (f"  {', '.join(notes)}" if notes else ""))


def hours_words(wait):
    return (f"the hours at {demo_plan.SPIN_SECONDS} s a spin, waits for "
            f"{counted(wait, 'uncovered number')} in a row before each fresh progression "
            f"included")


def heading(options, wait):
    return (f"Decision at {options.casino} / {options.table} ({options.currency}), balance "
            f"{money(options.balance)} (--decide): the best base unit for goals and max losses "
            f"of {SCALED} yours, {hours_words(wait)}")


def table_lines(rows, own):
    """The header, a row per goal and max loss with its best base unit, and the loss line."""
    return (["  " + " ".join(f"{name:>{width}}" for name, width in COLUMNS)]
            + [row_line(row, own) for row in rows if row["best"]]
            + [f"  {EVERY_CHOICE_LOSES} ({EACH_BET_LOSES})"])


def show(options, wait, folder):
    """Print the decision and draw its picture in the folder; the picture's path, or None
    when the amounts cannot be followed to the cent."""
    print(heading(options, wait))
    for note in (merged_note("--goal", "goal", None, options.goal),
                 merged_note("--max-loss", "max loss", "max losses", options.max_loss)):
        if note:
            print(note)
    sys.stdout.flush()  # the player reads what is solved while it is
    try:
        with progress_line() as progress:
            rows = decision_lines.decision_rows(options, once_each(options.goal),
                                                once_each(options.max_loss), wait,
                                                progress=progress)
    except ValueError as refused:
        print(f"  (no decision: {refused})")
        return None
    own = (round(options.goal, 2) + 0.0, round(options.max_loss, 2) + 0.0)
    for line in table_lines(rows, own):
        print(line)
    return decision_picture.write(
        folder, rows, casino=options.casino, table=options.table, currency=options.currency,
        balance=options.balance, own=own,
        described=[f"Goals and max losses of {SCALED} the player's",
                   hours_words(wait).capitalize()])
