"""Prints, for every table of the stand-in host, the base unit recommended with the main
job's default amounts and the first stake of its session whose chip passes the limit of its
position (Morandel_Exact_Outcomes with the table's max_bets), with the exact per cent of
sessions that reach it; then the same for amounts at two of the host's tables whose sessions
reach such a stake, each beside the share of sessions of a plain Python model of the live
session (models/, with the session's stakes and levels from Morandel_Session_Rules) on
random spins that stake such a chip.
    python bench/position_limits.py [SESSIONS]   (default 4000 model sessions a figure)"""
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, ROOT)  # the reference models (models/)

import Morandel  # noqa: E402
import Tessivar  # noqa: E402
from stand_in_tables import every_table  # noqa: E402
from models.position_limits import POSITIONS  # noqa: E402
from models.settlement import WINNING_NUMBERS, paid_balance  # noqa: E402

DEFAULT_AMOUNTS = (1000, 100, 400)
# Amounts at which a session can stake a chip above its position's limit.
REACHING_A_CHIP_LIMIT = [("Varnholt_Casino", "Penny Roulette", "EUR", 0.1, (5000, 100, 4000)),
                         ("Stake_us", "Roulette Classic", "USD", 2, (100000, 10000, 50000))]


def over_limit(stake, max_bets):
    return any(round(eighths * stake / 8, 2) > max_bets[element]
               for _, eighths, element in POSITIONS)


def stakes_a_chip_over_limit(base_unit, initial_balance, goal, max_loss, max_bets, draw):
    """Plays one live session by the settlement's plain rules, its table limit included;
    True when it stakes a chip above its position's limit."""
    rules = Morandel.Morandel_Session_Rules(initial_balance, goal, max_loss, base_unit)
    floor, stakes = rules["loss_floor"], rules["stakes"]
    balance = last_balance = initial_balance
    level = 1
    while True:
        # The last of the stakes fits below the goal at no balance: the stop test ends there.
        bet_amount = stakes[level - 1]
        if not (balance >= floor + bet_amount and balance < rules["goal_balance"]
                and round(bet_amount / 6, 2) <= max_bets[3]):
            return False
        if over_limit(bet_amount, max_bets):
            return True
        balance = round(balance - bet_amount, 2)
        number = draw(0, 36)
        if number in WINNING_NUMBERS:
            balance = paid_balance(balance, bet_amount, number)
            if balance >= round(last_balance, 2):
                last_balance, level = round(balance, 2), 1
        else:
            level += 1


def row(casino, table, currency, base_unit, amounts, sessions=0):
    max_bets = Tessivar.max_bets(casino, table)
    odds = Morandel.Morandel_Exact_Outcomes(base_unit, *amounts, max_bets[3], max_bets=max_bets)
    over = odds["position_limit"]
    figures = (f"{table:17} {currency:4} {base_unit:>5g} {'/'.join(map(str, amounts)):18}"
               f" won {odds['Won']:6.2f} %  ")
    if over is None:
        figures += "no chip above its position's limit"
    else:
        figures += (f"stake {over['stake']:>8,.2f}: {over['position']} chip {over['chip']:,.2f}"
                    f" > {over['limit']:,.2f}, reached by {over['probability']:.4g} %")
    if sessions:
        generator = random.Random(1)
        share = sum(stakes_a_chip_over_limit(base_unit, *amounts, max_bets, generator.randint)
                    for _ in range(sessions)) / sessions
        figures += f" (model: {100 * share:.1f} % of {sessions})"
    return figures


def main():
    sessions = int(sys.argv[1]) if len(sys.argv) > 1 else 4000
    print(f"Recommended base unit at {'/'.join(map(str, DEFAULT_AMOUNTS))}:")
    for casino, table, currency in every_table():
        base_unit, _ = Morandel.Morandel_Exact_Optimal_Base_Unit(casino, table, currency,
                                                                 *DEFAULT_AMOUNTS)
        print(row(casino, table, currency, base_unit, DEFAULT_AMOUNTS))
    print("Amounts that reach a chip above its position's limit:")
    for casino, table, currency, base_unit, amounts in REACHING_A_CHIP_LIMIT:
        print(row(casino, table, currency, base_unit, amounts, sessions))


if __name__ == "__main__":
    main()
