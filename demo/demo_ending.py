"""Why a session ended, in words: the outcome line's reason and the line for a bet that
the table refused."""
from demo_words import money

# The stand-in table's names for what it refused (its "refused" event), as a player says them.
ACTIONS = {"chip placed": "a chip", "bet repeated": "the repeat of the last bet",
           "bet doubled": "the doubling of the bet", "undo": "the withdrawal of a chip"}
REASONS = {"bets closed": "bets were closed", "balance too low": "its account was too low"}


def outcome_reason(outcome, balance, start, rules, table_limit, last_stake, over=None):
    """The reason for the session's outcome; `rules` from Morandel_Session_Rules,
    `last_stake` the stake of the last spin settled (None before any), `over` the first
    stake whose chip passes its position's limit (Morandel's "position_limit"), where the
    session stops at the table limit if it gets there."""
    if outcome == "Won":
        return f"the balance reached the goal of {money(rules['goal_balance'])}"
    if outcome == "Table Limit":
        played = (f"the last stake played was {money(last_stake)}" if last_stake
                  else "no stake was played")
        passes = (f"its {over['position']} chip of {money(over['chip'])} would pass the "
                  f"table's limit of {money(over['limit'])} for it" if over else
                  f"a sixth of it would pass {money(table_limit)}")
        return f"the next stake was beyond the table limit: {passes}; {played}"
    gap = round(balance - start, 2)
    from_start = ("the same as at the start" if gap == 0 else
                  f"{money(abs(gap))} {'above' if gap > 0 else 'below'} the start")
    return (f"the next stake did not fit above the loss floor of {money(rules['loss_floor'])}, "
            f"with the balance at {money(balance)}, {from_start}")


def refused(event, account, currency):
    """What the table refused and why, with what it holds; `event` its "refused" event."""
    action = ACTIONS.get(event["action"], event["action"])
    reason = REASONS.get(event["reason"], event["reason"])
    return (f"the table refused {action} because {reason} "
            f"(the table's account: {money(account)} {currency})")
