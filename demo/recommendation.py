"""The recommendation and the odds that the main job shows before a session: the exact
odds of the chosen base unit, the table's recommended base unit, and the band of the host's
estimate, all from the Morandel module."""
import Morandel

import demo_plan


def exact_odds_line(base_unit, balance, goal, max_loss, max_corner=None):
    """The exact odds beside the estimate, at a table with this corner-bet limit when one is
    given; and the band of the host's 1000-session estimate, which samples the simulator's
    session, without the table limit."""
    try:
        free = Morandel.Morandel_Exact_Outcomes(base_unit, balance, goal, max_loss)
        at_table = free if max_corner is None else Morandel.Morandel_Exact_Outcomes(
            base_unit, balance, goal, max_loss, max_corner)
    except ValueError as refused:
        return f"  (no exact odds: {refused})"
    band = free["estimate_band"]
    return (f"  exactly {at_table['Won']:.2f} %; the 1000-session estimate falls in "
            f"{band['low']:.1f} to {band['high']:.1f} % {band['coverage']:.0f} % of the time")


def session_base_unit(options, stage):
    """The estimate for the chosen base unit, the table's recommendation, and the base unit
    that the session plays."""
    amounts = (options.balance, options.goal, options.max_loss)
    if options.base_unit is not None:
        stage.name = "the estimate"
        estimate = Morandel.Morandel_Percentage(options.base_unit, *amounts, None, None)
        print(f"Probability of reaching the goal with base unit {options.base_unit:g}: "
              f"{estimate:.1f} %")
        print(exact_odds_line(options.base_unit, *amounts))
    stage.name = "the search for the best base unit"
    table = (options.casino, options.table, options.currency)
    host_unit, host_estimate = Morandel.Morandel_Optimal_Base_Unit(*table, *amounts, None)
    host_choice = f"the host's estimate picks {host_unit:g} at {host_estimate:.1f} %"
    try:
        best_unit, best_figure = Morandel.Morandel_Exact_Optimal_Base_Unit(*table, *amounts)
    except ValueError as refused:
        best_unit, best_figure = host_unit, host_estimate
        print(f"Recommended base unit at {options.casino} / {options.table} "
              f"({options.currency}): {best_unit:g} ({host_choice}; no exact choice: {refused})")
    else:
        print(f"Recommended base unit at {options.casino} / {options.table} "
              f"({options.currency}): {best_unit:g}, exactly {best_figure:.2f} % of sessions won "
              f"at this table ({host_choice})")
    if best_figure == 0:
        print("  (0 % for every base unit of the table, so the first: one above the goal, "
              "the balance or the max loss counts 0 %)")
    print(exact_odds_line(best_unit, *amounts, demo_plan.table_limit(options)))
    return best_unit if options.base_unit is None else options.base_unit
