"""The load's checks of the shared generator, each forced to fail in a
fresh process: by MORANDEL_GENERATOR_FAULT, which spoils what one check
compares in the module's test build (build/fault_hooks; the module that
ships ignores it), and by surroundings in which a check fails of itself (a class of
the shared instance with one slot more, a randint that draws another way).
Whatever fails, every answer and the generator's state afterwards are the
plain model's on the same seeds; what changes is only the way taken: the
state read and written in place (no state tuple is made), through getstate
and setstate (a tuple of 625 ints), or every draw through random.randint."""
import json
import os
import subprocess
import sys
import textwrap

import pytest

import Morandel
import Tessivar
import models

# The build's folders of the module that ships and of its test build, side by side.
SHIPPED = os.path.dirname(Morandel.__file__)
FAULT_HOOKS = os.path.join(os.path.dirname(SHIPPED), "fault_hooks")

SLOTTED_CLASS = """
    import random
    class Slotted(random.Random):
        __slots__ = ("extra",)
    random.Random = Slotted
    random._inst = Slotted()
    for name in ("seed", "getstate", "setstate", "randint"):
        setattr(random, name, getattr(random._inst, name))
"""

# A generator that takes one bit more per draw and rejects more.
OTHER_DRAWS = """
    import random
    def randbelow(self, n):
        bits = n.bit_length() + 1
        drawn = self.getrandbits(bits)
        while drawn >= n:
            drawn = self.getrandbits(bits)
        return drawn
    random.Random._randbelow = random.Random._randbelow_with_getrandbits = randbelow
"""

RUN = """
import contextlib, io, json, random, sys, tracemalloc
import Morandel, Tessivar
sys.path[:0] = {model_path!r}
from models import evaluation as model

def randint_calls(run):
    calls = 0
    def profile(frame, event, arg):
        nonlocal calls
        calls += event == "call" and frame.f_code.co_name == "randint"
    sys.setprofile(profile)
    try:
        with contextlib.redirect_stdout(io.StringIO()):
            return run(), calls
    finally:
        sys.setprofile(None)

CANDIDATES = [0.5, 1, 2]
Tessivar.get_base_units = lambda casino, table, currency: CANDIDATES
CALLS = [(seed, lambda: Morandel.Morandel_Simulator(*amounts), lambda: model.simulator(*amounts))
         for seed in range(12) for amounts in [(1, 100, 10, 50), (0.1, 1000, 200, 500)]]
CALLS += [(3, lambda: Morandel.Morandel_Percentage(1, 100, 20, 50, 0, 0),
           lambda: model.goal_probability(1, 100, 20, 50)),
          (4, lambda: Morandel.Morandel_Optimal_Base_Unit("c", "t", "USD", 1000, 20, 400, 0),
           lambda: model.optimal_base_unit(CANDIDATES, 1000, 20, 400))]
agree, module_draws, model_draws = True, 0, 0
for seed, native, plain in CALLS:
    random.seed(seed)
    expected, drawn = randint_calls(plain)
    expected_state = random.getstate()
    random.seed(seed)
    got, calls = randint_calls(native)
    agree &= got == expected and random.getstate() == expected_state
    model_draws += drawn
    module_draws += calls

tracemalloc.start()
for _ in range(3):
    tracemalloc.reset_peak()
    Morandel.Morandel_Simulator(1, 100, 0.01, 50)
print(json.dumps({{"agree": agree, "module_draws": module_draws, "model_draws": model_draws,
                  "peak": tracemalloc.get_traced_memory()[1]}}))
"""

STATE_TUPLE = 625 * 28  # bytes of the ints of a getstate() tuple, at least

CASES = [
    # label, the module's folder, fault, prepared before the import, expected way
    ("all checks pass", SHIPPED, "", "", "in place"),
    ("the module that ships ignores a fault", SHIPPED, "draws", "", "in place"),
    ("all checks pass in the test build", FAULT_HOOKS, "", "", "in place"),
    ("layout", FAULT_HOOKS, "layout", "", "getstate and setstate"),
    ("read", FAULT_HOOKS, "read", "", "getstate and setstate"),
    ("write", FAULT_HOOKS, "write", "", "getstate and setstate"),
    ("draws", FAULT_HOOKS, "draws", "", "randint"),
    ("the shared instance's class with a slot more", SHIPPED, "", SLOTTED_CLASS,
     "getstate and setstate"),
    ("randint drawing another way", SHIPPED, "", OTHER_DRAWS, "randint"),
]


def run(module_folder, prepare, fault):
    path = [module_folder, os.path.dirname(Tessivar.__file__)]
    script = textwrap.dedent(prepare) + RUN.format(
        model_path=[os.path.dirname(os.path.dirname(models.__file__))])
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(path), MORANDEL_GENERATOR_FAULT=fault)
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                            env=env, timeout=300)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


@pytest.mark.parametrize("label, module_folder, fault, prepare, way", CASES,
                         ids=[case[0] for case in CASES])
def test_a_failed_check_keeps_the_answers_and_takes_the_slower_way(label, module_folder, fault,
                                                                   prepare, way):
    outcome = run(module_folder, prepare, fault)
    assert outcome["agree"]
    assert outcome["model_draws"] > 1000
    if way == "randint":
        assert outcome["module_draws"] == outcome["model_draws"]
    else:
        assert outcome["module_draws"] == 0
        assert (outcome["peak"] > STATE_TUPLE) == (way == "getstate and setstate"), outcome
