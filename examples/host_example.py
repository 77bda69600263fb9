"""A host application's use of the Morandel modules, run on the stand-in host.

    cmake --install build --prefix /tmp/morandel
    python3.12 examples/host_example.py /tmp/morandel

The host puts its page beside the installer's module and imports the installer, which adds
the Morandel option to the page; it saves the settings form, asks for the probability of
reaching the goal and for the best base unit of the table, and plays one live session on a
worker thread. The stand-in host's table runs on an accelerated clock here, so that the
session takes a moment instead of hours (20 s a spin).
"""
import concurrent.futures
import contextlib
import glob
import json
import os
import shutil
import sqlite3
import sys
import tempfile

if len(sys.argv) != 2:
    sys.exit(__doc__)
MODULES = os.path.abspath(sys.argv[1])  # the folder that `cmake --install` filled
if not glob.glob(os.path.join(glob.escape(MODULES), "Morandel.*")):
    sys.exit(f"{MODULES} holds no Morandel module: install the build there first with\n"
             f"    cmake --install build --prefix {MODULES}")
STAND_IN_HOST = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "host")
sys.path[:0] = [MODULES, STAND_IN_HOST]
import Morandel  # noqa: E402  (it loads the host's Tessivar and Live_Graph)
import Tessivar  # noqa: E402
import sim_clock  # noqa: E402  (the stand-in host's clock: sleeping moves it on at once)

# The user's application data folder: set by Windows; elsewhere the example makes one.
os.environ.setdefault("APPDATA", tempfile.mkdtemp(prefix="morandel-example-"))
DATA_FOLDER = os.path.join(os.environ["APPDATA"], "Ostrivel_Roulette")

CASINO, TABLE, CURRENCY = "Demo_Casino", "Demo Table", "USD"
BALANCE, GOAL, MAX_LOSS = 1000, 100, 400
WAIT = 2  # the settings form's wait count: uncovered numbers in a row before a progression
HOST_VERSION = "1.0"  # handed back unchanged to the host's chip operations
TO_ADDR = "player@example.com"


def install_strategy_option():
    """The page must lie beside the installer's module (or, in a frozen host, in
    sys._MEIPASS) when the installer is imported: the import adds the option to it."""
    page = os.path.join(MODULES, "index.html")
    shutil.copy(os.path.join(STAND_IN_HOST, "index.html"), page)
    import Add_strategy_Morandel  # noqa: F401  (imported for its edit of the page)
    with open(page) as text:
        [option] = [line.strip() for line in text if 'value="Morandel"' in line]
    print(f"{page}: {option}")


def save_settings_form(wait):
    """Save the form before starting a session with number 0: a JSON object of the form's
    fields, written under another name and renamed into place so that the session never
    reads half a form."""
    os.makedirs(DATA_FOLDER, exist_ok=True)
    form_file = os.path.join(DATA_FOLDER, "form_data.txt")
    with open(form_file + ".new", "w") as form:
        json.dump({"wait": str(wait)}, form)
    os.replace(form_file + ".new", form_file)


def last_session_record():
    """The summary row that the stand-in host stored at the end of the session."""
    records = os.path.join(DATA_FOLDER, Tessivar.RECORDS_FILE)
    with contextlib.closing(sqlite3.connect(records)) as db:
        return db.execute("SELECT outcome, final_balance, total_time FROM sessions"
                          " ORDER BY id DESC LIMIT 1").fetchone()


def main():
    install_strategy_option()
    print(f"Morandel: {Morandel.__file__}")

    per_cent = Morandel.Morandel_Percentage(1, BALANCE, GOAL, MAX_LOSS, None, None)
    print(f"Reaching the goal with base unit 1: {per_cent:.1f} %")
    unit, best = Morandel.Morandel_Optimal_Base_Unit(CASINO, TABLE, CURRENCY,
                                                     BALANCE, GOAL, MAX_LOSS, None)
    print(f"Best base unit at {CASINO} / {TABLE}: {unit:g} {CURRENCY} ({best:.1f} %)")

    save_settings_form(WAIT)
    sim_clock.install()
    # Every callable blocks its thread until it is done: keep the interface's thread free.
    with concurrent.futures.ThreadPoolExecutor(max_workers=1) as worker:
        session = worker.submit(Morandel.Morandel_Strategy, CASINO, TABLE, CURRENCY, unit,
                                BALANCE, GOAL, MAX_LOSS, 0, TO_ADDR, HOST_VERSION, True)
        session.result()  # the session's error, if any, is raised here
    outcome, final_balance, total_time = last_session_record()
    print(f"Session: {outcome}, final balance {final_balance:.2f} {CURRENCY}"
          f" after {total_time} of table time")
    print(f"Records and report: {DATA_FOLDER}")


if __name__ == "__main__":
    main()
