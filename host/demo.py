"""The stand-in host's main job: ask the Morandel module for the probability
of reaching the goal at a table of the stand-in host and for the base unit it
recommends there, as the desktop application would before a session; then
play one live session at that simulated table with the recommended base unit
and show its outcome, its records, its e-mail report and its balance chart."""
import argparse
import contextlib
import json
import math
import os
import shutil
import sqlite3
import subprocess
import tempfile

import Live_Graph
import Morandel
import Tessivar
import sim_clock

FORM_WAIT = 2  # the wait count in the settings form that the demo saves for --wait 0


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--casino", default="Demo_Casino")
    parser.add_argument("--table", default="Demo Table")
    parser.add_argument("--currency", default="USD")
    parser.add_argument("--base-unit", type=float, default=1.0,
                        help="base unit of the probability estimate")
    parser.add_argument("--balance", type=float, default=1000.0, help="initial balance")
    parser.add_argument("--goal", type=float, default=100.0, help="profit to reach")
    parser.add_argument("--max-loss", type=float, default=400.0, help="loss not to exceed")
    parser.add_argument("--wait", type=int, default=2,
                        help="uncovered winning numbers in a row to wait for before each fresh "
                             f"progression (0: from the saved settings form, which the demo "
                             f"saves with {FORM_WAIT})")
    parser.add_argument("--seed", type=int, default=1, help="seed of the simulated wheels")
    parser.add_argument("--real-time", action="store_true",
                        help="play on the real clock (20 s a spin) instead of the accelerated one")
    parser.add_argument("--to-addr", default="player@example.org",
                        help="where the session report goes")
    return parser.parse_args()


class ProgressLines:
    """A line per statistics point of the session, from the live chart's updates."""

    def __init__(self, base_unit):
        self.first_stake = round(8 * base_unit, 2)

    def __call__(self, xs, ys, stake):
        # The chart's first and last points carry no stake: the session's
        # first stake follows the first, none the last.
        if len(xs) == 1:
            stake = self.first_stake
        elif not stake:
            print(f"{xs[-1]:>6}  {ys[-1]:>12.2f}  {'end':>10}", flush=True)
            return
        level = 1 + round(math.log2(stake / self.first_stake))
        print(f"{xs[-1]:>6}  {ys[-1]:>12.2f}  {stake:>10.2f}  {level:>5}", flush=True)


def save_settings_form(wait):
    path = os.path.join(Tessivar.data_folder(), "form_data.txt")
    with open(path, "w") as form:
        json.dump({"wait": str(wait)}, form)


def stored_session(records_path):
    with contextlib.closing(sqlite3.connect(records_path)) as db:
        return db.execute("SELECT final_balance, outcome, total_time, spins FROM sessions"
                          " ORDER BY id DESC LIMIT 1").fetchone()


def play_session(options, base_unit):
    # Reading the table's limits for the recommendation made the table with the
    # default account: the session's table starts afresh with the balance.
    Tessivar.reset()
    Tessivar.configure(seed=options.seed, table_balance=options.balance)
    if options.wait == 0:
        save_settings_form(FORM_WAIT)
    progress = ProgressLines(base_unit)
    clock = contextlib.nullcontext() if options.real_time else sim_clock.accelerated()
    print(f"\nLive session at {options.casino} / {options.table}, base unit {base_unit:g}"
          f" ({'real time' if options.real_time else 'accelerated clock'}):")
    print(f"{'spin':>6}  {'balance':>12}  {'stake':>10}  {'level':>5}")
    Live_Graph.watch(progress)
    try:
        with clock:
            Morandel.Morandel_Strategy(options.casino, options.table, options.currency,
                                       base_unit, options.balance, options.goal,
                                       options.max_loss, options.wait, options.to_addr,
                                       "demo", True)
    finally:
        Live_Graph.unwatch(progress)

    folder = Tessivar.data_folder()
    records = os.path.join(folder, Tessivar.RECORDS_FILE)
    final_balance, outcome, total_time, spins = stored_session(records)
    [report] = [event for event in Tessivar.events() if event["event"] == "report sent"][-1:]
    table_balance = Tessivar.table_state(options.casino, options.table)["balance"]
    print(f"Outcome: {outcome}")
    print(f"Final balance: {final_balance:.2f} {options.currency} "
          f"(the table's own account: {table_balance:.2f})")
    print(f"Spins played: {json.loads(spins)[-1]}, session time {total_time}")
    print(f"Records: {records}")
    print(f"E-mail report: {report['via']}")
    print(f"Balance chart: {os.path.join(folder, Live_Graph.FILE_NAME)}")


def exact_odds_line(base_unit, balance, goal, max_loss, at_table=()):
    """The exact odds beside the estimate, from the `morandel` command
    ($MORANDEL_COMMAND, else on PATH); `at_table` (casino, table) adds its limit."""
    command = os.environ.get("MORANDEL_COMMAND") or shutil.which("morandel")
    if not command:
        return "  (exact odds: the morandel command was not found)"
    answer = subprocess.run(
        [command, "odds", "--base-unit", repr(base_unit), "--balance", repr(balance),
         "--goal", repr(goal), "--max-loss", repr(max_loss), "--json",
         *(option for pair in zip(["--casino", "--table"], at_table) for option in pair)],
        capture_output=True, text=True)
    if answer.returncode != 0:
        return f"  (exact odds: {answer.stderr.strip()})"
    report = json.loads(answer.stdout)
    band = report["host_estimate_band"]
    return (f"  exactly {100 * report['exact']['goal_probability']:.2f} %; the 1000-session "
            f"estimate falls in {100 * band['low']:.1f} to {100 * band['high']:.1f} % "
            f"{100 * band['coverage']:.0f} % of the time")


def main():
    options = parse_arguments()
    os.environ.setdefault("APPDATA", tempfile.mkdtemp(prefix="morandel-demo-"))
    amounts = (options.balance, options.goal, options.max_loss)
    estimate = Morandel.Morandel_Percentage(options.base_unit, *amounts, None, None)
    print(f"Probability of reaching the goal with base unit {options.base_unit:g}: "
          f"{estimate:.1f} %")
    print(exact_odds_line(options.base_unit, *amounts))
    table = (options.casino, options.table, options.currency)
    host_unit, host_estimate = Morandel.Morandel_Optimal_Base_Unit(*table, *amounts, None)
    host_choice = f"the host's estimate picks {host_unit:g} at {host_estimate:.1f} %"
    try:
        best_unit, exact = Morandel.Morandel_Exact_Optimal_Base_Unit(*table, *amounts)
    except ValueError as refused:
        best_unit = host_unit
        print(f"Recommended base unit at {options.casino} / {options.table} "
              f"({options.currency}): {best_unit:g} ({host_choice}; no exact choice: {refused})")
    else:
        print(f"Recommended base unit at {options.casino} / {options.table} "
              f"({options.currency}): {best_unit:g}, exactly {exact:.2f} % of sessions won at "
              f"this table ({host_choice})")
    print(exact_odds_line(best_unit, *amounts, at_table=table[:2]))
    play_session(options, best_unit)


if __name__ == "__main__":
    main()
