"""The offline evaluation written plainly in Python, as the system reads:
the oracle that the C++ module is compared with (answers, printed lines and
the shared generator's state afterwards), and the plain Python loop that the
benchmark times the module against, so the payout stays inline here."""
import random

from models.settlement import WINNING_NUMBERS, loss_floor


def simulator(base_unit, initial_balance, goal, max_loss):
    initial_balance = round(initial_balance, 2)
    max_loss = round(max_loss, 2)
    goal = round(goal, 2)
    balance = initial_balance
    last_balance = initial_balance
    level = 1
    bet_amount = round(8 * base_unit, 2)
    floor = loss_floor(initial_balance, max_loss)
    while (balance >= floor + round(bet_amount, 2)
           and balance < initial_balance + goal):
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


def goal_probability(base_unit, initial_balance, goal, max_loss):
    count = 0
    repetitions = 1000
    for _ in range(repetitions):
        if simulator(base_unit, initial_balance, goal, max_loss) == "yes":
            count += 1
    return round(count * 100 / repetitions, 2)


def optimal_base_unit(base_units, initial_balance, goal, max_loss):
    percentages = []
    for base_unit in base_units:
        if base_unit <= goal and base_unit <= initial_balance and base_unit <= max_loss:
            percentages.append(goal_probability(base_unit, initial_balance, goal, max_loss))
        else:
            percentages.append(0.0)
    max_percentage = max(percentages)
    index = percentages.index(max_percentage)
    return base_units[index], max_percentage
