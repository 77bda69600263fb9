"""Module Morandel declares that it runs in sub-interpreters, each with its
own GIL: it keeps nothing process-wide, only per-module state. An isolated
interpreter refuses to import a module that does not declare this, so the
import itself checks the declaration; running the callables in several such
interpreters at once, truly in parallel, checks that it holds.

Each run is a separate process. Its main interpreter imports the module
first, as a host does: CPython 3.12.1 crashes at exit when an isolated
interpreter is the first in a process to import datetime (whose C part
cannot be loaded there), whatever module asks for it."""
import os
import subprocess
import sys

import Morandel
import Tessivar

PRELUDE = """
import threading
import Morandel
try:
    import _interpreters as interpreters
    run, legacy = interpreters.exec, lambda: interpreters.create("legacy")
except ImportError:
    import _xxsubinterpreters as interpreters
    run, legacy = interpreters.run_string, lambda: interpreters.create(isolated=False)

def in_interpreter(make, code):
    interpreter = make()
    try:
        failure = run(interpreter, code)
        assert failure is None, failure
    finally:
        interpreters.destroy(interpreter)
"""

# Every callable from a seed, and the generator's next number after them:
# the same wherever they run. Printed as "label|answers".
CALLS = """
import contextlib, io, random
import Morandel
random.seed({seed})
with contextlib.redirect_stdout(io.StringIO()):
    answers = (Morandel.Morandel_Simulator(1, 100, 10, 50),
               Morandel.Morandel_Percentage(0.01, 2 * 10**5, 4 * 10**4, 10**5, 0, 0),
               Morandel.Morandel_Optimal_Base_Unit("Demo_Casino", "Demo Table", "USD",
                                                   100, 2, 50, None))
# One write of the whole line: interpreters running at once share the
# file, and print() writes its end apart when the output is unbuffered.
import sys
sys.stdout.write(f"{label}| {{answers}} {{random.random()}}\\n")
sys.stdout.flush()
"""


def run_process(script):
    """{label: [answers, ...]} of the lines that the script printed."""
    path = [os.path.dirname(Morandel.__file__), os.path.dirname(Tessivar.__file__)]
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(path))
    result = subprocess.run([sys.executable, "-c", PRELUDE + script], capture_output=True,
                            text=True, env=env, timeout=600)
    assert result.returncode == 0, result.stderr
    printed = {}
    for line in result.stdout.splitlines():
        label, answer = line.split("|", 1)
        printed.setdefault(label, []).append(answer)
    return printed


def test_each_kind_of_interpreter_gives_the_main_interpreters_answers():
    printed = run_process(
        f"in_interpreter(interpreters.create, {CALLS.format(seed=7, label='isolated')!r})\n"
        f"in_interpreter(legacy, {CALLS.format(seed=7, label='legacy')!r})\n"
        + CALLS.format(seed=7, label="main"))
    assert printed["isolated"] == printed["legacy"] == printed["main"]


def test_isolated_interpreters_in_parallel_each_give_the_answers_of_their_seed():
    seeds = [3, 5, 3, 5, 11, 11]
    codes = [CALLS.format(seed=seed, label=seed) for seed in seeds]
    printed = run_process(
        f"threads = [threading.Thread(target=in_interpreter, args=(interpreters.create, code))\n"
        f"           for code in {codes!r}]\n"
        "for thread in threads: thread.start()\n"
        "for thread in threads: thread.join()\n"
        + "".join(CALLS.format(seed=seed, label=f"main {seed}") for seed in set(seeds)))
    for seed in set(seeds):
        assert printed[str(seed)] == printed[f"main {seed}"] * seeds.count(seed)


def test_a_name_replaced_in_one_interpreter_stays_there():
    printed = run_process(
        "in_interpreter(interpreters.create, '''\n"
        "import contextlib, io, Morandel\n"
        "Morandel.Morandel_Simulator = lambda *args: 'yes'\n"
        "with contextlib.redirect_stdout(io.StringIO()):\n"
        "    estimate = Morandel.Morandel_Percentage(1, 100, 10, 5, 0, 0)\n"
        "print('isolated|', estimate, flush=True)\n"
        "''')\n"
        "import contextlib, io\n"
        "with contextlib.redirect_stdout(io.StringIO()):\n"
        "    estimate = Morandel.Morandel_Percentage(1, 100, 10, 5, 0, 0)\n"
        "print('main|', estimate)\n")
    # A first stake of 8 does not fit under a loss limit of 5: no session
    # reaches the goal, unless the simulator is replaced.
    assert printed == {"isolated": [" 100.0"], "main": [" 0.0"]}
