"""The recommendation and the odds that the main job shows before a session: the odds of
the chosen base unit at the table, the table's recommended base unit (the choice of
`morandel best`: exact where the chain fits, simulated where it does not), and the band
of the host's estimate, all from the Morandel module; then the warnings before a session
that cannot play or that hardly ever wins. Each solve that keeps the player waiting shows
its progress (progress_line)."""
import random

import Morandel

import demo_plan
from progress_line import progress_line
from session_words import money, per_cent

# The ends other than Won, and where a session that ends so stops.
ENDS = ("Lost", "Table Limit", "Tied")


def figure_text(odds):
    """'exactly 52.08 %', 'below 0.01 %' or 'about 64.90 % (simulated, standard error 0.48)'."""
    won = odds["Won"]
    if odds["method"] != "exact":
        return f"about {won:.2f} % (simulated, standard error {odds['standard_error']:.2f})"
    return per_cent(won) if 0 < won < 0.01 else f"exactly {per_cent(won)}"


def exact_outcomes(*arguments):
    with progress_line() as progress:
        return Morandel.Morandel_Exact_Outcomes(*arguments, progress=progress)


def band_line(base_unit, balance, goal, max_loss):
    """The band of the host's 1000-session estimate, which samples the simulator's session
    without the table limit."""
    band = exact_outcomes(base_unit, balance, goal, max_loss)["estimate_band"]
    return (f"  the host's 1000-session estimate, which plays without the table limit, falls "
            f"in {band['low']:.1f} % to {band['high']:.1f} % ({band['coverage']:.0f} % of "
            f"estimates)")


def where_sessions_end(odds, rules, table_limit):
    """The end that most sessions at the table reach, with its share and its amount."""
    end = max(ENDS, key=lambda name: odds[name])
    place = {"Lost": f"at the loss floor of {money(rules['loss_floor'])}",
             "Table Limit": f"at the table limit of {money(table_limit)}",
             "Tied": "at the start, the first stake not fitting above the loss floor"}[end]
    return f"about {odds[end]:.0f} % of sessions end {place}"


def recommend(options, rules, at_table):
    """The recommended base unit and its line; `at_table(base_unit)` the odds there."""
    amounts = (options.balance, options.goal, options.max_loss)
    with progress_line() as progress:
        best_unit, best_figure, candidates = Morandel.Morandel_Exact_Optimal_Base_Unit(
            options.casino, options.table, options.currency, *amounts, details=True,
            progress=progress)
    chosen = next(entry for entry in candidates if entry["base_unit"] == best_unit)
    heading = (f"Recommended base unit at {options.casino} / {options.table} "
               f"({options.currency}): {best_unit:g}, ")
    if chosen["method"] == "not admissible":
        # A base unit above the goal, the balance or the max loss counts 0 % in the choice,
        # yet its session may still win (a goal of 0 is reached before any spin).
        print(f"{heading}the table's first, as none wins by the rule of the best base unit "
              f"(one above the goal, the balance or the max loss counts 0 %); "
              f"{figure_text(at_table(best_unit))} of sessions won at this table, its limit "
              f"included")
        return best_unit
    print(f"{heading}{figure_text(chosen)} of sessions won at this table, its limit included"
          + ("" if chosen["Won"] >= 0.01 or any(entry["Won"] >= 0.01 for entry in candidates)
             else ", as with every base unit of the table: " + where_sessions_end(
                 at_table(best_unit), rules, demo_plan.table_limit(options))))
    near = [f"{entry['base_unit']:g}" for entry in candidates if entry["near_best"]]
    if near:
        print(f"  (not told apart from it by the simulation: {', '.join(near)})")
    return best_unit


def session_base_unit(options, stage, rules):
    """The estimate for the chosen base unit, the table's recommendation, and the base unit
    that the session plays with its odds at the table."""
    amounts = (options.balance, options.goal, options.max_loss)
    max_corner = demo_plan.table_limit(options)
    solved = {}

    def at_table(base_unit):
        if base_unit not in solved:
            solved[base_unit] = exact_outcomes(base_unit, *amounts, max_corner)
        return solved[base_unit]

    stage.name = "the search for the best base unit"
    best_unit = recommend(options, rules, at_table)
    if options.base_unit is None:
        print(band_line(best_unit, *amounts))
        return best_unit, at_table(best_unit)
    stage.name = "the estimate"
    random.seed(options.seed)  # the host's estimate draws from the interpreter's generator
    estimate = Morandel.Morandel_Percentage(options.base_unit, *amounts, None, None)
    print(f"Probability of reaching the goal with base unit {options.base_unit:g}: "
          f"{estimate:.1f} % (the host's estimate, without the table limit)")
    print(f"  {figure_text(at_table(options.base_unit))} at this table, its limit included;"
          f"{band_line(options.base_unit, *amounts)[1:]}")
    return options.base_unit, at_table(options.base_unit)


def warnings(options, rules, base_unit, odds):
    """The warnings before a session that cannot play its first stake, or that almost
    never wins, with the amounts that decide it (`odds`: the session's at the table)."""
    first = money(rules["stakes"][0])
    if odds["expected_spins"] == 0 and odds["Tied"] == 100:
        return [f"Warning: the first stake, {first} (base unit {base_unit:g}), does not fit "
                f"above the loss floor of {money(rules['loss_floor'])} with the balance at "
                f"{money(options.balance)}: the session ends before its first spin"]
    if odds["expected_spins"] == 0 and odds["Table Limit"] == 100:
        return [f"Warning: the first stake, {first} (base unit {base_unit:g}), is beyond the "
                f"table limit: its sixth, the corner bet, passes the table's "
                f"{money(demo_plan.table_limit(options))}; the session ends before its first "
                f"spin"]
    if odds["Won"] < 0.01:
        return [f"Warning: with base unit {base_unit:g}, {per_cent(odds['Won'])} of sessions "
                f"are won at this table: "
                f"{where_sessions_end(odds, rules, demo_plan.table_limit(options))}"]
    return []
