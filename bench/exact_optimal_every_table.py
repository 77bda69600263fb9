"""Prints, for every table of the stand-in host (each currency) at balances 1000, 10000,
100000, 1000000 and 10000000 (goal a tenth, max loss a half), one call of
Morandel_Exact_Optimal_Base_Unit(..., details=True) in a process of its own: its time, its
choice, how many chip values were solved exactly and how many simulated, the largest
standard error, the process's maximum resident memory, and the largest chain solved
exactly (states, from `morandel best --json`). Each call should take at most 60 s, hold
at most the memory bound (2048 MiB) plus the interpreter's own, and every simulated
figure have a standard error of at most 0.5 points.

Run after a build, with the interpreter of scripts/find_python.sh 3.12:
  python3.12 bench/exact_optimal_every_table.py [--balances 1000,10000]"""
import argparse
import json
import os
import subprocess
import sys

from stand_in_tables import every_table

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build"))
PROGRAM = os.path.join(BUILD, "cli", "morandel")

ONE_CALL = """
import json, resource, sys, time
sys.path[:0] = [sys.argv[1], sys.argv[2]]
import Morandel
casino, table, currency = sys.argv[3:6]
balance = int(sys.argv[6])
started = time.perf_counter()
unit, figure, candidates = Morandel.Morandel_Exact_Optimal_Base_Unit(
    casino, table, currency, balance, balance // 10, balance // 2, details=True)
seconds = time.perf_counter() - started
print(json.dumps({"seconds": seconds, "unit": unit, "figure": figure,
                  "candidates": candidates,
                  "rss_mib": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024}))
"""


def largest_exact_states(casino, table, currency, balance):
    finished = subprocess.run(
        [PROGRAM, "best", "--balance", str(balance), "--goal", str(balance // 10),
         "--max-loss", str(balance // 2), "--casino", casino, "--table", table,
         "--currency", currency, "--json"], capture_output=True, text=True, check=True)
    return max((entry.get("states", 0) for entry in json.loads(finished.stdout)["candidates"]),
               default=0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--balances", default="1000,10000,100000,1000000,10000000")
    balances = [int(value) for value in parser.parse_args().balances.split(",")]
    print(f"{'table':44} {'balance':>9} {'seconds':>8} {'best':>6} {'Won %':>8} "
          f"{'exact':>5} {'sim.':>4} {'max s.e.':>8} {'max RSS MiB':>11} {'largest exact':>14}")
    for casino, table, currency in every_table():
        for balance in balances:
            finished = subprocess.run(
                [sys.executable, "-c", ONE_CALL, os.path.join(BUILD, "python"),
                 os.path.join(ROOT, "host"), casino, table, currency, str(balance)],
                capture_output=True, text=True, check=True)
            call = json.loads(finished.stdout.splitlines()[-1])
            methods = [entry["method"] for entry in call["candidates"]]
            error = max(entry["standard_error"] for entry in call["candidates"])
            states = largest_exact_states(casino, table, currency, balance)
            print(f"{casino + ' / ' + table + ' ' + currency:44} {balance:>9} "
                  f"{call['seconds']:>8.2f} {call['unit']:>6g} {call['figure']:>8.2f} "
                  f"{methods.count('exact'):>5} {methods.count('simulated'):>4} "
                  f"{error:>8.3f} {call['rss_mib']:>11.0f} {states:>14.3g}", flush=True)


if __name__ == "__main__":
    main()
