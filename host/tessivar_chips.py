"""Money in whole cents, and the fewest chips that make up an amount."""
from decimal import ROUND_HALF_EVEN, Decimal
from math import gcd


def to_cents(amount):
    """The amount (int, float, Decimal or text) as a whole number of cents.

    A float goes through its shortest decimal form, so 0.12 is 12 cents and not 11.
    """
    return int((Decimal(str(amount)) * 100).to_integral_value(ROUND_HALF_EVEN))


def from_cents(cents):
    return cents / 100


def fewest_chips(chip_cents, amount_cents):
    """Chip counts, in the order of `chip_cents`, for the largest total not above
    `amount_cents` that the chips can make, using as few chips as possible."""
    counts = [0] * len(chip_cents)
    if amount_cents <= 0 or not chip_cents:
        return counts
    # Every reachable total is a multiple of the chips' common divisor: work in those steps.
    step = gcd(*chip_cents)
    units = [cents // step for cents in chip_cents]
    target = amount_cents // step
    unreachable = target + 1
    fewest = [0] + [unreachable] * target
    last_chip = [0] * (target + 1)
    for total in range(1, target + 1):
        for index, unit in enumerate(units):
            if unit <= total and fewest[total - unit] + 1 < fewest[total]:
                fewest[total] = fewest[total - unit] + 1
                last_chip[total] = index
    total = next(t for t in range(target, -1, -1) if fewest[t] < unreachable)
    while total:
        index = last_chip[total]
        counts[index] += 1
        total -= units[index]
    return counts
