"""Runs the built `morandel` command for the tests."""
import json
import os
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
BUILD = os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build"))
PROGRAM = os.path.join(BUILD, "cli", "morandel")

# What the module and the command both say of amounts that have no plan in cents.
OUTSIDE_CENTS = ("the amounts cannot be followed to the cent: the exact odds take finite amounts, "
                 "balances below 10995116277.76 (2^40 cents) and at most 63 doublings of the "
                 "stake")


def run(*arguments):
    """The finished process; a hang fails the test through the timeout."""
    return subprocess.run([PROGRAM, *map(str, arguments)], capture_output=True, text=True,
                          timeout=120)


def report(*arguments):
    """The command's JSON report, which it must give with status 0."""
    finished = run(*arguments, "--json")
    assert finished.returncode == 0, finished.stderr
    return json.loads(finished.stdout)


def amount_options(base_unit, balance, goal, max_loss):
    return ["--base-unit", base_unit, "--balance", balance, "--goal", goal, "--max-loss", max_loss]


def wait_until_watching(pid, past_seconds):
    """Returns once the command's process catches Ctrl+C (it does from the start of its
    work to its end) and has run for `past_seconds` by its own start time; for work that
    cannot end by itself sooner. The process's own account, read from /proc, tells both."""
    ticks = os.sysconf("SC_CLK_TCK")
    while True:
        with open(f"/proc/{pid}/status") as status:
            caught = next(int(line.split()[1], 16) for line in status if line.startswith("SigCgt:"))
        with open(f"/proc/{pid}/stat") as stat:
            started = int(stat.read().rsplit(")", 1)[1].split()[19]) / ticks
        with open("/proc/uptime") as uptime:
            age = float(uptime.read().split()[0]) - started
        if caught & (1 << (2 - 1)) and age >= past_seconds:  # SIGINT is signal 2
            return
        time.sleep(0.01)
