"""The session loop written straightforwardly in Python, with a spin counter:
the baseline that the native simulator is measured against."""
import random

WINNING_NUMBERS = [0, 1, 2, 3, 8, 11, 13, 14, 15, 17, 18, 20, 27, 30, 31, 32, 33, 34, 35, 36]
spins = 0


def simulator(base_unit, initial_balance, goal, max_loss):
    global spins
    initial_balance = round(initial_balance, 2)
    max_loss = round(max_loss, 2)
    goal = round(goal, 2)
    balance = last_balance = initial_balance
    level = 1
    bet_amount = round(8 * base_unit, 2)
    while (balance >= initial_balance - max_loss + round(bet_amount, 2)
           and balance < initial_balance + goal):
        spins += 1
        balance = round(balance - round(bet_amount, 2), 2)
        result = random.randint(0, 36)
        if result in WINNING_NUMBERS:
            if result in [0, 1, 2, 3]:
                balance = round(balance + 9 * round(bet_amount / 8, 2), 2)
            elif result in [8, 11, 13, 14, 15, 18, 17, 20, 27, 30]:
                balance = round(balance + 18 * round(bet_amount / 8, 2), 2)
            elif result in [31, 32, 33, 34, 35, 36]:
                balance = round(balance + 6 * round(2 * bet_amount / 8, 2), 2)
            if balance >= round(last_balance, 2):
                last_balance = round(balance, 2)
                level = 1
        else:
            level += 1
        bet_amount = round(2 ** (level - 1) * 8 * base_unit, 2)
    return "yes" if balance >= initial_balance + goal else "no"


def percentage(base_unit, initial_balance, goal, max_loss):
    count = sum(simulator(base_unit, initial_balance, goal, max_loss) == "yes"
                for _ in range(1000))
    return round(count * 100 / 1000, 2)


def optimal_base_unit(base_units, initial_balance, goal, max_loss):
    percentages = [percentage(unit, initial_balance, goal, max_loss)
                   if unit <= goal and unit <= initial_balance and unit <= max_loss else 0.0
                   for unit in base_units]
    best = max(percentages)
    return base_units[percentages.index(best)], best
