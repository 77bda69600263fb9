"""The payout of a covered winning number and the loss floor written plainly
in Python, shared by the models of the simulator and of the live session."""

WINNING_NUMBERS = [0, 1, 2, 3, 8, 11, 13, 14, 15, 17, 18, 20, 27, 30, 31, 32, 33, 34, 35, 36]


def paid_balance(balance, bet_amount, result):
    """The balance, its stake already paid, after `result` (in WINNING_NUMBERS) pays."""
    if result in [0, 1, 2, 3]:
        balance = round(balance + 9 * round(bet_amount / 8, 2), 2)
    elif result in [8, 11, 13, 14, 15, 18, 17, 20, 27, 30]:
        balance = round(balance + 18 * round(bet_amount / 8, 2), 2)
    elif result in [31, 32, 33, 34, 35, 36]:
        balance = round(balance + 6 * round(2 * bet_amount / 8, 2), 2)
    return balance


def loss_floor(initial_balance, max_loss):
    """initial_balance - max_loss, but never below 0: a stake is only played
    while the balance can pay it. A NaN difference stays NaN."""
    floor = initial_balance - max_loss
    return 0 if floor < 0 else floor
