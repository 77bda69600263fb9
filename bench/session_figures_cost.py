"""Prints what the session's figures (progressions, wagered, spread, final balance by end)
cost a single solve: for each workload at the Demo Table's corner-bet limit, the best of
--repeat wall times of `morandel odds` (its solve), of Morandel_Exact_Outcomes (the odds
alone) and of a one-cell Morandel_Exact_Decision (the odds with the figures), with the
memory that the command's solver held, and the peak resident memory of a process that
made only the Outcomes call and of one that made only the decision (less that of one that
only imported the module); beside the same of another build (--against DIR, its build
folder: main's, to see that the odds alone cost what they did). The builds run in turns,
each workload once per turn, so that a change in the machine's load falls on both. The
load average is printed first: the times are wall times on all cores.
    bash scripts/python.sh bench/session_figures_cost.py [--against DIR] [--repeat N]"""
import argparse
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build"))
TABLE = ("Demo_Casino", "Demo Table", "USD")
WORKLOADS = [(0.2, 1000, 100, 400), (0.1, 10000, 2000, 5000), (0.05, 10000, 2000, 5000),
             (0.01, 10000, 2000, 5000)]

# Run in a child with a build's module on its path: prints the seconds of one call, of
# Morandel_Exact_Outcomes ("outcomes") or of a one-cell decision ("decision"; None where
# the build has none), or none ("none"), and the process's peak resident KiB.
CHILD = """
import json, resource, sys, time
import Morandel, Tessivar
table = ("Demo_Casino", "Demo Table", "USD")
unit, balance, goal, max_loss = json.loads(sys.argv[1])
corner = Tessivar.max_bets(*table[:2])[3]
seconds = None
started = time.perf_counter()
if sys.argv[2] == "outcomes":
    Morandel.Morandel_Exact_Outcomes(unit, balance, goal, max_loss, corner)
    seconds = time.perf_counter() - started
elif sys.argv[2] == "decision" and hasattr(Morandel, "Morandel_Exact_Decision"):
    Morandel.Morandel_Exact_Decision(*table, balance, [goal], [max_loss], base_units=[unit])
    seconds = time.perf_counter() - started
print(json.dumps([seconds, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss]))
"""


def corner_limit():
    sys.path[:0] = [os.path.join(ROOT, "host")]
    import Tessivar
    return Tessivar.max_bets(*TABLE[:2])[3]


def command_solve(build, amounts, corner):
    unit, balance, goal, max_loss = amounts
    finished = subprocess.run(
        [os.path.join(build, "cli", "morandel"), "odds", "--base-unit", str(unit), "--balance",
         str(balance), "--goal", str(goal), "--max-loss", str(max_loss), "--max-corner",
         str(corner), "--json"], capture_output=True, text=True, check=True)
    report = json.loads(finished.stdout)
    return report["solve_milliseconds"] / 1000, report["chain"]["memory_bytes"] / 2 ** 20


def module_call(build, amounts, call):
    """The seconds of `call` and the child's peak resident MiB."""
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(
        [os.path.join(build, "python"), os.path.join(ROOT, "host")]))
    finished = subprocess.run([sys.executable, "-c", CHILD, json.dumps(amounts), call],
                              capture_output=True, text=True, check=True, env=environment)
    seconds, kib = json.loads(finished.stdout)
    return seconds, kib / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--against", help="another build's folder")
    parser.add_argument("--repeat", type=int, default=5, help="turns, the best time kept")
    options = parser.parse_args()
    builds = [("this build", BUILD)] + ([("against", options.against)] if options.against
                                        else [])
    corner = corner_limit()
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores; "
          f"corner-bet limit {corner}")
    best = {}
    for _ in range(options.repeat):
        for amounts in WORKLOADS:
            for name, build in builds:
                solve, memory = command_solve(build, amounts, corner)
                outcomes, outcomes_peak = module_call(build, amounts, "outcomes")
                decision, decision_peak = module_call(build, amounts, "decision")
                _, imported_peak = module_call(build, amounts, "none")
                for key, value in (("odds", solve), ("outcomes", outcomes),
                                   ("decision", decision)):
                    if value is not None:
                        kept = best.setdefault((name, amounts, key), value)
                        best[(name, amounts, key)] = min(kept, value)
                best[(name, amounts, "MiB")] = memory
                best[(name, amounts, "peaks")] = (outcomes_peak - imported_peak,
                                                  decision_peak - imported_peak)
    print(f"\n{'workload':26}{'build':>12}{'odds solve':>12}{'MiB':>8}{'Outcomes':>11}"
          f"{'decision':>11}{'figures cost':>14}{'peak MiB':>10}{'with figures':>14}"
          f"{'memory cost':>13}")
    for amounts in WORKLOADS:
        for name, _ in builds:
            figures = [best.get((name, amounts, key)) for key in ("odds", "MiB", "outcomes",
                                                                  "decision", "peaks")]
            solve, memory, outcomes, decision, (alone, with_figures) = figures
            cost = f"{decision / outcomes - 1:+.0%}" if decision else "-"
            shown = f"{decision:10.3f}s" if decision else f"{'-':>11}"
            memory_cost = f"{with_figures / alone - 1:+.0%}" if decision else "-"
            print(f"{' / '.join(map(str, amounts)):26}{name:>12}{solve:11.3f}s{memory:8.1f}"
                  f"{outcomes:10.3f}s{shown}{cost:>14}{alone:10.1f}{with_figures:14.1f}"
                  f"{memory_cost:>13}")
        if len(builds) == 2:
            ratios = [best[("this build", amounts, key)] / best[("against", amounts, key)]
                      for key in ("odds", "outcomes")]
            print(f"{'':26}{'ratio':>12}{ratios[0]:11.3f}x{'':8}{ratios[1]:10.3f}x")


if __name__ == "__main__":
    main()
