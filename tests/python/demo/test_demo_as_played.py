"""The main job as a player runs it, in a process of its own, its output parsed: the
longest wait it plays, a relative APPDATA, the signals that end it, the reason of each
outcome in words, and a bet that the table refuses."""
import os
import re
import signal
import subprocess
import sys
from fractions import Fraction

import pytest

import Tessivar
from test_demo import chart_texts, stored_sessions, the_chart

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(__file__))))
DEMO = os.path.join(ROOT, "demo", "demo.py")
SPIN_LINE = re.compile(r" *(\d+) +(\d+) +([\d,.]+) +([+-][\d,.]+) +([\d,.]+) +(end|[\d,.]+) *(\d*)")
PLAYS_NOTHING = ["--balance", "100", "--base-unit", "25"]  # the first stake, 200.00, never fits

# Runs the main job with the stand-in host changed at the moment the job configures it:
# "as it is"; "holding 10.00" (the table's account, whatever the session was told);
# "showing 0" (the wheel lands on the covered 0 for a million spins, so a wait never ends);
# or a signal's name (the signal arrives there, before the session).
WITH_THE_TABLE = """
import os, runpy, signal, sys
import Tessivar

program, table, *options = sys.argv[1:]
configure = Tessivar.configure

def configured(**settings):
    configure(**settings)
    if table == "holding 10.00":
        configure(table_balance=10)
    elif table == "showing 0":
        Tessivar.queue_results("Demo_Casino", "Demo Table", [0] * 10**6)
    elif table.startswith("SIG"):
        os.kill(os.getpid(), getattr(signal, table))

Tessivar.configure = configured
sys.argv = [program, *options]
sys.path.insert(0, os.path.dirname(program))
runpy.run_path(program, run_name="__main__")
"""


def environment(appdata=None, **more):
    settings = {name: value for name, value in os.environ.items()
                if name not in ("APPDATA", "TESSIVAR_SMTP_HOST")}
    if appdata is not None:
        settings["APPDATA"] = str(appdata)
    return {**settings, **more}


def start_job(*options, table="as it is", appdata=None, **more):
    return subprocess.Popen(
        ["bash", os.path.join(ROOT, "scripts", "python.sh"), "-c", WITH_THE_TABLE, DEMO, table,
         *options], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        env=environment(appdata, **more),
        preexec_fn=lambda: [signal.signal(number, signal.SIG_DFL)
                            for number in (signal.SIGINT, signal.SIGHUP)])


def run_job(*options, **settings):
    """(status, stdout lines, stderr) of the main job run to its end."""
    job = start_job(*options, **settings)
    out, err = job.communicate(timeout=90)
    return job.returncode, out.splitlines(), err


def amount(text):
    return float(text.replace(",", ""))


def test_the_longest_wait_is_a_days_and_one_more_is_refused(tmp_path):
    # One more spin, then the run goes on (17 of 37 numbers uncovered) or starts again.
    expected, waits = Fraction(0), []
    while 20 * expected <= 86400:
        waits.append(expected)
        expected = (expected + 1) * Fraction(37, 17)
    longest = len(waits) - 1
    status, out, err = run_job("--wait", str(longest), *PLAYS_NOTHING, appdata=tmp_path)
    assert (status, err) == (0, "")
    shown = next(line for line in out if line.startswith("  wait count"))
    spins = re.fullmatch(rf"  wait count     {longest} \(--wait\): a run of {longest} uncovered "
                         r"numbers takes ([\d,.]+) spins on average \(.*\)", shown)
    assert spins and amount(spins[1]) == round(float(waits[longest]), 1), shown

    status, out, err = run_job("--wait", str(longest + 1), *PLAYS_NOTHING, appdata=tmp_path)
    assert (status, out) == (2, [])
    [line] = err.splitlines()
    assert re.fullmatch(rf"demo: --wait {longest + 1}: a run of {longest + 1} uncovered numbers "
                        rf"takes longer than a day on average at 20 s a spin; the largest wait "
                        rf"count within a day is {longest}, .* on average \(see --help\)", line)


def test_a_relative_appdata_is_where_the_player_stands(tmp_path):
    """scripts/demo.sh from another folder, with a build step that builds nothing."""
    (tmp_path / "bin").mkdir()
    (tmp_path / "bin" / "cmake").write_text("#!/bin/sh\nexit 0\n")
    (tmp_path / "bin" / "cmake").chmod(0o755)
    (tmp_path / "here").mkdir()
    job = subprocess.run(
        ["bash", os.path.join(ROOT, "scripts", "demo.sh"), *PLAYS_NOTHING],
        cwd=tmp_path / "here", capture_output=True, text=True, timeout=90,
        env=environment("records", PATH=f"{tmp_path / 'bin'}:{os.environ['PATH']}",
                        MORANDEL_INTERPRETER=sys.executable))
    assert job.returncode == 0, job.stderr
    folder = tmp_path / "here" / "records" / "Ostrivel_Roulette"
    said = dict(line.split(": ", 1) for line in job.stdout.splitlines()
                if line.startswith(("Records: ", "E-mail report: ", "Balance chart: ")))
    assert said["Records"] == str(folder / Tessivar.RECORDS_FILE)
    assert said["Balance chart"] == str(the_chart(tmp_path / "here" / "records"))
    assert all(os.path.isfile(path) for path in said.values()), said
    assert not os.path.exists(os.path.join(ROOT, "records"))


SIGNALS = [("SIGINT", ""), ("SIGTERM", " by SIGTERM"), ("SIGHUP", " by SIGHUP")]


@pytest.mark.parametrize("signal_name, by", SIGNALS)
def test_a_signal_during_the_session_is_one_line_and_keeps_the_chart(tmp_path, signal_name, by):
    job = start_job(table="showing 0", TMPDIR=str(tmp_path))
    seen = ""
    while "spins waited so far" not in seen:
        seen += job.stdout.readline()
        assert job.poll() is None, seen
    job.send_signal(getattr(signal, signal_name))
    out, err = job.communicate(timeout=60)
    assert (job.returncode, err) == (128 + getattr(signal, signal_name), "")
    last = out.splitlines()[-1]
    stopped = re.fullmatch(rf"Interrupted{by} during the live session after 0 settled spins and "
                           r"([\d,]+) spent waiting: no session row was stored and no e-mail "
                           r"report sent; the balance chart so far is (\S+)", last)
    assert stopped and int(stopped[1].replace(",", "")) >= 20, last
    assert stopped[2].startswith(str(tmp_path))  # the stopped session's folder is kept
    texts = chart_texts(stopped[2])
    assert texts["caption"].startswith("Session interrupted")
    cause = "Ctrl+C" if signal_name == "SIGINT" else signal_name
    assert texts["reason"].startswith(f"Why: interrupted ({cause})")


@pytest.mark.parametrize("signal_name, by", SIGNALS[1:])
def test_a_signal_before_the_session_removes_the_temporary_folder(tmp_path, signal_name, by):
    status, out, err = run_job(table=signal_name, TMPDIR=str(tmp_path))
    assert (status, err) == (128 + getattr(signal, signal_name), "")
    assert out == [f"Interrupted{by} during the preparation: nothing was stored"]
    assert list(tmp_path.iterdir()) == []


def test_output_whose_reader_goes_away_ends_quietly_and_removes_the_temporary_folder(tmp_path):
    """As `bash scripts/demo.sh | head -3`, on a table whose wait never ends by itself."""
    job = start_job(table="showing 0", TMPDIR=str(tmp_path))
    assert job.stdout.readline().startswith("Amounts in use")
    job.stdout.close()
    assert job.wait(timeout=60) == 128 + signal.SIGPIPE
    assert job.stderr.read() == ""
    job.stderr.close()
    assert list(tmp_path.iterdir()) == []


LOST = "did not fit above the loss floor of"


@pytest.mark.parametrize("options, outcome, reason", [
    (["--seed", "1", "--base-unit", "1", "--balance", "100", "--goal", "30", "--max-loss", "60"],
     "Won", "the balance reached the goal of 130.00"),
    (["--seed", "3", "--base-unit", "1", "--balance", "100", "--goal", "30", "--max-loss", "60"],
     "Lost", f"the next stake, 64.00, {LOST} 40.00, with the balance at 55.00, 45.00 below "
     "the start"),
    # Lost above the start: 103.00 less the next stake, 16.00, is below the floor of 90.00.
    (["--seed", "3", "--base-unit", "1", "--balance", "100", "--goal", "50", "--max-loss", "10"],
     "Lost", f"the next stake, 16.00, {LOST} 90.00, with the balance at 103.00, 3.00 above "
     "the start"),
    ([*PLAYS_NOTHING, "--wait", "1"],
     "Tied", "the first stake, 200.00, did not fit above the loss floor of 0.00, with the "
     "balance at 100.00, the same as at the start"),
    (["--seed", "1", "--base-unit", "1", "--balance", "10000", "--goal", "5000",
      "--max-loss", "9000"], "Table Limit", "the next stake, 1,024.00, was beyond the table "
     "limit: its cheval chip of 128.00 would pass the table's limit of 100.00 for it; the last "
     "stake played was 512.00"),
    (["--balance", "-0", "--goal", "-0", "--max-loss", "-0"],
     "Won", "the balance reached the goal of 0.00"),
], ids=["won", "lost", "lost-above-the-start", "tied", "table-limit", "minus-zero"])
def test_the_outcome_says_why_the_session_ended(tmp_path, options, outcome, reason):
    status, out, err = run_job(*options, appdata=tmp_path)
    assert (status, err) == (0, "")
    assert f"Outcome: {outcome} ({reason})" in out
    [stored] = stored_sessions(tmp_path)
    assert stored["outcome"] == outcome
    assert f"Final balance: {stored['final_balance']:,.2f} USD" in "\n".join(out)
    # The chart beside it says the same, its amounts in the currency.
    chart = chart_texts(the_chart(tmp_path))
    assert chart["reason"].replace(" USD", "") == f"Why: {reason}"
    spins = [match.groups() for match in map(SPIN_LINE.fullmatch, out) if match]
    if outcome == "Table Limit":
        # The stake that stopped it doubles the last one played: its cheval chip (an eighth)
        # passes the split limit that the stand-in host reports, and the last one's did not.
        limit = Tessivar.position_limits("Demo_Casino", "Demo Table")["split"]
        last = amount(spins[-1][2])
        assert f"{last:,.2f}" in reason and round(last / 8, 2) <= limit < round(2 * last / 8, 2)
    if "--wait" in options:  # singular and plural
        assert any("a run of 1 uncovered number takes 2.2 spins" in line for line in out)
        assert any("(0 spins in all)" in line for line in out)
    assert not any("-0.00" in line for line in out)


def test_a_bet_the_table_refuses_ends_the_session_in_one_plain_line(tmp_path):
    """The table holds 10.00 while the session counts 1,000.00: it refuses the doubling
    once the account is short, after the repeat laid the last stake again."""
    status, out, err = run_job(table="holding 10.00", appdata=tmp_path)
    assert (status, err) == (1, "")
    stopped = re.fullmatch(
        r"Stopped during the live session after (\d+) settled spins and [\d,]+ spent waiting: the "
        r"table refused the doubling of the bet because its account was too low \(the table's "
        r"account: ([\d,.]+) USD\); no session row was stored and no e-mail report sent; the "
        r"balance chart so far is (\S+)", out[-1])
    assert stopped, out[-1]
    spins = [match.groups() for match in map(SPIN_LINE.fullmatch, out) if match]
    assert int(stopped[1]) == len(spins)
    balance, next_stake = amount(spins[-1][4]), amount(spins[-1][5])
    # What the session won or lost moved the table's 10.00 as well; the repeat laid half of
    # the doubled stake.
    assert amount(stopped[2]) == round(10 + balance - 1000 - next_stake / 2, 2)
    assert not any("refused" in line or "the table's account" in line for line in out[:-1])
    assert stored_sessions(tmp_path) == []
    assert not (tmp_path / "Ostrivel_Roulette" / "outbox").exists()
    texts = chart_texts(stopped[3])
    assert texts["caption"].startswith("Session interrupted")
    assert texts["reason"].startswith("Why: interrupted (BetRefused)")
