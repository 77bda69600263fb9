"""A frozen host: the installed modules, the host's own modules and its page in the folder
that the packager unpacks to (sys._MEIPASS, on the path), each start a fresh interpreter
that sees nothing else. The import edits the page there and a short session plays."""
import contextlib
import glob
import os
import shutil
import sqlite3
import sys

from installation import ROOT, run_fresh

# The frozen host's start: what the packager's boot code sets, then the host's own imports.
START = """
import sys
bundle = sys.argv[1]
sys.frozen, sys._MEIPASS = True, bundle
sys.path.insert(0, bundle)
import Add_strategy_Morandel, Morandel, Tessivar, sim_clock
print(Add_strategy_Morandel.__file__)
print(Morandel.__file__)
sim_clock.install()
Tessivar.configure(seed=7)
Morandel.Morandel_Strategy("Demo_Casino", "Demo Table", "USD", 1, 100, 5, 50, 1,
                           "player@example.com", "1.0", False)
"""
OPTION = '<option value="Morandel">Morandel</option>'


def bundle_folder(installed, app):
    """The layout of a packaged host: the executable's folder, and the unpacked files in
    its _internal/ folder."""
    bundle = app / "_internal"
    bundle.mkdir(parents=True)
    for module in glob.glob(str(installed / "*.abi3.so")):
        shutil.copy(module, bundle)
    host = os.path.join(ROOT, "host")
    for name in os.listdir(host):
        if name.endswith((".py", ".json", ".html")):
            shutil.copy(os.path.join(host, name), bundle)
    return bundle


def test_frozen_host_edits_its_page_and_plays(installed, tmp_path):
    bundle = bundle_folder(installed, tmp_path / "app")
    for start in (1, 2):
        appdata = tmp_path / f"appdata{start}"
        finished = run_fresh([sys.executable, "-I", "-S", "-c", START, bundle], appdata,
                             cwd=tmp_path)
        assert (finished.returncode, finished.stderr) == (0, ""), start
        module_files = finished.stdout.splitlines()
        assert [os.path.dirname(name) for name in module_files] == [str(bundle)] * 2
        # The page persists in a folder laid out once: each start leaves one option.
        with open(bundle / "index.html") as page:
            assert page.read().count(OPTION) == 1
        records = appdata / "Ostrivel_Roulette" / "Tessivar_records.sqlite3"
        with contextlib.closing(sqlite3.connect(records)) as db:
            [(outcome,)] = db.execute("SELECT outcome FROM sessions")
        assert outcome in ("Won", "Lost", "Table Limit", "Tied")
