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
import models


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
    # The installer's load with its deliberate change: the option goes in
    # unless the line after the first anchor line already holds it.
    "Add_strategy_Morandel": """
        import importlib.util
        import os
        import sys
        from models import installer as installer_model
        option = '<option value="Morandel">Morandel</option>'
        code1 = "\\n" + " " * 44 + option + "\\n"
        base_path = getattr(sys, "_MEIPASS", os.path.dirname(
            importlib.util.find_spec("Add_strategy_Morandel").origin))
        file_path_html = os.path.join(base_path, "index.html")
        file_path_js = os.path.join(base_path, "scripts.js")
        anchor = '<option value="Varekine">Varekine</option> '
        try:
            with open(file_path_html) as page:
                lines = page.readlines()
        except Exception:
            lines = []
        at = next((i for i, line in enumerate(lines) if anchor in line), None)
        if at is None or at + 1 >= len(lines) or option not in lines[at + 1]:
            installer_model.add_code_after_line(file_path_html, code1, anchor)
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

# The installer finds its page in sys._MEIPASS: a folder of the test's own,
# emptied at the start of each run, holding `page` as index.html.
PAGE_FOLDER = """
    import os, shutil
    folder = os.environ["MORANDEL_PAGE_FOLDER"]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    sys._MEIPASS = folder
"""


def page(content):
    return PAGE_FOLDER + f"""
    with open(os.path.join(folder, "index.html"), "wb") as file:
        file.write({content!r})
"""


ANCHORED_PAGE = b'<select>\n    <option value="Varekine">Varekine</option> \n</select>\n'
OPTION_ADDED = ANCHORED_PAGE.replace(
    b"</option> \n", b'</option> \n' + b" " * 44 + b'<option value="Morandel">Morandel</option>\n')
SHOWS_PAGE = """
    with open(os.path.join(folder, "index.html"), "rb") as file:
        print(file.read())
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
    ("Add_strategy_Morandel", "a page with the anchor", page(ANCHORED_PAGE), SHOWS_PAGE),
    ("Add_strategy_Morandel", "the option already there", page(OPTION_ADDED), SHOWS_PAGE),
    ("Add_strategy_Morandel", "a page without the anchor", page(b"<select>\n</select>\n"),
     SHOWS_PAGE),
    ("Add_strategy_Morandel", "an undecodable page", page(b"\xff\xfe\n"), SHOWS_PAGE),
    ("Add_strategy_Morandel", "no page", PAGE_FOLDER, ""),
    ("Add_strategy_Morandel", "the page a folder", PAGE_FOLDER + """
    os.mkdir(os.path.join(folder, "index.html"))
""", ""),
    ("Add_strategy_Morandel", "sys._MEIPASS a number", "sys._MEIPASS = 5", ""),
    ("Add_strategy_Morandel", "sys._MEIPASS bytes", "sys._MEIPASS = b'/nowhere'", ""),
    ("Add_strategy_Morandel", "print raising for a missing anchor", page(b"<p>\n") + """
    import builtins
    def failing(*args):
        raise RuntimeError("no console")
    builtins.print, print = failing, builtins.print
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


def run(prepare, body, module, then="", page_folder=""):
    path = [os.path.dirname(Morandel.__file__), os.path.dirname(Tessivar.__file__),
            os.path.dirname(os.path.dirname(models.__file__))]
    script = "import sys\n" + textwrap.dedent(prepare) + REPORT.format(
        body=textwrap.indent(textwrap.dedent(body), "    "), module=module,
        then=textwrap.indent(textwrap.dedent(then), "    "))
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                            env=dict(os.environ, PYTHONPATH=os.pathsep.join(path),
                                     MORANDEL_PAGE_FOLDER=page_folder), timeout=120)
    assert result.returncode == 0, f"the process ended with {result.returncode}:\n{result.stderr}"
    return result.stdout.splitlines()


@pytest.mark.parametrize("module, label, prepare, then", CASES,
                         ids=[f"{module}: {label}" for module, label, _, _ in CASES])
def test_an_import_ends_as_the_plain_reading(module, label, prepare, then, tmp_path):
    folder = str(tmp_path / "pages")
    imported = run(prepare, f"import {module}", module, then, folder)
    reading = run(prepare, READINGS[module], "no module", then if module != "Morandel" else "",
                  folder)
    ending = next(i for i, line in enumerate(reading) if line.startswith(("imported", "raised")))
    # the lines that the load printed, then how it ended
    assert imported[:ending + 1] == reading[:ending + 1]
    if imported[ending] == "imported":
        expected = reading[ending + 1:] if module != "Morandel" else (["yes"] if then else [])
        assert imported[ending + 1:] == expected
    else:
        assert imported[ending + 1] == "nothing left"
