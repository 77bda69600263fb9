"""Prints what the main job's --decide adds before a session: the time of its one
Morandel_Exact_Decision call (goals and max losses of a half, one and two times the
player's, at the table's chips, waits and position limits) beside the time of the
recommendation's search (Morandel_Exact_Optimal_Base_Unit) for the same amounts, at the
Demo Table and at Penny Roulette (both with a smallest chip of 0.01) and at a table whose
smallest chip is 0.1; --large adds the Demo Table at a balance of 100000. The best of
--repeat runs; the machine's load average first (wall times on all cores).
    bash scripts/python.sh bench/demo_decide.py [--repeat N] [--large]"""
import argparse
import os
import sys
import time

import Morandel

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "demo"))
import decision_lines  # noqa: E402
import decision_table  # noqa: E402

WAIT = 2
WORKLOADS = [("Demo_Casino", "Demo Table", "USD", 1000, 100, 400),
             ("Varnholt_Casino", "Penny Roulette", "EUR", 1000, 100, 400),
             ("Demo_Casino", "Demo Table", "USD", 10000, 1000, 4000),
             ("Stake_us", "Roulette Classic", "USD", 1000, 100, 400)]
LARGE = [("Demo_Casino", "Demo Table", "USD", 100000, 10000, 40000)]


def best_time(work, repeat):
    times = []
    for _ in range(repeat):
        started = time.perf_counter()
        result = work()
        times.append(time.perf_counter() - started)
    return result, min(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--repeat", type=int, default=3, help="runs per workload, best kept")
    parser.add_argument("--large", action="store_true", help="add the balance of 100000")
    arguments = parser.parse_args()
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    print(f"{'table':40} {'balance / goal / max loss':>26} {'search':>9} {'--decide':>9} "
          f"{'cells':>6} {'simulated':>9}")
    for casino, table, currency, balance, goal, max_loss in WORKLOADS + (
            LARGE if arguments.large else []):
        options = argparse.Namespace(casino=casino, table=table, currency=currency,
                                     balance=balance, goal=goal, max_loss=max_loss)
        _, search = best_time(lambda: Morandel.Morandel_Exact_Optimal_Base_Unit(
            casino, table, currency, balance, goal, max_loss, details=True), arguments.repeat)
        rows, decide = best_time(lambda: decision_lines.decision_rows(
            options, decision_table.once_each(goal), decision_table.once_each(max_loss), WAIT),
            arguments.repeat)
        simulated = sum(row["method"] == "simulated" for row in rows)
        print(f"{casino + ' / ' + table + ' (' + currency + ')':40} "
              f"{f'{balance} / {goal} / {max_loss}':>26} {search:8.2f}s {decide:8.2f}s "
              f"{len(rows):6} {simulated:9}")


if __name__ == "__main__":
    main()
