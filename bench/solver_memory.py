"""Prints, for chains of several shapes, the memory that the `morandel` command's solver
says it holds (the sizing, counted from the explored chain before it is compiled) beside
the peak resident memory of the process that solved it, less that of a process that
solved a chain of one state (the command's own few MiB), and their ratio (above 1: pages
allocated and not touched). The sizing is held to every allocation of a solve by
tests/cpp/solver_memory_test.cpp; this shows it at sizes that a test cannot afford.
    python bench/solver_memory.py [--large]"""
import argparse
import json
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build")),
                       "cli", "morandel")
# No table limit: with one, the command also solves the chain without it for the host's
# estimate, a second peak.
CHAINS = [(0.01, 1000, 400, 1000), (0.05, 10000, 2000, 5000),
          (0.01, 10000, 2000, 5000), (0.01, 10000, 5, 5000)]
ONE_STATE = (25, 1000, 100, 400)
# About a minute on 15 cores: sized at 2631 MiB from the amounts alone before.
LARGE = [(0.01, 20000, 3000, 8000)]


def solved(unit, balance, goal, max_loss):
    arguments = [PROGRAM, "odds", "--base-unit", str(unit), "--balance", str(balance), "--goal",
                 str(goal), "--max-loss", str(max_loss), "--max-memory-mib", "8192", "--json"]
    process = subprocess.Popen(arguments, stdout=subprocess.PIPE, text=True)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    assert status == 0, arguments
    process.returncode = 0
    report = json.loads(output)
    return report["chain"], usage.ru_maxrss / 1024  # ru_maxrss in KiB


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--large", action="store_true", help="also the minute-long chain")
    options = parser.parse_args()
    _, baseline = solved(*ONE_STATE)
    print(f"the command's own peak: {baseline:.1f} MiB, taken from each below")
    print(f"{'chain':26}{'sized MiB':>11}{'peak RSS MiB':>14}{'ratio':>7}{'threads':>9}")
    for chain in CHAINS + (LARGE if options.large else []):
        size, peak = solved(*chain)
        sized, peak = size["memory_bytes"] / 2 ** 20, peak - baseline
        name = "/".join(map(str, chain))
        ratio = f"{sized / peak:7.2f}" if peak > 0 else f"{'-':>7}"
        print(f"{name:26}{sized:11.1f}{peak:14.1f}{ratio}{size['threads']:9}")


if __name__ == "__main__":
    main()
