"""What a session with these amounts plays by, written plainly in Python from the
settlement's rules: the balance it is won at, its loss floor, the bet's numbers and the
stake of each level up to the first that no balance below the goal can play."""
from models.settlement import WINNING_NUMBERS, loss_floor

MOST_LEVELS = 64


def session_rules(initial_balance, goal, max_loss, base_unit=None):
    initial_balance = round(initial_balance, 2)
    max_loss = round(max_loss, 2)
    goal = round(goal, 2)
    if base_unit is not None and not round(8 * base_unit, 2) > 0:
        raise ValueError(f"base_unit {base_unit!r} gives a first stake round(8 * base_unit, 2) "
                         f"of {round(8 * base_unit, 2)!r}; it must be greater than 0")
    goal_balance = initial_balance + goal
    floor = loss_floor(initial_balance, max_loss)
    stakes = []
    for level in range(1, MOST_LEVELS + 1 if base_unit is not None else 1):
        stakes.append(round(2 ** (level - 1) * 8 * base_unit, 2))
        if not floor + round(stakes[-1], 2) < goal_balance:
            break
    return {"goal_balance": goal_balance, "loss_floor": floor,
            "covered_numbers": list(WINNING_NUMBERS),
            "uncovered_numbers": [number for number in range(37)
                                  if number not in WINNING_NUMBERS],
            "stakes": stakes}
