"""The words and amounts that a player reads of a session: money to the cent, counts with
their nouns, a small chance as a figure, why a session ended (from the outcome it stored and
the rule that ended it) and what the table refused.

It lives with the stand-in host because the host's chart says these words; the main job,
which plays on this host and imports the host's modules anyway, says the same ones from
here, so that a session's chart and the lines printed beside it never tell it differently.
"""

# What every figure of the decision says plainly, and why.
EVERY_CHOICE_LOSES = "the expected result of every choice is a loss"
EACH_BET_LOSES = "each bet returns 36/37 of its stake on average"
# The stand-in table's names for what it refused (its "refused" event), as a player says them.
REFUSED_ACTIONS = {"chip placed": "a chip", "bet repeated": "the repeat of the last bet",
                   "bet doubled": "the doubling of the bet", "undo": "the withdrawal of a chip"}
REFUSAL_REASONS = {"bets closed": "bets were closed", "balance too low": "its account was too low"}


def money(amount, currency=None):
    """An amount to the cent with thousands separators, never '-0.00'; the currency after
    it when given."""
    return f"{round(amount, 2) + 0.0:,.2f}" + (f" {currency}" if currency else "")


def money_change(amount):
    """What a spin won or lost: '+2.00', '-51.20'."""
    return f"{round(amount, 2) + 0.0:+,.2f}"


def counted(count, noun, plural=None):
    """'1 spin', '2 spins': the count with its noun in the number it takes."""
    return f"{count:,} {noun if count == 1 else plural or noun + 's'}"


def per_cent(figure):
    """Two decimals; a true 0 as '0 %', and a figure above it but below 0.01 as such, never
    as a 0.00 that reads like it."""
    if figure == 0:
        return "0 %"
    return "below 0.01 %" if figure < 0.01 else f"{figure:.2f} %"


def stake_that_did_not_fit(outcome, stakes, last_stake, last_returned=None):
    """The next stake, which ended the session, at the level where the session stopped, from
    the levels' `stakes`: the first one when none was played; after a spin that returned
    nothing (`last_returned` 0) the one after the last played, the level having moved up;
    after a hit that left the balance below its high the last one again, which the session
    repeats. Only a doubling can pass a table limit that the stake before it kept. None
    where the levels do not tell it (`last_returned` None: not known)."""
    if not stakes:
        return None
    if not last_stake:
        return stakes[0]
    if last_stake not in stakes[:-1]:
        return None
    if outcome == "Table Limit" or last_returned == 0:
        return stakes[stakes.index(last_stake) + 1]
    if outcome in ("Lost", "Tied") and last_returned:
        return last_stake
    return None


def from_start(balance, start, currency=None):
    """Where the balance ended against the start, in words."""
    gap = round(balance - start, 2)
    if gap == 0:
        return "the same as at the start"
    return f"{money(abs(gap), currency)} {'above' if gap > 0 else 'below'} the start"


def end_reason(outcome, *, balance, start, goal_balance, loss_floor, table_limit, last_stake,
               stakes=None, last_returned=None, currency=None, position_over=None):
    """Why a session with this stored outcome ended, with the amounts of the rule that ended
    it (a level not known, None, is left unsaid); `last_stake` is the stake of the last spin
    settled (None before any), `last_returned` what that spin paid back (None: not known),
    `stakes` the stake of each level when known; `position_over`, Morandel's
    "position_limit" of the session, the stake whose chip passes its position's limit, where
    a session that gets there stops at the table limit. '' for an outcome that is none of
    the session's four."""
    def amount(value):
        return money(value, currency)

    def of(level):
        return "" if level is None else f" of {amount(level)}"

    next_stake = stake_that_did_not_fit(outcome, stakes, last_stake, last_returned)
    which = "first stake" if not last_stake else "next stake"
    stake = f"the {which}" + ("" if next_stake is None else f", {amount(next_stake)},")
    ahead = (f"; the session ends {from_start(balance, start, currency)}"
             if round(balance - start, 2) > 0 else "")
    if outcome == "Won":
        return f"the balance reached the goal{of(goal_balance)}"
    if outcome == "Table Limit":
        played = (f"the last stake played was {amount(last_stake)}" if last_stake
                  else "no stake was played")
        sixth = ("" if table_limit is None else
                 f": its sixth, the corner bet, would pass the table's {amount(table_limit)}")
        if position_over:
            sixth = (f": its {position_over['position']} chip of "
                     f"{amount(position_over['chip'])} would pass the table's limit of "
                     f"{amount(position_over['limit'])} for it")
        return f"{stake} was beyond the table limit{sixth}; {played}{ahead}"
    if outcome in ("Lost", "Tied"):
        return (f"{stake} did not fit above the loss floor{of(loss_floor)}, with the "
                f"balance at {amount(balance)}, {from_start(balance, start, currency)}")
    return ""


def refused(event, account, currency):
    """What the table refused and why, with what it holds; `event` its "refused" event."""
    action = REFUSED_ACTIONS.get(event["action"], event["action"])
    reason = REFUSAL_REASONS.get(event["reason"], event["reason"])
    return (f"the table refused {action} because {reason} "
            f"(the table's account: {money(account, currency)})")
