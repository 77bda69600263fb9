"""What the session of the chosen base unit costs on average, shown before it plays: the
expected loss, the amount wagered and the time at the table, waits included, from
Morandel_Exact_Decision for the one goal, max loss and base unit, at the table's position
limits as the recommendation solves them."""
import Morandel

import demo_plan
from session_words import EACH_BET_LOSES, EVERY_CHOICE_LOSES, money


def decision_rows(options, goals, max_losses, wait, **more):
    """Morandel_Exact_Decision's rows at the chosen table for these goals and max losses, the
    waits and the position limits those of the session; `more`, its other keywords."""
    return Morandel.Morandel_Exact_Decision(
        options.casino, options.table, options.currency, options.balance, goals, max_losses,
        wait=wait, spin_seconds=demo_plan.SPIN_SECONDS,
        position_limits=demo_plan.position_limits(options), **more)


def decision_row(options, base_unit, wait):
    """Morandel_Exact_Decision's row for the session about to be played."""
    [row] = decision_rows(options, [options.goal], [options.max_loss], wait,
                          base_units=[base_unit])
    return row


def cost_lines(row, currency):
    """The expected loss and wagered, then the expected time; a simulated row tells only
    the loss."""
    loss = (f"  expected result with base unit {row['base_unit']:g}: a loss of "
            f"{money(row['expected_loss'], currency)}")
    if row["method"] != "exact":
        return [f"{loss} (simulated); {EVERY_CHOICE_LOSES}"]
    return [f"{loss} on {money(row['expected_wagered'])} wagered; {EVERY_CHOICE_LOSES} "
            f"({EACH_BET_LOSES})",
            f"  expected time at the table: {row['expected_hours']:,.2f} hours at "
            f"{demo_plan.SPIN_SECONDS} s a spin, waits included ({row['expected_spins']:,.1f} "
            f"spins played and {row['expected_waiting_spins']:,.1f} waited)"]


def show(options, base_unit, wait):
    try:
        lines = cost_lines(decision_row(options, base_unit, wait), options.currency)
    except ValueError as refused:  # amounts that cannot be followed to the cent
        lines = [f"  (no expected loss or time for base unit {base_unit:g}: {refused})"]
    for line in lines:
        print(line)
