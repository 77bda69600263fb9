"""The table's limit for each position of the bet. A host must report only the corner-bet
limit (the session stops when a stake divided by 6 passes it); the stand-in host also reports
the split's and the six-line's (Tessivar.position_limits), and the session stops before a
stake whose chip would pass them too. The main job shows beside the recommendation the exact
chance that a session reaches such a stake (Morandel_Exact_Outcomes with max_bets), and says
so before such a session."""
import Morandel
import Tessivar
from session_words import money, per_cent


def first_over_limit(options, base_unit):
    """Morandel's "position_limit" for the session at the chosen table: None, or the first
    stake whose chip passes its position's limit with the per cent of sessions reaching it."""
    max_bets = Tessivar.tables()[options.casino][options.table]["max_bets"]
    return Morandel.Morandel_Exact_Outcomes(base_unit, options.balance, options.goal,
                                            options.max_loss, max_bets[3],
                                            max_bets=max_bets)["position_limit"]


def limit_lines(options, base_unit, over):
    """The line beside the recommendation, and the warning before a session that can
    reach a stake whose chip the table's limit for its position does not allow; `over`
    is first_over_limit's answer, or the ValueError it raised."""
    if isinstance(over, ValueError):
        return [f"  (no exact chance of a chip above its position's limit: {over})"]
    if over is None:
        return [f"  with base unit {base_unit:g} every chip of every stake that a session "
                f"plays is within the table's limit for its position"]
    chance = per_cent(over["probability"])
    stake, position, chip, limit = (money(over["stake"]), over["position"],
                                    money(over["chip"]), money(over["limit"]))
    return [f"  with base unit {base_unit:g}, {chance} of sessions reach the stake {stake}, "
            f"whose {position} chip of {chip} is above the table's limit of {limit} for it",
            f"Warning: in {chance} of sessions the stake reaches {stake}, whose {position} "
            f"chip of {chip} the table's limit of {limit} does not allow: the session stops "
            f"before it, at the table limit"]


def show(options, base_unit):
    """Prints the lines; returns first_over_limit's answer (None as well when it could
    not be computed), which names a stop at the table limit."""
    try:
        over = first_over_limit(options, base_unit)
    except ValueError as refused:
        over = refused
    for line in limit_lines(options, base_unit, over):
        print(line)
    return None if isinstance(over, ValueError) else over
