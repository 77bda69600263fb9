"""The `morandel` command: bad input refused with a message and a status,
the host's own rules for candidates (the table's chips, the admissibility
test, the first of the best), the chart, and a simulation that depends on
its seed only."""
import json
import os
import pty
import re
import signal
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest

import Tessivar
import morandel_command
from models.live_outcomes import outcome_odds
from morandel_command import amount_options, report, run

W1 = (1, 100, 20, 50)
W2 = (0.1, 1000, 200, 500)


def test_the_last_balance_below_the_cents_bound_is_solved():
    assert report("odds", *amount_options(1, "10995116277.75", 0, 50))["exact"][
        "goal_probability"] == 1


# Every message of the parsers is checked in tests/cpp/subcommand_options_test.cpp; here,
# one of them, one from the choice's run and one from the program itself, end to end.
@pytest.mark.parametrize("arguments, message", [
    (["odds", *amount_options("x", 100, 20, 50)], "--base-unit 'x' is not a number"),
    (["best", "--balance", 100, "--goal", 20, "--max-loss", 50, "--candidates", "1,0.0001"],
     "base unit 0.0001: the first stake"),
    (["roll"], "unknown command 'roll'"),
])
def test_bad_input_is_refused_with_a_message(arguments, message):
    finished = run(*arguments)
    assert finished.returncode == 2
    assert message in finished.stderr
    assert finished.stdout == ""


@pytest.mark.parametrize("arguments, message", [
    (["odds", *amount_options(*W1), "--split-limit", 0], "--split-limit must be above 0"),
    (["best", "--balance", 100, "--goal", 20, "--max-loss", 50, "--candidates", "1",
      "--six-line-limit", "x"], "--six-line-limit 'x' is not a number"),
])
def test_bad_position_limits_are_refused(arguments, message):
    test_bad_input_is_refused_with_a_message(arguments, message)


def test_a_chain_beyond_the_memory_bound_is_simulated_and_marked_so():
    # It needs 5 MiB.
    beyond = amount_options(0.01, 1000, 200, 500)
    arguments = ["odds", *beyond, "--max-corner", 20, "--max-memory-mib", 1]
    first, again = report(*arguments), report(*arguments)
    exact = report("odds", *beyond, "--max-corner", 20)
    assert first == {**again, "solve_milliseconds": first["solve_milliseconds"]}
    assert first["method"] == "simulated" and exact["method"] == "exact"
    assert "exact" not in first
    # The exact size, from the chain explored before it is compiled: what the solve holds.
    assert re.fullmatch(r"the chain has (\d+) states and needs (\d+) MiB, beyond the bound of "
                        r"1 MiB", first["refusal"])
    words = first["refusal"].split()
    assert int(words[3]) == exact["chain"]["states"] > 0 and int(words[7]) > 1
    simulated = first["simulated"]
    assert simulated["sessions"] == 10_000 and 0 < simulated["standard_error"] <= 0.005
    assert abs(simulated["goal_probability"] - exact["exact"]["goal_probability"]) < \
        4 * simulated["standard_error"]
    text = run(*arguments[:-1], "1")
    assert text.returncode == 0
    assert re.search(r"^Simulated, not exact \(the chain has \d+ states .*\): Won [\d.]+ % "
                     r"\+- [\d.]+ \(standard error\), 10000 live sessions at the table, seed "
                     + str(simulated["seed"]), text.stdout, re.M), text.stdout


def test_a_simulated_chain_without_a_table_limit_says_it_is_the_simulators_session():
    text = run("odds", *amount_options(*W2), "--max-memory-mib", 1)
    assert text.returncode == 0
    assert re.search(r"\), 10000 sessions of the simulator \(no table limit\), seed \d+$",
                     text.stdout, re.M), text.stdout


@pytest.mark.parametrize("amounts, probability, tied", [
    ((1, 100, 0, 50), 1.0, 0.0),   # the goal is reached before the first spin
    ((5, 100, 50, 39), 0.0, 1.0),  # the first stake of 40 does not fit: tied at the start
    ((1, 5, 10, 50), 0.0, 1.0),    # nor a stake of 8 in a balance of 5, whatever the max loss
    ((1, 0, 10, 10), 0.0, 1.0),
])
def test_sessions_without_a_spin(amounts, probability, tied):
    exact = report("odds", *amount_options(*amounts))["exact"]
    assert exact["goal_probability"] == probability
    assert exact["tied_probability"] == tied
    assert exact["expected_spins"] == 0
    assert exact["expected_final_balance"] == amounts[1]


def test_the_simulation_depends_on_its_seed_not_on_the_threads():
    reports = [report("odds", *amount_options(*W1), "--monte-carlo", 1_000_000, "--seed", 5,
                      "--threads", threads) for threads in (1, 7)]
    first, second = (entry["monte_carlo"] for entry in reports)
    for key in ("goal_probability", "mean_spins", "mean_final_balance"):
        assert first[key] == second[key]
    other_seed = report("odds", *amount_options(*W1), "--monte-carlo", 1_000_000, "--seed", 6)
    assert other_seed["monte_carlo"]["goal_probability"] != first["goal_probability"]
    exact = reports[0]["exact"]["goal_probability"]
    assert abs(first["goal_probability"] - exact) < 4 * first["standard_error"]


def table_triples():
    with open(Tessivar.TABLES_FILE) as file:
        casinos = json.load(file)["casinos"]
    return [(casino, table, currency) for casino, tables in casinos.items()
            for table, config in tables.items() for currency in config["chips"]]


@pytest.mark.parametrize("casino, table, currency", table_triples())
def test_candidates_of_a_table_are_the_hosts_base_units(casino, table, currency):
    listed = report("best", "--balance", 1000, "--goal", 100, "--max-loss", 400,
                    "--casino", casino, "--table", table, "--currency", currency)
    units = [entry["base_unit"] for entry in listed["candidates"]]
    expected = Tessivar.get_base_units(casino, table, currency)
    assert units == expected
    assert [type(unit) for unit in units] == [type(unit) for unit in expected]


@pytest.mark.parametrize("candidates, balance, goal, max_loss", [
    ([20, 1000, 0.5, 20.01, 401, 2], 1000, 20, 400),  # a candidate equal to the goal counts
    ([500, 1000], 1000, 20, 400),                     # none admissible: the first, with 0
    ([1, 1, 0.5], 100, 20, 50),                       # equal odds: the first of them
    ([5, 10, 25], 100, 0, 50),                        # goal 0: nothing is admissible
    ([0.1, 0.5, 1, 5, 20, 40], 30.5, 20, 400),        # the floor at the empty purse
])
def test_best_follows_the_hosts_rules(candidates, balance, goal, max_loss):
    listed = report("best", "--balance", balance, "--goal", goal, "--max-loss", max_loss,
                    "--candidates", ",".join(map(str, candidates)))
    entries = listed["candidates"]
    admissible = [unit <= goal and unit <= balance and unit <= max_loss for unit in candidates]
    assert [entry["admissible"] for entry in entries] == admissible
    probabilities = [entry["goal_probability"] for entry in entries]
    assert all(p == 0.0 for p, ok in zip(probabilities, admissible) if not ok)
    best = probabilities.index(max(probabilities))
    assert listed["best"] == {"base_unit": candidates[best],
                              "goal_probability": probabilities[best]}


def test_the_chart_shows_every_candidate_and_the_best(tmp_path):
    chart = tmp_path / "odds.svg"
    finished = run("best", "--balance", 1000, "--goal", 100, "--max-loss", 400,
                   "--candidates", "0.5,1,2,5000", "--svg", chart)
    assert finished.returncode == 0, finished.stderr
    assert f"Chart written to {chart}" in finished.stdout
    root = ElementTree.parse(chart).getroot()
    texts = [element.text for element in root.iter("{http://www.w3.org/2000/svg}text")]
    assert "Exact odds per base unit" in texts
    assert "balance 1,000, goal 100, max loss 400" in texts
    assert {"0.5", "1", "2", "5000"} <= set(texts)
    assert sum(text.startswith("best ") for text in texts) == 1
    markers = list(root.iter("{http://www.w3.org/2000/svg}circle"))
    assert len(markers) == 4 + 3 + 1  # each probability, each played loss, the ring of the best


def test_the_program_is_where_the_tests_look():
    assert os.access(morandel_command.PROGRAM, os.X_OK)


@pytest.mark.parametrize("amounts, max_corner", [
    (W1, 5), (W1, 2), ((1, 100, 30, 10), 2.67), ((0.1, 5, 0.4, 3.1), 0.26), (W1, 10 ** 6),
])
def test_the_four_outcomes_at_a_table_limit_are_the_live_sessions(amounts, max_corner):
    exact = report("odds", *amount_options(*amounts), "--max-corner", max_corner)["exact"]
    model = outcome_odds(*amounts, max_corner)
    for key, outcome in [("goal_probability", "Won"), ("lost_probability", "Lost"),
                         ("table_limit_probability", "Table Limit"), ("tied_probability", "Tied")]:
        assert exact[key] == pytest.approx(model[outcome], abs=1e-12)
    assert exact["probability_sum_error"] < 1e-12
    assert exact["expected_spins"] == pytest.approx(model["expected_spins"], rel=1e-10)


def test_a_table_of_the_host_gives_its_corner_limit():
    amounts = amount_options(5, 1000, 100, 900)  # the stake 640 is beyond 80 * 6
    at_table = report("odds", *amounts, "--casino", "Varnholt_Casino", "--table", "Penny Roulette")
    assert at_table["max_corner"] == 80
    assert at_table == report("odds", *amounts, "--max-corner", 80, "--split-limit", 40,
                              "--six-line-limit", 120) | {
        "solve_milliseconds": at_table["solve_milliseconds"]}
    assert at_table["exact"]["table_limit_probability"] > 0


# The stop at the position limits: each binding first, with and without a corner limit.
@pytest.mark.parametrize("amounts, limits, max_corner", [
    ((1, 100, 30, 60), {"split": 1.5}, None),
    ((1, 100, 30, 60), {"split": 9, "six_line": 3.9}, 99),
    ((1, 100, 30, 60), {"split": 3, "six_line": 9}, 4),
    ((0.1, 5, 0.4, 3.1), {"six_line": 0.39}, 0.26),
])
def test_the_odds_stop_at_the_position_limits_given(amounts, limits, max_corner):
    options = [option for kind, name in (("split", "--split-limit"),
                                         ("six_line", "--six-line-limit"))
               if kind in limits for option in (name, limits[kind])]
    if max_corner is not None:
        options += ["--max-corner", max_corner]
    exact = report("odds", *amount_options(*amounts), *options)["exact"]
    model = outcome_odds(*amounts, max_corner, position_limits=limits)
    for key, outcome in [("goal_probability", "Won"), ("lost_probability", "Lost"),
                         ("table_limit_probability", "Table Limit"), ("tied_probability", "Tied")]:
        assert exact[key] == pytest.approx(model[outcome], abs=1e-12)


def test_the_band_is_in_the_units_of_the_probabilities():
    for limit in ([], ["--max-corner", 5]):
        listed = report("odds", *amount_options(*W1), *limit)
        band, free = listed["host_estimate_band"], report("odds", *amount_options(*W1))["exact"]
        # The host's estimate samples the simulator, which has no table limit.
        assert band["simulator_goal_probability"] == free["goal_probability"]
        assert band["low"] < free["goal_probability"] < band["high"] < 1


def test_a_requested_simulation_stands_in_for_a_refused_chain():
    simulated = report("odds", *amount_options(*W2), "--max-memory-mib", 1,
                       "--monte-carlo", 100_000)
    assert "exact" not in simulated and simulated["monte_carlo"]["sessions"] == 100_000
    assert "simulated" not in simulated  # the one asked for, not a second one


def test_best_estimates_a_refused_candidate_by_simulation():
    arguments = ["best", "--balance", 1000, "--goal", 100, "--max-loss", 400,
                 "--candidates", "0.01,0.02,1", "--max-corner", 20]
    exact = report(*arguments)["candidates"]
    mixed = report(*arguments, "--max-memory-mib", 1)
    methods = [entry["method"] for entry in mixed["candidates"]]
    assert methods == ["simulated", "simulated", "exact"]
    for simulated, solved in zip(mixed["candidates"][:2], exact):
        assert "chain has" in simulated["refusal"] and simulated["sessions"] == 10_000
        assert 0 < simulated["standard_error"] <= 0.005
        assert abs(simulated["goal_probability"] - solved["goal_probability"]) < \
            4 * simulated["standard_error"]
    text = run(*arguments, "--max-memory-mib", 1)
    assert text.returncode == 0
    assert text.stdout.count("(simulated, 10000 sessions, seed ") == 2


# Neither ends by itself in less than a minute on any machine: a solve of 1.7e12 states
# (a minute here on 15 threads) and 10^11 simulated sessions.
LONG_SOLVE = [*amount_options(0.01, 20000, 3000, 8000), "--max-memory-mib", 4096]
LONG_SIMULATION = [*amount_options(*W1), "--max-memory-mib", 1, "--monte-carlo", 10 ** 11]


@pytest.mark.parametrize("arguments", [LONG_SOLVE, LONG_SIMULATION])
def test_ctrl_c_ends_a_solve_or_simulation_cleanly_with_no_progress_on_a_pipe(arguments):
    process = subprocess.Popen([morandel_command.PROGRAM, "odds", *map(str, arguments)],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # Past the second after which a terminal would see the progress.
    morandel_command.wait_until_watching(process.pid, past_seconds=1.5)
    process.send_signal(signal.SIGINT)
    stdout, stderr = process.communicate(timeout=60)
    assert process.returncode == 130
    assert stderr == "morandel odds: interrupted\n" and stdout == ""


@pytest.mark.parametrize("arguments, shown_as", [
    (LONG_SOLVE, rb"solving base unit 0\.01: \d+ % done, (under a second|about \d+ (s|min)) "
                 rb"left"),
    (LONG_SIMULATION, rb"simulating 100000000000 sessions of base unit 1: \d+ s so far"),
])
def test_progress_shows_on_a_terminal(arguments, shown_as):
    main, side = pty.openpty()
    process = subprocess.Popen([morandel_command.PROGRAM, "odds", *map(str, arguments)],
                               stdout=subprocess.DEVNULL, stderr=side)
    os.close(side)
    shown = b""
    try:
        while not re.search(shown_as, shown):
            shown += os.read(main, 1024)
    except OSError:  # the command ended: what it showed fails the assertion below
        pass
    process.send_signal(signal.SIGINT)
    process.wait(timeout=60)
    os.close(main)
    assert re.search(rb"morandel: " + shown_as, shown), shown


# The choice's line, its figure from the JSON report: "the first of the highest" only for
# a tie; a figure below 0.01 % as such, with where most sessions end instead.
BEST_LINES = {
    # A goal of 0: every candidate is above it, so each counts 0 %.
    "every candidate at 0": (
        ["--balance", 100, "--goal", 0, "--max-loss", 50, "--candidates", "2,1,5"],
        "Best: base unit 2, 0 % Won: every candidate is at 0 %, so the first"),
    "one best": (["--balance", 1000, "--goal", 100, "--max-loss", 400, "--candidates", "0.5,1,2"],
                 "Best: base unit 1, {won:.4f} % Won"),
    "a tie": (["--balance", 100, "--goal", 20, "--max-loss", 50, "--candidates", "1,1"],
              "Best: base unit 1, {won:.4f} % Won (the first of the highest)"),
    "every candidate below 0.01 %": (
        ["--balance", 1000, "--goal", 100_000, "--max-loss", 500, "--candidates", "0.5,1,2",
         "--max-corner", 50],
        "Best: base unit 2, below 0.01 % Won: every candidate is below 0.01 %; about "
        "{lost:.0f} % of sessions end at the loss floor of 500"),
    "none wins at the table limit": (
        ["--balance", 1000, "--goal", 100_000, "--max-loss", 1000, "--candidates", "0.5,1",
         "--max-corner", 20],
        "Best: base unit 0.5, 0 % Won: every candidate is at 0 %, so the first; about "
        "{table_limit:.0f} % of sessions end at the table limit of 20"),
}


@pytest.mark.parametrize("arguments, line", BEST_LINES.values(), ids=BEST_LINES.keys())
def test_the_best_line_says_how_the_best_stands(arguments, line):
    finished = run("best", *arguments)
    assert finished.returncode == 0
    listed = report("best", *arguments)
    chosen = next(entry for entry in listed["candidates"]
                  if entry["base_unit"] == listed["best"]["base_unit"])
    assert finished.stdout.splitlines()[-1] == line.format(
        won=100 * chosen["goal_probability"], lost=100 * chosen.get("lost_probability", 0),
        table_limit=100 * chosen.get("table_limit_probability", 0))
    # A figure below 0.01 % reads so in the table too, never as a 0.0000 beside a true 0.
    for entry, row in zip(listed["candidates"], finished.stdout.splitlines()[2:]):
        if 0 < entry["goal_probability"] < 1e-4:
            assert row.split()[1:4] == ["below", "0.01", "%"], row
