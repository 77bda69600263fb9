"""Prints the time of Morandel_Exact_Decision for the Demo Table's grid (balance 1000,
goals 50, 100, 200, 400, max losses 200, 400, 600, 1000, its 9 chips: 144 cells) beside
the time of 144 separate Morandel_Exact_Outcomes calls for the same cells (the same limits,
checked by their chances of Won) in the same run;
then a 4 x 4 grid at balance 100000 (goals and max losses a hundred times those); then,
for the benchmark solves of the `morandel` command, the solve time and the memory the
solver held, beside those of another build's command when --against names it (an older
build, to see what the session's figures from the same solve cost).
The machine's load average is printed first: the times are wall times on all cores.
    python bench/exact_decision.py [--against PROGRAM] [--repeat N]"""
import argparse
import json
import os
import subprocess
import time

import Morandel
import Tessivar

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build")),
                       "cli", "morandel")
TABLE = ("Demo_Casino", "Demo Table", "USD")
GOALS, MAX_LOSSES = [50, 100, 200, 400], [200, 400, 600, 1000]
SOLVES = [(0.1, 1000, 200, 500), (0.1, 10000, 2000, 5000), (0.05, 10000, 2000, 5000),
          (0.01, 10000, 2000, 5000)]


def timed(work):
    started = time.perf_counter()
    result = work()
    return result, time.perf_counter() - started


def grid(balance, scale):
    goals, max_losses = [scale * goal for goal in GOALS], [scale * loss for loss in MAX_LOSSES]
    return Morandel.Morandel_Exact_Decision(*TABLE, balance, goals, max_losses)


def separate_calls(rows, balance):
    """The same cells as the decision solves them: at the table's corner-bet limit and its
    position limits."""
    corner = Tessivar.max_bets(*TABLE[:2])[3]
    position_limits = Tessivar.position_limits(*TABLE[:2])
    for row in rows:
        outcomes = Morandel.Morandel_Exact_Outcomes(row["base_unit"], balance, row["goal"],
                                                    row["max_loss"], corner,
                                                    position_limits=position_limits)
        if row["method"] == "exact" and outcomes["Won"] != row["Won"]:
            raise SystemExit(f"not the same cell: {row} gives {outcomes}")


def command_solve(program, amounts):
    unit, balance, goal, max_loss = amounts
    finished = subprocess.run([program, "odds", "--base-unit", str(unit), "--balance",
                               str(balance), "--goal", str(goal), "--max-loss", str(max_loss),
                               "--json"], capture_output=True, text=True, check=True)
    report = json.loads(finished.stdout)
    return report["solve_milliseconds"], report["chain"]["memory_bytes"] / 2 ** 20


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--against", help="another build's morandel command")
    parser.add_argument("--repeat", type=int, default=3, help="solves per workload, best kept")
    options = parser.parse_args()
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    rows, decision = timed(lambda: grid(1000, 1))
    _, separate = timed(lambda: separate_calls(rows, 1000))
    print(f"Demo Table grid, {len(rows)} cells: decision {decision:.2f} s, "
          f"separate calls {separate:.2f} s ({decision / separate:.2f} of it)")
    large, seconds = timed(lambda: grid(100000, 100))
    simulated = sum(row["method"] == "simulated" for row in large)
    print(f"balance 100000 grid, {len(large)} cells ({simulated} simulated): {seconds:.2f} s")
    programs = [("this build", PROGRAM)] + ([("against", options.against)]
                                            if options.against else [])
    print(f"\n{'solve':28}" + "".join(f"{name:>24}" for name, _ in programs))
    for amounts in SOLVES:
        figures = []
        for _, program in programs:
            runs = [command_solve(program, amounts) for _ in range(options.repeat)]
            figures.append(f"{min(ms for ms, _ in runs):10.1f} ms {runs[0][1]:7.1f} MiB")
        print(f"{' / '.join(map(str, amounts)):28}" + "".join(f"{text:>24}" for text in figures))


if __name__ == "__main__":
    main()
