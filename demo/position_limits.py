"""The table's limit for each position of the bet. The session holds its stakes only against
the corner-bet limit (it stops when a stake divided by 6 passes it), which is all that a host
must report; the stand-in host's tables list every limit, so the main job shows beside the
recommendation the exact chance that a session reaches a stake with a chip above its
position's limit (Morandel_Exact_Outcomes with max_bets), and warns before such a session."""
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


def limit_lines(options, base_unit):
    """The line beside the recommendation, and the warning before a session that can
    reach a stake whose chip the table's limit for its position does not allow."""
    try:
        over = first_over_limit(options, base_unit)
    except ValueError as refused:
        return [f"  (no exact chance of a chip above its position's limit: {refused})"]
    if over is None:
        return [f"  with base unit {base_unit:g} every chip of every stake that a session "
                f"plays is within the table's limit for its position"]
    chance = per_cent(over["probability"])
    stake, position, chip, limit = (money(over["stake"]), over["position"],
                                    money(over["chip"]), money(over["limit"]))
    return [f"  with base unit {base_unit:g}, {chance} of sessions reach the stake {stake}, "
            f"whose {position} chip of {chip} is above the table's limit of {limit} for it",
            f"Warning: in {chance} of sessions the stake reaches {stake}, whose {position} "
            f"chip of {chip} a real table with a limit of {limit} refuses: the session then "
            f"ends with the host's error (the stand-in table takes the chip)"]


def show(options, base_unit):
    for line in limit_lines(options, base_unit):
        print(line)
