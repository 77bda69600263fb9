"""A module's import in hostile surroundings, each case in a fresh process
(a crash is a failure that names the case): the host's modules missing or
raising, the interpreter's facilities blocked or replaced. The import ends
as the plain reading of the module's load ends, with the same exception
(type and message) or with none; a failed import leaves nothing behind, and
a successful one leaves a module that works.

To cover another module: its plain reading in READINGS, its cases in CASES.
"""
import os
import subprocess
import sys
import textwrap

import pytest

import Morandel
import Tessivar

READINGS = {
    "Morandel": """
        import Tessivar
        import time
        import random
        import Live_Graph
        import json
        import os
        from datetime import datetime
    """,
}

BROKEN_HOST = """
    import os, sys, tempfile
    folder = tempfile.mkdtemp()
    with open(os.path.join(folder, "Tessivar.py"), "w") as module:
        module.write("raise RuntimeError('the host failed to start')\\n")
    sys.path.insert(0, folder)
"""

# Checked after a successful import: the module's simulator draws through
# whatever random.randint now is.
SIMULATES = """
    import random
    random.randint = lambda low, high: 8
    print(Morandel.Morandel_Simulator(1, 100, 10, 50))
"""

CASES = [
    ("Morandel", "everything in place", "", SIMULATES),
    ("Morandel", "the host's table module missing", "sys.modules['Tessivar'] = None", ""),
    ("Morandel", "the host's chart module missing", "sys.modules['Live_Graph'] = None", ""),
    ("Morandel", "the host's table module raising", BROKEN_HOST, ""),
    ("Morandel", "random blocked", "sys.modules['random'] = None", ""),
    ("Morandel", "json blocked", "sys.modules['json'] = None", ""),
    ("Morandel", "random replaced by a module with randint alone", """
        import types
        import Tessivar, Live_Graph  # the host's own modules load first
        replacement = types.ModuleType("random")
        replacement.randint = lambda low, high: 5
        sys.modules["random"] = replacement
    """, SIMULATES),
    ("Morandel", "the generator's C part blocked after random", """
        import random
        sys.modules["_random"] = None
    """, SIMULATES),
    ("Morandel", "datetime without its type", """
        import types
        import Tessivar, Live_Graph  # the host's own modules load first
        sys.modules["datetime"] = types.ModuleType("datetime")
    """, ""),
]

REPORT = """
try:
{body}
except Exception as error:
    print("raised", type(error).__name__, error)
    print("left behind" if {module!r} in sys.modules else "nothing left")
else:
    print("imported")
{then}"""


def run(prepare, body, module, then=""):
    path = [os.path.dirname(Morandel.__file__), os.path.dirname(Tessivar.__file__)]
    script = "import sys\n" + textwrap.dedent(prepare) + REPORT.format(
        body=textwrap.indent(textwrap.dedent(body), "    "), module=module,
        then=textwrap.indent(textwrap.dedent(then), "    "))
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                            env=dict(os.environ, PYTHONPATH=os.pathsep.join(path)), timeout=120)
    assert result.returncode == 0, f"the process ended with {result.returncode}:\n{result.stderr}"
    return result.stdout.splitlines()


@pytest.mark.parametrize("module, label, prepare, then", CASES,
                         ids=[f"{module}: {label}" for module, label, _, _ in CASES])
def test_an_import_ends_as_the_plain_reading(module, label, prepare, then):
    imported = run(prepare, f"import {module}", module, then)
    reading = run(prepare, READINGS[module], "no module")
    assert imported[0] == reading[0]
    if imported[0] == "imported":
        assert imported[1:] == (["yes"] if then else [])
    else:
        assert imported[1] == "nothing left"
