"""Prints the time of the exact odds (the `morandel` command's solve, on all
cores for the large chains) for the benchmark workloads, with the size of
the chain, the threads and the memory the solver held:
W1 base unit 1, balance 100, goal 20, max loss 50;
W2 base unit 0.1, balance 1000, goal 200, max loss 500;
W3 each of the base units 0.1, 0.2, 0.5, 1, 2, 5, 10, 25 with balance 1000,
goal 100, max loss 400;
T1 base unit 1, balance 100000, goal 50000, max loss 50000 at the corner-bet
limit 400 (the live session at Stake_us / Roulette Classic);
L1, L2, L3 (with --large) base units 0.1, 0.05 and 0.01, balance 10000, goal
2000, max loss 5000, solved once each (L3 has 5.2e10 states, about 250 MiB).
Each other solve runs several times; the best and the median time are shown.
Then the time of `morandel best` at every table of the stand-in host with the
README's amounts (balance 1000, goal 100, max loss 400), once each.

Run after a build: python3 bench/exact_odds.py [--repeat N] [--large]"""
import argparse
import json
import os
import statistics
import subprocess
import time

from stand_in_tables import every_table

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build")),
                       "cli", "morandel")

WORKLOADS = [("W1", 1, 100, 20, 50, []), ("W2", 0.1, 1000, 200, 500, [])] + [
    (f"W3 {unit:g}", unit, 1000, 100, 400, []) for unit in (0.1, 0.2, 0.5, 1, 2, 5, 10, 25)] + [
    ("T1", 1, 100000, 50000, 50000, ["--max-corner", "400"])]
LARGE = [("L1", 0.1, 10000, 2000, 5000, []), ("L2", 0.05, 10000, 2000, 5000, []),
         ("L3", 0.01, 10000, 2000, 5000, [])]


def command(*arguments):
    finished = subprocess.run([PROGRAM, *map(str, arguments), "--json"], capture_output=True,
                              text=True, check=True)
    return json.loads(finished.stdout)


def solve(base_unit, balance, goal, max_loss, options):
    return command("odds", "--base-unit", base_unit, "--balance", balance, "--goal", goal,
                   "--max-loss", max_loss, *options)


def best_at_every_table():
    print(f"\n{'best at the table (1000, 100, 400)':52} {'seconds':>8} {'best':>6} "
          f"{'Won %':>9} {'exact/admissible'}")
    for casino, table, currency in every_table():
        started = time.perf_counter()
        listed = command("best", "--balance", 1000, "--goal", 100, "--max-loss", 400,
                         "--casino", casino, "--table", table, "--currency", currency)
        seconds = time.perf_counter() - started
        exact = sum(entry["method"] == "exact" for entry in listed["candidates"])
        admissible = sum(entry["admissible"] for entry in listed["candidates"])
        print(f"{casino + ' / ' + table + ' (' + currency + ')':52} {seconds:8.2f} "
              f"{listed['best']['base_unit']:6g} "
              f"{100 * listed['best']['goal_probability']:9.4f} {exact:3d}/{admissible}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--repeat", type=int, default=7, help="solves per workload")
    parser.add_argument("--large", action="store_true", help="also the three large solves")
    options = parser.parse_args()
    print(f"{'workload':10} {'P(goal)':>10} {'states':>11} {'highs':>6} {'per prog.':>9} "
          f"{'threads':>7} {'memory':>12} {'best ms':>10} {'median ms':>10}")
    workloads = [(workload, options.repeat) for workload in WORKLOADS]
    workloads += [(workload, 1) for workload in LARGE] if options.large else []
    for (name, *amounts), repeat in workloads:
        reports = [solve(*amounts) for _ in range(repeat)]
        times = [report["solve_milliseconds"] for report in reports]
        chain = reports[0]["chain"]
        print(f"{name:10} {reports[0]['exact']['goal_probability']:10.6f} {chain['states']:11d} "
              f"{chain['highs']:6d} {chain['progression_states']:9d} {chain['threads']:7d} "
              f"{chain['memory_bytes'] / 1024:8.1f} KiB {min(times):10.3f} "
              f"{statistics.median(times):10.3f}")
    best_at_every_table()


if __name__ == "__main__":
    main()
