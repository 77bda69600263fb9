import itertools

import pytest

# With these the largest chip that fits is not always best, and some amounts cannot be made.
ODD_CHIPS = [0.25, 0.1, 0.04, 0.03]


def brute_force(chip_cents, amount):
    """(largest total not above amount that the chips make, fewest chips for it)."""
    best = (0, 0)
    for counts in itertools.product(*(range(amount // chip + 1) for chip in chip_cents)):
        total = sum(count * chip for count, chip in zip(counts, chip_cents))
        if total <= amount and (total, -sum(counts)) > (best[0], -best[1]):
            best = (total, sum(counts))
    return best


def made_up(combination):
    return round(sum(chip * 100 * count for chip, count in combination.items()))


@pytest.mark.parametrize("chips, amounts", [
    (ODD_CHIPS, range(0, 61)),
    ([0.1, 0.2, 0.5, 1, 2, 5], range(0, 251, 9)),
])
def test_fewest_chips_match_a_brute_force(host, chips, amounts):
    host.configure(tables={"Test": {"Table": {"chips": {"X": chips}, "max_bets": [1, 1, 1, 1]}}})
    chip_cents = [round(chip * 100) for chip in chips]
    for amount in amounts:
        combination = host.find_best_combination("Test", "Table", "X", amount / 100, "v")
        assert all(chip in chips and type(count) is int and count > 0
                   for chip, count in combination.items())
        assert (made_up(combination), sum(combination.values())) == brute_force(chip_cents, amount)


def test_every_cent_amount_is_made_exactly_at_a_table_with_cent_chips(host):
    for cents in [*range(1, 301), 12345]:
        combination = host.find_best_combination(
            "Varnholt_Casino", "Penny Roulette", "EUR", cents / 100, "v")
        assert made_up(combination) == cents
