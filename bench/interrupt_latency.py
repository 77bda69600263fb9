"""Prints how long Ctrl+C (SIGINT) takes to end a long piece of work, in each phase: the
`morandel odds` command (from the signal to the end of its process) and
Morandel_Exact_Outcomes (from the signal to the KeyboardInterrupt that the caller
catches, and to the end of its process), each in a process of its own, the signal sent
after each of a few delays (the phase it lands in). The largest over the delays and the
repeats is shown.

Run after a build, with the interpreter of scripts/find_python.sh 3.12:
  python3.12 bench/interrupt_latency.py [--repeat N]"""
import argparse
import os
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build"))
PROGRAM = os.path.join(BUILD, "cli", "morandel")

LARGE = (0.01, 10000, 2000, 5000)          # 5.2e10 states, about 250 MiB
NEAR_BOUND = (0.01, 14500, 2900, 7250)     # 2.5e11 states, sized just under 2048 MiB
HUGE = (0.01, 10000000, 1000000, 5000000)  # beyond the bound: simulated
BUILDING = (0.02, 0.05, 0.1, 0.15, 0.2, 0.25)
CASES = [
    ("building the chain", LARGE, BUILDING),
    ("solving the chain", LARGE, (0.8, 1.3)),
    ("solving a chain near the bound", NEAR_BOUND, (2.0, 5.0)),
    ("simulating beyond the bound", HUGE, (0.3, 0.5)),
]
MODULE_CALL = ("import sys, time; sys.path[:0] = [{python!r}, {host!r}]; import Morandel\n"
               "print('go', flush=True)\n"
               "try:\n    Morandel.Morandel_Exact_Outcomes({arguments})\n"
               "except KeyboardInterrupt:\n    print(time.monotonic(), flush=True)\n"
               "    sys.exit(130)\n")


def interrupted(command, delay):
    """(seconds to the caught KeyboardInterrupt or None, seconds to the process's end)."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    if command[0] == sys.executable:
        process.stdout.readline()
    time.sleep(delay)
    sent = time.monotonic()
    process.send_signal(signal.SIGINT)
    caught = process.stdout.read().strip()
    process.wait()
    ended = time.monotonic() - sent
    return (float(caught) - sent if command[0] == sys.executable else None), ended


def amounts(case):
    return dict(zip(("--base-unit", "--balance", "--goal", "--max-loss"), map(str, case)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=2)
    repeat = parser.parse_args().repeat
    module = [sys.executable, "-c"]
    print(f"{'phase':34} {'delays s':>26} {'command ms':>11} {'module ms':>10} "
          f"{'its end ms':>11}")
    for label, case, delays in CASES:
        command = [PROGRAM, "odds", *[part for pair in amounts(case).items() for part in pair]]
        call = module + [MODULE_CALL.format(python=os.path.join(BUILD, "python"),
                                            host=os.path.join(ROOT, "host"),
                                            arguments=", ".join(map(str, case)))]
        runs = [(delay, attempt) for delay in delays for attempt in range(repeat)]
        by_command = max(interrupted(command, delay)[1] for delay, _ in runs)
        by_module = [interrupted(call, delay) for delay, _ in runs]
        print(f"{label:34} {','.join(f'{d:g}' for d in delays):>26} {1000 * by_command:>11.1f} "
              f"{1000 * max(caught for caught, _ in by_module):>10.1f} "
              f"{1000 * max(ended for _, ended in by_module):>11.1f}", flush=True)


if __name__ == "__main__":
    main()
