"""Prints the time of the exact odds (the `morandel` command's solve, one
core) for the benchmark workloads, with the size of the chain and the
memory the solver held:
W1 base unit 1, balance 100, goal 20, max loss 50;
W2 base unit 0.1, balance 1000, goal 200, max loss 500;
W3 each of the base units 0.1, 0.2, 0.5, 1, 2, 5, 10, 25 with balance 1000,
goal 100, max loss 400.
Each solve runs several times; the best and the median time are shown.

Run after a build: python3 bench/exact_odds.py [--repeat N]"""
import argparse
import json
import os
import statistics
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build")),
                       "cli", "morandel")

WORKLOADS = [("W1", 1, 100, 20, 50), ("W2", 0.1, 1000, 200, 500)] + [
    (f"W3 {unit:g}", unit, 1000, 100, 400) for unit in (0.1, 0.2, 0.5, 1, 2, 5, 10, 25)]


def solve(base_unit, balance, goal, max_loss):
    finished = subprocess.run(
        [PROGRAM, "odds", "--base-unit", str(base_unit), "--balance", str(balance),
         "--goal", str(goal), "--max-loss", str(max_loss), "--json"],
        capture_output=True, text=True, check=True)
    return json.loads(finished.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--repeat", type=int, default=7, help="solves per workload")
    repeat = parser.parse_args().repeat
    print(f"{'workload':10} {'P(goal)':>10} {'states':>11} {'highs':>6} {'per prog.':>9} "
          f"{'memory':>10} {'best ms':>10} {'median ms':>10}")
    for name, *amounts in WORKLOADS:
        reports = [solve(*amounts) for _ in range(repeat)]
        times = [report["solve_milliseconds"] for report in reports]
        chain = reports[0]["chain"]
        print(f"{name:10} {reports[0]['exact']['goal_probability']:10.6f} {chain['states']:11d} "
              f"{chain['highs']:6d} {chain['progression_states']:9d} "
              f"{chain['memory_bytes'] / 1024:8.1f} KiB {min(times):10.3f} "
              f"{statistics.median(times):10.3f}")


if __name__ == "__main__":
    main()
