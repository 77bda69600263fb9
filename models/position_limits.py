"""Where a session first stakes a chip above the limit of its position, written plainly
from the bet's layout: the square's chip round(stake / 8, 2) is held to the corner's limit
(element 3 of max_bets), each cheval's, the same chip, to the split's (element 1), the
six-line's round(2 * stake / 8, 2) to its own (element 4)."""
from models.settlement import loss_floor

# Position, its chip in eighths of the stake, the element of max_bets that limits it.
POSITIONS = [("square", 1, 3), ("cheval", 1, 1), ("six-line", 2, 4)]
MOST_LEVELS = 64


def first_position_over_limit(base_unit, initial_balance, goal, max_loss, max_corner,
                              max_bets):
    """(level, stake, position, chip, limit) of the first stake that the session can play
    (some balance below the goal covers it and round(stake / 6, 2) is within max_corner)
    with a chip above its position's limit; None when every such stake fits."""
    initial_balance, goal, max_loss = (round(amount, 2)
                                       for amount in (initial_balance, goal, max_loss))
    goal_balance = initial_balance + goal
    floor = loss_floor(initial_balance, max_loss)
    for level in range(1, MOST_LEVELS + 1):
        stake = round(2 ** (level - 1) * 8 * base_unit, 2)
        if not floor + stake < goal_balance:
            return None
        if max_corner is not None and round(stake / 6, 2) > max_corner:
            return None
        for position, eighths, element in POSITIONS:
            chip = round(eighths * stake / 8, 2)
            if chip > max_bets[element]:
                return level, stake, position, chip, max_bets[element]
    return None


def corner_limit_stopping_at(level, base_unit):
    """A corner-bet limit at which the session's table limit refuses the stake of `level`
    and no earlier one, or None when there is none."""
    share = round(round(2 ** (level - 1) * 8 * base_unit, 2) / 6, 2)
    below = (round(round(2 ** (level - 2) * 8 * base_unit, 2) / 6, 2) if level > 1
             else round(share - 0.01, 2))
    return below if 0 <= below < share else None
