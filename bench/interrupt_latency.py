"""Prints how long Ctrl+C (SIGINT) takes to end a long piece of work, in each phase: the
`morandel odds` command and Morandel_Exact_Outcomes in a process of their own, the signal
sent after a given delay (the phase it lands in), the time from the signal to the end of
the process measured. Each is measured a few times; the largest is shown.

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

LARGE = ["--base-unit", "0.01", "--balance", "10000", "--goal", "2000", "--max-loss", "5000"]
HUGE = ["--base-unit", "0.01", "--balance", "10000000", "--goal", "1000000",
        "--max-loss", "5000000"]
COMMANDS = [
    ("command: building the chain (0.3 s in)", [PROGRAM, "odds", *LARGE], 0.3),
    ("command: solving the chain (3 s in)", [PROGRAM, "odds", *LARGE], 3.0),
    ("command: simulating beyond the bound (1 s in)", [PROGRAM, "odds", *HUGE], 1.0),
]
MODULE_CALL = ("import sys; sys.path[:0] = [{python!r}, {host!r}]; import Morandel\n"
               "try:\n    Morandel.Morandel_Exact_Outcomes({arguments})\n"
               "except KeyboardInterrupt:\n    sys.exit(130)\n")
MODULE = [
    ("module: building the chain (0.3 s in)", "0.01, 10000, 2000, 5000", 0.3),
    ("module: solving the chain (3 s in)", "0.01, 10000, 2000, 5000", 3.0),
    ("module: simulating beyond the bound (1 s in)", "0.01, 10000000, 1000000, 5000000", 1.0),
]


def latency(command, delay):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(delay)
    sent = time.perf_counter()
    process.send_signal(signal.SIGINT)
    status = process.wait()
    return time.perf_counter() - sent, status


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=3)
    repeat = parser.parse_args().repeat
    cases = COMMANDS + [
        (label, [sys.executable, "-c", MODULE_CALL.format(
            python=os.path.join(BUILD, "python"), host=os.path.join(ROOT, "host"),
            arguments=arguments)], delay) for label, arguments, delay in MODULE]
    print(f"{'phase':52} {'largest ms':>10} {'exit':>5}")
    for label, command, delay in cases:
        measured = [latency(command, delay) for _ in range(repeat)]
        print(f"{label:52} {1000 * max(seconds for seconds, _ in measured):>10.1f} "
              f"{measured[-1][1]:>5}", flush=True)


if __name__ == "__main__":
    main()
