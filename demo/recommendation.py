"""The recommendation and the odds that the main job shows before a session: the odds of
the chosen base unit at the table, the table's recommended base unit (the choice of
`morandel best`: exact where the chain fits, simulated where it does not), and the band
of the host's estimate, all from the Morandel module."""
import random

import Morandel
import Tessivar

import demo_plan


def figure_text(odds):
    """'exactly 52.08 %' or 'about 64.9 % (simulated, +- 0.48)'."""
    if odds["method"] == "exact":
        return f"exactly {odds['Won']:.2f} %"
    return f"about {odds['Won']:.2f} % (simulated, standard error {odds['standard_error']:.2f})"


def exact_odds_line(base_unit, balance, goal, max_loss, max_corner=None, position_limits=None):
    """The band of the host's 1000-session estimate, which samples the simulator's session
    without the table limit; with the odds at the table beside it when a corner-bet limit
    is given."""
    free = Morandel.Morandel_Exact_Outcomes(base_unit, balance, goal, max_loss)
    band = free["estimate_band"]
    band_text = (f"the host's 1000-session estimate, which plays without the table limit, "
                 f"falls in {band['low']:.1f} to {band['high']:.1f} % {band['coverage']:.0f} % "
                 f"of the time")
    if max_corner is None:
        return f"  {band_text}"
    at_table = Morandel.Morandel_Exact_Outcomes(base_unit, balance, goal, max_loss, max_corner,
                                                position_limits=position_limits)
    return f"  {figure_text(at_table)} at this table, its limit included; {band_text}"


def session_base_unit(options, stage):
    """The estimate for the chosen base unit, the table's recommendation, and the base unit
    that the session plays."""
    amounts = (options.balance, options.goal, options.max_loss)
    table = (options.casino, options.table, options.currency)
    max_corner = demo_plan.table_limit(options)
    stage.name = "the search for the best base unit"
    try:
        best_unit, best_figure, candidates = Morandel.Morandel_Exact_Optimal_Base_Unit(
            *table, *amounts, details=True)
    except ValueError as refused:  # no chip of the table fits the amounts
        print(f"No base unit recommended at {options.casino} / {options.table} "
              f"({options.currency}): {refused}")
        if options.base_unit is not None:
            return played_base_unit(options, amounts, max_corner, stage)
        first = Tessivar.get_base_units(*table)[0]
        print(f"  the session plays the table's first chip, {first:g}")
        print(exact_odds_line(first, *amounts, max_corner, demo_plan.position_limits(options)))
        return first
    chosen = next(entry for entry in candidates if entry["base_unit"] == best_unit)
    simulated = chosen["method"] == "simulated"
    how = (f" (simulated, standard error {chosen['standard_error']:.2f})" if simulated else "")
    print(f"Recommended base unit at {options.casino} / {options.table} "
          f"({options.currency}): {best_unit:g}, {'about' if simulated else 'exactly'} "
          f"{best_figure:.2f} % of sessions won at this table, its limit included{how}")
    near = [f"{entry['base_unit']:g}" for entry in candidates if entry["near_best"]]
    if near:
        print(f"  (not told apart from it by the simulation: {', '.join(near)})")
    if best_figure == 0:
        print("  (0 % for every base unit of the table, so the first not above the goal, "
              "the balance or the max loss)")
    if options.base_unit is None:
        print(exact_odds_line(best_unit, *amounts))
        return best_unit
    return played_base_unit(options, amounts, max_corner, stage)


def played_base_unit(options, amounts, max_corner, stage):
    """The host's estimate and the exact odds of the player's own base unit."""
    base_unit = options.base_unit
    stage.name = "the estimate"
    random.seed(options.seed)  # the host's estimate draws from the interpreter's generator
    estimate = Morandel.Morandel_Percentage(base_unit, *amounts, None, None)
    print(f"Probability of reaching the goal with base unit {base_unit:g}: "
          f"{estimate:.1f} % (the host's estimate, without the table limit)")
    print(exact_odds_line(base_unit, *amounts, max_corner, demo_plan.position_limits(options)))
    return base_unit
