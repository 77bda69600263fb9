"""The README's main job: every mistake in its options is one line and exit status 2,
before any work; a played session's lines add up to the table's own account; an error at
the end and Ctrl+C are one line each; temporary data folders go unless kept."""
import math
import os
import random
import re
import signal
import socket
import statistics
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from fractions import Fraction

import pytest

import Live_Graph
import Morandel
import Tessivar
import demo
import demo_plan
import demo_view
import session_words
import tessivar_records

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(__file__)), "odds"))
import morandel_command  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(__file__))))
SPIN_LINE = re.compile(r" *(\d+) +(\d+) +([\d,.]+) +([+-][\d,.]+) +([\d,.]+) +(end|[\d,.]+) *(\d*)")
SMALL_SESSION = ["--balance", "200", "--goal", "20", "--max-loss", "100", "--seed", "4"]


def stored_sessions(appdata):
    """The rows that the host stored in this data folder, through its own reading."""
    Tessivar.configure(data_dir=str(appdata / "Ostrivel_Roulette"))
    try:
        return Tessivar.stored_sessions()
    finally:
        Tessivar.reset()


def the_chart(appdata):
    """The one balance chart in the data folder of APPDATA."""
    [path] = (appdata / "Ostrivel_Roulette").glob("balance-*.svg")
    return path


def chart_texts(path):
    """The texts of a balance chart by their ids."""
    root = ElementTree.parse(path).getroot()
    return {element.get("id"): "".join(element.itertext())
            for element in root.iter("{http://www.w3.org/2000/svg}text")}


def told(lines):
    return dict(line.split(": ", 1) for line in lines if ": " in line and line[0] != " ")


def outcome_of(said):
    """The outcome's name, without the reason beside it."""
    return said["Outcome"].split(" (", 1)[0]


@pytest.mark.parametrize("options, named", [
    (["--casino", "Nowhere"], r"--casino 'Nowhere'.*Stake_us: 'Roulette Classic' \(USD\)"),
    (["--table", "Penny Roulette"], r"--table 'Penny Roulette' is not a table of Demo_Casino, "
     r"whose tables are 'Demo Table' \(USD EUR\) \('Penny Roulette' is at Varnholt_Casino\)"),
    (["--casino", "Stake_us"], r"--table 'Demo Table' \(the default\) is not a table of "
     r"Stake_us, whose tables are 'Roulette Classic' \(USD\), 'Speed Roulette' \(USD SC\) \(see"),
    (["--currency", "GBP"], r"--currency 'GBP' .* which plays USD, EUR"),
    (["--casino", "Varnholt_Casino", "--table", "Penny Roulette"],
     r"--currency 'USD' \(the default\) is not played at .*, which plays EUR"),
    (["--casino", "Stake_us", "--table", "Roulette Classic", "--base-unit", "0.05"],
     r"--base-unit 0.05 cannot be laid .* multiple of 0.1"),
    (["--base-unit", "0"], "--base-unit"), (["--base-unit", "-1"], "--base-unit"),
    (["--base-unit", "0.015"], "--base-unit"), (["--base-unit", "nan"], "--base-unit"),
    (["--balance", "nan"], "--balance: 'nan' is not a finite"),
    (["--balance", "inf"], "--balance"), (["--balance", "1e30"], "--balance: '1e30' is above"),
    (["--balance", "-100"], "--balance: '-100' is negative"), (["--goal", "-inf"], "--goal"),
    (["--max-loss", "ten"], "--max-loss: 'ten' is not a number"),
    (["--balance", "1,000"], r"--balance: '1,000' is not a number \(no commas"),
    (["--wait", "-1"], "--wait"), (["--wait", "2.5"], "--wait"),
    (["--seed", "x"], "--seed"),
    (["--to-addr", ""], "--to-addr: '' is not an e-mail address"),
    (["--to-addr", "player.example.org"], "--to-addr"), (["--to-addr", "player@"], "--to-addr"),
    (["--to-addr", "a player@example.org"], "--to-addr"),
    (["--decide=yes"], "argument --decide: ignored explicit argument 'yes'"),
    # Twice the goal, which --decide weighs, beyond the largest amount.
    (["--decide", "--goal", "5000000.01"], r"--decide weighs twice --goal 5,000,000.01, which "
     r"is above 10,000,000: with --decide the goal is 5,000,000 at the most \(see --help\)$"),
])
def test_a_mistake_is_one_line_and_status_2_before_any_work(main_job, monkeypatch, options,
                                                            named):
    def no_work(*arguments):
        raise AssertionError("the main job started working on a mistaken option")

    for name in ("Morandel_Percentage", "Morandel_Optimal_Base_Unit", "Morandel_Strategy",
                 "Morandel_Exact_Decision"):
        monkeypatch.setattr(Morandel, name, no_work)
    status, out, err = main_job(*options)
    assert status == 2 and out == []
    [line] = err.splitlines()
    assert re.search(named, line), line


def test_help_shows_every_default_and_table(main_job):
    status, out, _ = main_job("--help")
    text = " ".join(" ".join(out).split())
    assert status == 0
    for default in ("default: Demo_Casino", "default: 1000.00", "default: 100.00",
                    "default: 400.00", "saves with 2; default: 2", "default: 1)",
                    "(9 at the most;",
                    "default: the one recommended"):
        assert default in text
    for casino, tables in Tessivar.tables().items():  # what --casino, --table, --currency take
        for table, config in tables.items():
            assert f"{casino}: " in text and f"'{table}' ({' '.join(config['chips'])})" in text


def test_a_session_adds_up_to_the_table_and_its_records(main_job, tmp_path):
    status, lines, _ = main_job(*SMALL_SESSION, "--wait", "0")
    assert status == 0
    said = told(lines)
    assert said["Recommended base unit at Demo_Casino / Demo Table (USD)"]
    assert "the loss floor is 100.00" in lines[3] and "2 (--wait 0: from the saved" in lines[5]
    assert (tmp_path / "Ostrivel_Roulette" / "form_data.txt").stat().st_size == 0

    # Each spin line: the balance moves by what the layout won or lost, and the next line
    # stakes what this one announced.
    spin_lines = [SPIN_LINE.fullmatch(line) for line in lines]
    spin_lines = [match.groups() for match in spin_lines if match]
    start = next(line for line in lines if re.fullmatch(r" +0 +[\d,.]+ +[\d.]+ +1", line))
    balance, stake = (float(value.replace(",", "")) for value in start.split()[1:3])
    for spin, (shown, number, staked, result, after, next_stake, _) in enumerate(spin_lines, 1):
        assert int(shown) == spin and 0 <= int(number) <= 36
        assert float(staked) == stake
        assert round(balance + float(result), 2) == float(after.replace(",", ""))
        balance = float(after.replace(",", ""))
        stake = None if next_stake == "end" else float(next_stake.replace(",", ""))
    assert stake is None

    final, table = re.fullmatch(r"([\d,.]+) USD \(the table's own account: ([\d,.]+)\)",
                                said["Final balance"]).groups()
    assert float(final.replace(",", "")) == float(table.replace(",", "")) == balance
    played, waited, in_all, hours, minutes, seconds = map(int, re.fullmatch(
        r"(\d+), and (\d+) spent waiting \((\d+) spins in all\), session time "
        r"(\d\d):(\d\d):(\d\d)", said["Spins played"]).groups())
    assert played == len(spin_lines) and played + waited == in_all
    assert abs(3600 * hours + 60 * minutes + seconds - 20 * in_all) < 20  # a spin every 20 s
    for name in ("Records", "E-mail report", "Balance chart"):
        assert said[name].startswith(str(tmp_path))


def test_a_max_loss_above_the_balance_makes_a_floor_of_0_in_the_lines_and_the_chart(
        main_job, tmp_path):
    """The session never stakes money it does not have: the floor is 0.00, not -50.00."""
    status, lines, _ = main_job("--balance", "100", "--goal", "30", "--max-loss", "150",
                                "--base-unit", "1", "--seed", "3")
    assert status == 0
    assert "max loss       150.00: the loss floor is 0.00 (" in lines[3]
    texts = chart_texts(the_chart(tmp_path))
    assert texts["floor-label"] == "loss floor 0.00 USD"
    # Seed 3 loses: 55.00 is left, short of the stake 64.00.
    assert outcome_of(told(lines)) == "Lost"
    assert texts["standing"].endswith(" and 55.00 USD above the loss floor")


def test_a_session_that_plays_nothing_shows_its_start_and_its_end(main_job):
    # The first stake, 200.00, does not fit in a balance of 100.00.
    status, lines, _ = main_job("--balance", "100", "--base-unit", "25")
    assert status == 0
    spin_lines = [line.split() for line in lines if re.match(r" +0 ", line)]
    assert spin_lines == [["0", "100.00", "200.00", "1"], ["0", "100.00", "end"]]
    assert outcome_of(told(lines)) == "Tied"


@pytest.fixture
def refusing_smtp_server():
    return "127.0.0.1", 1  # nothing listens there


@pytest.fixture
def silent_smtp_server():
    """A port that takes connections and never answers on them: (host, port)."""
    with socket.create_server(("127.0.0.1", 0)) as listening:
        yield listening.getsockname()


@pytest.mark.parametrize("server, failure", [
    ("refusing_smtp_server", "ConnectionRefusedError"),
    ("silent_smtp_server", "SMTPServerDisconnected: Connection unexpectedly closed: timed out"),
])
def test_an_email_not_sent_is_one_line_after_the_outcome_and_the_records_stay(
        main_job, monkeypatch, tmp_path, request, server, failure):
    host, port = request.getfixturevalue(server)
    monkeypatch.setenv("TESSIVAR_SMTP_HOST", host)
    monkeypatch.setenv("TESSIVAR_SMTP_PORT", str(port))
    monkeypatch.setattr(tessivar_records, "SMTP_TIMEOUT", 0.5)
    status, lines, _ = main_job(*SMALL_SESSION)
    assert status == 1
    said = told(lines)
    assert outcome_of(said) in ("Won", "Lost", "Table Limit", "Tied")
    assert said["E-mail report"] == "not sent"
    sending = lines.index(f"Sending the e-mail report to player@example.org via {host}:{port}")
    assert lines[sending + 1].startswith("Outcome: ")
    assert lines[-1].startswith(f"The e-mail report was not sent: {failure}")
    [stored] = stored_sessions(tmp_path)
    assert stored["outcome"] == outcome_of(said)
    # The session stopped before it ran its chart; the caption has the outcome all the same.
    caption = chart_texts(the_chart(tmp_path))["caption"]
    assert caption == (f"Session finished: {stored['outcome']}, final balance "
                       f"{stored['final_balance']:,.2f} USD · Spins: {stored['spins'][-1]}")


def test_ctrl_c_while_the_report_is_sent_says_the_records_are_stored(main_job, monkeypatch,
                                                                     tmp_path):
    def interrupted(*arguments):
        raise KeyboardInterrupt

    monkeypatch.setattr(tessivar_records, "deliver", interrupted)
    status, lines, _ = main_job(*SMALL_SESSION)
    folder = tmp_path / "Ostrivel_Roulette"
    assert status == demo.INTERRUPTED
    assert re.fullmatch(
        rf"Interrupted during the sending of the e-mail report after \d+ settled spins and \d+ "
        rf"spent waiting: "
        rf"the session's row is stored in {re.escape(str(folder / Tessivar.RECORDS_FILE))}, its "
        rf"e-mail report was not sent; the balance chart so far is "
        rf"{re.escape(str(the_chart(tmp_path)))}", lines[-1])
    [stored] = stored_sessions(tmp_path)
    caption = chart_texts(the_chart(tmp_path))["caption"]
    assert caption.startswith(f"Session finished: {stored['outcome']}, final balance ")


def test_sessions_played_into_one_data_folder_keep_a_chart_each(main_job, tmp_path):
    charts = []
    for base_unit in ("0.5", "1"):
        status, lines, _ = main_job(*SMALL_SESSION, "--base-unit", base_unit, "--keep")
        assert status == 0
        charts.append(told(lines)["Balance chart"])
    assert sorted(charts) == sorted(map(str, (tmp_path / "Ostrivel_Roulette").glob("*.svg")))
    for base_unit, chart in zip(("0.50", "1.00"), charts):
        assert os.path.basename(chart).startswith(f"balance-Demo_Casino-Demo_Table-base_"
                                                  f"{base_unit}-")
        texts = chart_texts(chart)
        assert texts["heading"] == "Live Stats: Morandel at Demo_Casino / Demo Table"
        assert texts["under-heading"].startswith(f"base unit {base_unit} USD · started ")


@pytest.mark.parametrize("keep", [False, True])
def test_a_temporary_data_folder_goes_unless_kept(main_job, monkeypatch, tmp_path, keep):
    monkeypatch.delenv("APPDATA")
    monkeypatch.setattr(demo.tempfile, "tempdir", str(tmp_path))
    status, lines, _ = main_job(*SMALL_SESSION, *(["--keep"] if keep else []))
    assert status == 0
    folders = list(tmp_path.glob("morandel-demo-*"))
    if keep:
        [folder] = folders
        assert told(lines)["Records"].startswith(str(folder))
    else:
        assert folders == []
        assert "removed now (--keep keeps it)" in lines[-1]


BEFORE_A_SESSION = {
    # options: the recommendation's words, the warning's (None: no warning), the outcome's
    "first stake below the floor": (
        ["--base-unit", "100"], None, "Warning: the first stake, 800.00 (base unit 100), does "
        "not fit above the loss floor of 600.00 with the balance at 1,000.00: the session ends "
        "before its first spin", "Tied (the first stake, 800.00, did not fit above the loss "
        "floor of 600.00, with the balance at 1,000.00, the same as at the start)"),
    "first stake beyond the limit": (
        ["--base-unit", "200", "--balance", "5000", "--max-loss", "4000"], None,
        "Warning: the first stake, 1,600.00 (base unit 200), is beyond the table limit: its "
        "sixth, the corner bet, passes the table's 200.00; the session ends before its first "
        "spin", "Table Limit (the first stake, 1,600.00, was beyond the table limit: its sixth, "
        "the corner bet, would pass the table's 200.00; no stake was played)"),
    # Nine chips solved at 20000: seconds alone, minutes beside the other gates.
    "nothing wins": pytest.param(
        ["--balance", "20000", "--goal", "20000", "--max-loss", "10000"],
        "25, below 0.01 % of sessions won at this table, its limit included, as with every base "
        "unit of the table: about 100 % of sessions end at the table limit of 200.00",
        "Warning: with base unit 25, below 0.01 % of sessions are won at this table: about 100 % "
        "of sessions end at the table limit of 200.00", "Table Limit",
        marks=[pytest.mark.slow, pytest.mark.timeout(600)]),
}


@pytest.mark.parametrize("options, recommended, warning, outcome", BEFORE_A_SESSION.values(),
                         ids=BEFORE_A_SESSION.keys())
def test_what_the_player_reads_before_a_session_and_at_its_end(
        main_job, tmp_path, options, recommended, warning, outcome):
    """The recommendation against the exact figures, the warning as the last line before
    the session, and the outcome against the stored row."""
    status, lines, _ = main_job(*options, "--seed", "4")
    assert status == 0
    said = told(lines)
    shown = said["Recommended base unit at Demo_Casino / Demo Table (USD)"]
    if recommended:
        assert shown.startswith(recommended), shown
    live = next(at for at, line in enumerate(lines) if line.startswith("Live session at"))
    if warning:  # the last line before the session (a position limit's may come before)
        assert lines[live - 2:live] == [warning, ""]
    else:
        assert not any(line.startswith("Warning") for line in lines)
    [stored] = stored_sessions(tmp_path)
    assert said["Outcome"].startswith(outcome) and outcome.startswith(stored["outcome"])
    assert not any(re.search(r"(?<![\d.])0\.00 %", line) for line in lines)


def test_a_recommendation_that_scores_nothing_says_why(main_job):
    # A goal of 0 is reached before the first spin, yet every base unit is above it: none
    # is recommended, and the session plays the table's first chip.
    status, lines, _ = main_job("--goal", "0", "--seed", "4")
    assert status == 0
    at = next(index for index, line in enumerate(lines) if line.startswith(
        "No base unit recommended at Demo_Casino / Demo Table (USD): "))
    assert "above the goal 0" in lines[at]
    assert lines[at + 1] == "  the session plays the table's first chip, 0.01"
    assert "exactly 100.00 %" in lines[at + 2] and outcome_of(told(lines)) == "Won"


@pytest.mark.parametrize("amounts, table, played", [
    # The smallest base unit's chain is beyond the memory bound here (5e7 highs): simulated.
    # A large base unit played: a small one's chain without the table limit, which the odds
    # line's estimate plays, takes minutes here.
    (("1000000", "500000", "500000"), ("Demo_Casino", "Demo Table", "USD"), "25"),
    # The host's estimate picked 0.1 here, beyond the table limit.
    (("5000", "100", "4000"), ("Varnholt_Casino", "Penny Roulette", "EUR"), "1"),
])
# Nine candidates solved or simulated at a million, twice: about a minute alone, a few
# on the sanitized build, longer while the other gates run beside it.
@pytest.mark.slow
@pytest.mark.timeout(900)
def test_the_recommendation_is_that_of_morandel_best(main_job, amounts, table, played):
    balance, goal, max_loss = amounts
    casino, table_name, currency = table
    status, lines, _ = main_job("--balance", balance, "--goal", goal, "--max-loss", max_loss,
                                "--casino", casino, "--table", table_name,
                                "--currency", currency, "--seed", "4", "--base-unit", played)
    assert status in (0, 1) and not any("Traceback" in line for line in lines)
    best = morandel_command.report("best", "--balance", balance, "--goal", goal,
                                   "--max-loss", max_loss, "--casino", casino,
                                   "--table", table_name, "--currency", currency)["best"]
    recommended = next(line for line in lines if line.startswith("Recommended base unit"))
    assert f"): {best['base_unit']:g}, " in recommended
    won = session_words.per_cent(100 * best['goal_probability'])
    assert f"{won} of sessions won" in recommended
    # The chosen base unit's odds at the table, its limit included; the host's estimate
    # labelled as playing without it.
    chosen = morandel_command.report("odds", "--base-unit", played, "--balance", balance,
                                     "--goal", goal, "--max-loss", max_loss, "--casino", casino,
                                     "--table", table_name)
    figure = (chosen["exact"]["goal_probability"] if chosen["method"] == "exact"
              else chosen["simulated"]["goal_probability"])
    odds_line = next(line for line in lines if "its limit included;" in line)
    assert f"{session_words.per_cent(100 * figure)} at this table, its limit included" in odds_line
    assert "plays without the table limit" in odds_line


def test_an_error_of_the_host_during_the_session_is_one_line_and_status_1(
        main_job, monkeypatch):
    def full_disk(source, target):
        raise OSError(28, "No space left on device")

    # The chart cannot be drawn: its picture cannot take the place of the empty file.
    monkeypatch.setattr(Live_Graph.os, "replace", full_disk)
    status, lines, err = main_job(*SMALL_SESSION)
    assert status == 1 and err == ""
    assert re.fullmatch(r"Stopped during the live session after 0 settled spins and 0 spent "
                        r"waiting by OSError: .*No space left on device; no session row was "
                        r"stored and no e-mail report sent",
                        lines[-1]), lines[-1]


def test_an_appdata_that_cannot_hold_the_data_folder_is_one_line_and_status_2(
        main_job, monkeypatch, tmp_path):
    not_a_folder = tmp_path / "a-file"
    not_a_folder.write_text("")
    monkeypatch.setenv("APPDATA", str(not_a_folder))
    monkeypatch.setattr(Morandel, "Morandel_Optimal_Base_Unit", None)  # no work may start
    status, out, err = main_job()
    assert status == 2 and out == []
    [line] = err.splitlines()
    assert line.startswith(f"demo: APPDATA={str(not_a_folder)!r}: the data folder cannot be made")


def test_an_empty_appdata_counts_as_unset(main_job, monkeypatch, tmp_path):
    monkeypatch.setenv("APPDATA", "")
    monkeypatch.setattr(demo.tempfile, "tempdir", str(tmp_path / "temporary"))
    (tmp_path / "temporary").mkdir()
    (tmp_path / "cwd").mkdir()
    monkeypatch.chdir(tmp_path / "cwd")
    status, lines, _ = main_job(*SMALL_SESSION)
    assert status == 0 and "removed now (--keep keeps it)" in lines[-1]
    assert list((tmp_path / "cwd").iterdir()) == list((tmp_path / "temporary").iterdir()) == []


def test_the_expected_wait_agrees_with_a_step_by_step_count_and_with_drawn_spins():
    # One more spin, then the run either goes on (17/37) or starts again from nothing:
    # E(n) = (E(n - 1) + 1) * 37 / 17, counted exactly.
    rules = Morandel.Morandel_Session_Rules(100, 20, 50)
    expected = Fraction(0)
    for run in range(1, 200):
        expected = (expected + 1) * Fraction(37, 17)
        assert demo_plan.expected_wait_log10(run, rules) == pytest.approx(
            math.log10(expected.numerator) - math.log10(expected.denominator), abs=1e-12)
    wheel, covered = random.Random(5), set(range(20))  # any 20 of the 37 numbers
    waits = []
    for _ in range(20000):
        spins = run = 0
        while run < 3:
            spins += 1
            run = 0 if wheel.randrange(37) in covered else run + 1
        waits.append(spins)
    mean, spread = statistics.fmean(waits), statistics.stdev(waits) / math.sqrt(len(waits))
    assert abs(mean - 10 ** demo_plan.expected_wait_log10(3, rules)) < 4 * spread


def test_spin_lines_keep_their_columns_at_the_largest_balances():
    """Twice the largest balance the options allow, and the largest stake a table lets."""
    shown = []
    view = demo_view.SessionView([24_000, 48_000], 2,
                                 print_line=lambda *parts, **_: shown.append("".join(parts)))
    view.chart_updated([0], [20_000_000], 24_000)
    view.table_event({"event": "chip placed", "positions": ["corner"]})
    view.table_event({"event": "spin", "number": 36, "staked": 24_000, "returned": 0,
                      "balance": 19_976_000})
    view.chart_updated([0, 1], [20_000_000, 19_976_000], 0)
    assert "20,000,000.00" in shown[0] and "-24,000.00" in shown[1]

    def column_ends(line):
        return [word.end() for word in re.finditer(r"\S+", line.replace("next stake", "next_stake")
                                                   .replace("won/lost", "won_lost"))]

    header = column_ends(demo_view.HEADER)
    for line in shown:
        assert set(column_ends(line)) <= set(header), (demo_view.HEADER, line)


@pytest.mark.parametrize("fake_cmake, interrupt, status, told", [
    ("touch \"$STARTED\"; exec sleep 60", True, 130,
     r"Building \S+ \.\.\. interrupted after \d+ s"),
    # A build tool's answer to a Ctrl+C that this shell ignored (it runs in the background).
    ("touch \"$STARTED\"; exit 130", False, 130, r"Building \S+ \.\.\. interrupted after \d+ s"),
    ("touch \"$STARTED\"; echo 'no compiler here'; exit 1", False, 1,
     r"Building \S+ \.\.\. failed after \d+ s; the build's log:\nno compiler here"),
], ids=["interrupted", "interrupted-build-tool", "failed"])
def test_a_build_interrupted_is_one_line_and_a_failed_one_shows_its_log(
        tmp_path, fake_cmake, interrupt, status, told):
    """setup.sh with a cmake that builds nothing: Ctrl+C while it runs, or its failure."""
    (tmp_path / "bin").mkdir()
    cmake = tmp_path / "bin" / "cmake"
    cmake.write_text(f"#!/bin/sh\n{fake_cmake}\n")
    cmake.chmod(0o755)
    started = tmp_path / "started"
    environment = dict(os.environ, PATH=f"{tmp_path / 'bin'}:{os.environ['PATH']}",
                       STARTED=str(started))
    job = subprocess.Popen(["bash", os.path.join(ROOT, "scripts", "setup.sh"),
                            str(tmp_path / "build")], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True, env=environment,
                           start_new_session=True,
                           preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    if interrupt:
        while not started.exists():
            assert job.poll() is None, job.communicate()
        os.killpg(job.pid, signal.SIGINT)  # as Ctrl+C: the whole build gets it
    out, err = job.communicate(timeout=60)
    assert (job.returncode, out) == (status, "")
    assert re.fullmatch(told + "\n", err), err


INTERRUPTING_AN_IMPORT = """
import os, runpy, signal, sys

program, module, signal_name = sys.argv[1:]

class Interrupting:
    \"\"\"The signal (Ctrl+C's or another) as the module starts loading.\"\"\"
    def find_spec(self, name, path=None, target=None):
        if name == module:
            os.kill(os.getpid(), getattr(signal, signal_name))
        return None

sys.meta_path.insert(0, Interrupting())
sys.argv = [program]
runpy.run_path(program, run_name="__main__")
"""


@pytest.mark.parametrize("signal_name, status, by", [
    ("SIGINT", 130, ""), ("SIGTERM", 143, " by SIGTERM"), ("SIGHUP", 129, " by SIGHUP")])
def test_a_signal_while_the_modules_load_is_one_line(tmp_path, signal_name, status, by):
    environment = dict(os.environ, APPDATA=str(tmp_path))
    job = subprocess.run(
        ["bash", os.path.join(ROOT, "scripts", "python.sh"), "-c", INTERRUPTING_AN_IMPORT,
         os.path.join(ROOT, "demo", "demo.py"), "Morandel", signal_name], capture_output=True,
        text=True, env=environment,
        preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    assert (job.returncode, job.stdout, job.stderr) == (
        status, f"Interrupted{by} during the start: nothing was stored\n", "")
    assert list(tmp_path.iterdir()) == []


def test_ctrl_c_while_the_options_are_read_is_one_line(main_job, monkeypatch):
    def interrupted(*arguments):
        raise KeyboardInterrupt

    monkeypatch.setattr(demo.demo_options, "parse_arguments", interrupted)
    status, out, err = main_job()
    assert (status, out, err) == (
        demo.INTERRUPTED, ["Interrupted during the preparation: nothing was stored"], "")


PENNY = ["--casino", "Varnholt_Casino", "--table", "Penny Roulette", "--currency", "EUR",
         "--balance", "5000", "--goal", "100", "--max-loss", "4000"]


@pytest.mark.parametrize("options, base_unit, stake, chip, stopped_there", [
    # The recommendation stops where the session stops, at the split limit too: 5 then.
    (PENNY, 5, None, None, None),
    (PENNY + ["--base-unit", "0.05"], 0.05, "409.60", "51.20", 34.13),
    (PENNY + ["--base-unit", "0.5"], 0.5, None, None, None),    # 0.5: none reaches 409.60+
    ([], 0.2, None, None, None),                                # the defaults
])
def test_a_session_that_can_stake_a_chip_above_its_limit_is_warned_of_before_it_plays(
        main_job, options, base_unit, stake, chip, stopped_there):
    """The line after the recommendation gives the chance of the session played (the
    recommended base unit, or the chosen one) to reach a stake whose cheval chip is above
    the split limit: the chain stopped at that stake by a corner-bet limit of
    `stopped_there`; the warning is the last line before the session."""
    status, lines, _ = main_job(*options)
    assert status == 0
    live = lines.index(next(line for line in lines if line.startswith("Live session at")))
    recommended = next(at for at, line in enumerate(lines) if line.startswith("Recommended"))
    at = next(at for at in range(recommended, live) if lines[at].startswith("  with base unit"))
    shown = lines[at]
    if stake is None:
        assert shown == (f"  with base unit {base_unit:g} every chip of every stake that a "
                         f"session plays is within the table's limit for its position")
        assert lines[at + 1:live] == [""]
        assert not any(line.startswith("Warning") for line in lines)
        return
    amounts = [float(options[options.index(name) + 1]) for name in
               ("--balance", "--goal", "--max-loss")]
    chance = Morandel.Morandel_Exact_Outcomes(base_unit, *amounts, stopped_there)["Table Limit"]
    assert shown == (f"  with base unit {base_unit:g}, {chance:.2f} % of sessions reach the "
                     f"stake {stake}, whose cheval chip of {chip} is above the table's limit "
                     f"of 40.00 for it")
    assert lines[at + 1:live] == [
        f"Warning: in {chance:.2f} % of sessions the stake reaches {stake}, whose cheval chip "
        f"of {chip} the table's limit of 40.00 does not allow: the session stops before it, "
        f"at the table limit", ""]


@pytest.mark.parametrize("figure, shown", [(30.0442, "30.04 %"), (0.01, "0.01 %"),
                                           (0.005, "below 0.01 %"), (7.07e-259, "below 0.01 %"),
                                           (0, "0 %"), (100, "100.00 %")])
def test_a_small_chance_never_reads_as_a_true_0(figure, shown):
    assert session_words.per_cent(figure) == shown


COST_LINE = re.compile(r"  expected result with base unit ([\d.]+): a loss of ([\d,.]+) (\w+) on "
                       r"([\d,.]+) wagered; the expected result of every choice is a loss "
                       r"\(each bet returns 36/37 of its stake on average\)")
TIME_LINE = re.compile(r"  expected time at the table: ([\d,.]+) hours at 20 s a spin, waits "
                       r"included \(([\d,.]+) spins played and ([\d,.]+) waited\)")


@pytest.mark.parametrize("options, base_unit, wait", [
    ([], 0.2, 2),                                          # the recommended base unit
    (["--base-unit", "1", "--wait", "3"], 1, 3),
    (["--wait", "0"], 0.2, 2),                             # the settings form's wait
    # A split limit that stops the session before the corner-bet limit would.
    (PENNY + ["--base-unit", "0.05"], 0.05, 2),
])
def test_the_cost_before_a_session_is_the_decision_row_of_the_base_unit_played(
        main_job, options, base_unit, wait):
    """The expected loss, the amount wagered and the time at the table, waits included, as
    Morandel_Exact_Decision answers them for the session's one goal, max loss and base unit
    at the table's position limits, before the session; the loss also against
    Morandel_Exact_Outcomes there."""
    status, lines, _ = main_job(*options, "--seed", "4")
    assert status == 0
    given = {"--casino": "Demo_Casino", "--table": "Demo Table", "--currency": "USD",
             "--balance": "1000", "--goal": "100", "--max-loss": "400",
             **dict(zip(options[::2], options[1::2]))}
    casino, table, currency = given["--casino"], given["--table"], given["--currency"]
    amounts = [float(given[name]) for name in ("--balance", "--goal", "--max-loss")]
    limits = Tessivar.position_limits(casino, table)
    [row] = Morandel.Morandel_Exact_Decision(casino, table, currency, amounts[0], [amounts[1]],
                                             [amounts[2]], base_units=[base_unit], wait=wait,
                                             position_limits=limits)
    live = next(at for at, line in enumerate(lines) if line.startswith("Live session at"))
    [(at, cost)] = [(at, COST_LINE.fullmatch(line)) for at, line in enumerate(lines[:live])
                    if line.startswith("  expected result")]
    time = TIME_LINE.fullmatch(lines[at + 1])
    assert float(cost[1]) == base_unit and cost[3] == currency
    # Each figure as the row gives it, to the places printed.
    assert [cost[2], cost[4], *time.groups()] == [
        f"{row['expected_loss']:,.2f}", f"{row['expected_wagered']:,.2f}",
        f"{row['expected_hours']:,.2f}", f"{row['expected_spins']:,.1f}",
        f"{row['expected_waiting_spins']:,.1f}"]
    corner_limit = Tessivar.tables()[casino][table]["max_bets"][3]
    exact = Morandel.Morandel_Exact_Outcomes(base_unit, *amounts, corner_limit,
                                             position_limits=limits)
    assert float(cost[2].replace(",", "")) == pytest.approx(
        amounts[0] - exact["expected_final_balance"], abs=0.005)
