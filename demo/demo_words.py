"""The main job's words for counts and amounts, as a player reads them."""


def counted(count, noun, plural=None):
    """'1 spin', '2 spins': the count with its noun in the number it takes."""
    return f"{count:,} {noun if count == 1 else plural or noun + 's'}"


def money(amount):
    """An amount to the cent with thousands separators; never '-0.00'."""
    return f"{round(amount, 2) + 0.0:,.2f}"
