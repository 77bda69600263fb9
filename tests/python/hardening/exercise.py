"""Every scenario of scenarios.py, a few times each: the Python side of the
valgrind run (scripts/valgrind.sh), which wants each callable's success and
error paths without the cost of a test run."""
import contextlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path[:0] = [HERE, ROOT]  # run as a script, outside pytest; the models are in ROOT

import hostile  # noqa: E402
import surface  # noqa: E402
from scenarios import SCENARIOS  # noqa: E402

REPEATS = 3


def main():
    for scenario in SCENARIOS:
        function = surface.CALLABLES[scenario.callable].function()
        for _ in range(REPEATS):
            with scenario.around():
                try:
                    function(*scenario.args, **scenario.kwargs)
                except scenario.raises or ():
                    pass
            hostile.RAISED.clear()
    print(f"{len(SCENARIOS)} scenarios, {REPEATS} times each")


if __name__ == "__main__":
    with open(os.devnull, "w") as sink, contextlib.redirect_stdout(sink):
        main()
