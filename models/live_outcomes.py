"""The live session's odds by brute force, written plainly in Python: every
sequence of hits is played with the session's stakes, rounding, stop tests
and outcome rules, the sequences that reach the same betting state after the
same number of spins merged, until the mass still playing is negligible."""
from models.settlement import loss_floor, paid_balance

# A number of each kind of hit, and how many of the 37 numbers give it.
HITS = [(0, 4), (8, 10), (31, 6), (4, 17)]


def outcome_odds(base_unit, initial_balance, goal, max_loss, max_corner=None,
                 watched_level=None):
    """Probabilities of "Won", "Lost", "Table Limit" and "Tied", the expected
    spins and the expected final balance. With `watched_level`, also
    "Stakes watched level": the chance that the session plays the stake of
    that level, each session that does ended there (and counted nowhere else)."""
    initial_balance = round(initial_balance, 2)
    max_loss = round(max_loss, 2)
    goal = round(goal, 2)
    limit = float("inf") if max_corner is None else max_corner
    floor = loss_floor(initial_balance, max_loss)
    sums = {"Won": 0.0, "Lost": 0.0, "Table Limit": 0.0, "Tied": 0.0,
            "expected_spins": 0.0, "expected_final_balance": 0.0}
    if watched_level is not None:
        sums["Stakes watched level"] = 0.0
    playing = {(initial_balance, initial_balance, 1): 1.0}
    spins = 0
    while playing:
        following = {}
        for (balance, last_balance, level), probability in playing.items():
            bet_amount = round(2 ** (level - 1) * 8 * base_unit, 2)
            if not (balance >= floor + round(bet_amount, 2)
                    and balance < initial_balance + goal
                    and round(bet_amount / 6, 2) <= limit):
                if balance >= initial_balance + goal:
                    result = "Won"
                elif (balance < floor + round(bet_amount, 2)
                      and balance != initial_balance):
                    result = "Lost"
                elif round(bet_amount / 6, 2) > limit:
                    result = "Table Limit"
                else:
                    result = "Tied"
                sums[result] += probability
                sums["expected_spins"] += probability * spins
                sums["expected_final_balance"] += probability * balance
                continue
            if level == watched_level:
                sums["Stakes watched level"] += probability
                continue
            for number, count in HITS:
                paid = round(balance - round(bet_amount, 2), 2)
                if number == 4:
                    state = (paid, last_balance, level + 1)
                else:
                    after = paid_balance(paid, bet_amount, number)
                    state = ((after, round(after, 2), 1) if after >= round(last_balance, 2)
                             else (after, last_balance, level))
                following[state] = following.get(state, 0.0) + probability * count / 37
        if sum(following.values()) < 1e-16:
            break
        playing = following
        spins += 1
    return sums
