"""Prints how true the time left on the exact solve's progress line is: for solves of
several shapes, through `morandel odds` on a terminal and through Morandel_Exact_Outcomes'
progress= callable, the time left shown against the time that was really left (to the end
of the command or of the call) when the line first shows 10, 25, 50 and 75 % of the work
done, and the worst ratio of the two (the larger over the smaller) over every line from a
tenth done on while a second or more is really left, the shown time taken at its most
favourable within its rounding; the target is 2. Also the build's rough time ("about N s
to solve", when its line shows) against the solve's time.

With --weights it instead times each group of highs of chains of several shapes, solved
on all cores as the progress line sees them (build/bench/solve_work_timing), each chain
--repeat times (3 by default: the machine is shared); it fits the weights of the solve's
work by least squares (each chain counting alike) and prints, beside that fit, the weights
whose time left stays nearest the real one over those groups (the swept state's as fitted,
the others tried as ratios to it), as the block to paste into core/morandel/odds/
solve_work.hpp.

The load average is printed first: the times are wall times on a shared machine.
    bash scripts/python.sh bench/solve_progress.py [--only NAME]
    bash scripts/python.sh bench/solve_progress.py --weights [--repeat N] [--lanes N]"""
import argparse
import itertools
import math
import os
import pty
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build"))
PROGRAM = os.path.join(BUILD, "cli", "morandel")
TIMING = os.path.join(BUILD, "bench", "solve_work_timing")

# (name, base unit, balance, goal, max loss, max corner or None, through the command)
CASES = [
    ("step 1 cent, top highs all shared", 0.01, 10000, 2000, 5000, None, True),
    ("the same, module call", 0.01, 10000, 2000, 5000, None, False),
    ("step 1 cent, table limit, all shared", 0.01, 20000, 3000, 8000, 30, True),
    ("the same, module call", 0.01, 20000, 3000, 8000, 30, False),
    ("step 2 cents, top level swept", 0.02, 10000, 1000, 9000, None, True),
    ("step 5 cents, four shared levels", 0.05, 10000, 8000, 1000, None, True),
    ("step 1 unit, top highs all shared", 1, 1000000, 200000, 500000, None, True),
    ("about a minute", 0.01, 20000, 3000, 8000, None, True),
]
SHOWN = re.compile(r"(\d+) % done(?:, (?:(under a second)|about (\d+) (s|min)) left)?")
BUILDING = re.compile(r"building a chain of at most \S+ states, about (\d+) (s|min) to solve")
SHARES = (10, 25, 50, 75)
QUIET_START = 1.0  # seconds before the command shows a piece's line

# Chains for the weights, each a few seconds on all cores (a chain of less than a second
# shows no progress line): the top highs sharing every level, with steps of 1, 2 and 5
# cents; the top level swept at nearly every high; four shared levels; table limits,
# every high sharing every level.
WEIGHT_CHAINS = [
    (0.01, 10000, 2000, 5000), (0.02, 10000, 2000, 5000), (0.05, 10000, 2000, 5000),
    (0.02, 10000, 1000, 9000), (0.05, 10000, 8000, 1000), (0.01, 20000, 3000, 8000, 30),
    (0.01, 5000, 1000, 2500, 30)]


def seconds_of(number, unit):
    return float(number) * (60 if unit == "min" else 1)


def shown_range(match):
    """The seconds left that a line's text stands for, within its rounding; None for none."""
    if match.group(2):
        return 0.0, 1.0
    if not match.group(3):
        return None
    unit = 60 if match.group(4) == "min" else 1
    return (int(match.group(3)) - 0.5) * unit, (int(match.group(3)) + 0.5) * unit


def ratio(shown, real):
    low, high = shown
    return 1.0 if low <= real <= high else max(low / real, real / high)


def command_lines(case):
    """[(seconds from the start, line)], the seconds at the end: `morandel odds` on a
    terminal, as a player sees it."""
    _, unit, balance, goal, max_loss, corner, _ = case
    arguments = ["odds", "--base-unit", unit, "--balance", balance, "--goal", goal,
                 "--max-loss", max_loss, "--max-memory-mib", 4096]
    if corner is not None:
        arguments += ["--max-corner", corner]
    main, side = pty.openpty()
    started = time.monotonic()
    process = subprocess.Popen([PROGRAM, *map(str, arguments)], stdout=subprocess.DEVNULL,
                               stderr=side)
    os.close(side)
    lines, pending = [], b""
    while True:
        try:
            chunk = os.read(main, 4096)
        except OSError:
            break
        if not chunk:
            break
        now = time.monotonic() - started
        pending += chunk
        *complete, pending = pending.split(b"\r")
        lines += [(now, text.decode()) for text in complete if b"morandel: " in text]
    process.wait()
    os.close(main)
    return lines, time.monotonic() - started


def module_lines(case):
    """The same through Morandel_Exact_Outcomes' progress= callable."""
    import Morandel
    _, unit, balance, goal, max_loss, corner, _ = case
    lines = []
    started = time.monotonic()
    Morandel.Morandel_Exact_Outcomes(unit, balance, goal, max_loss, corner,
                                     max_memory_mib=4096,
                                     progress=lambda line: lines.append(
                                         (time.monotonic() - started, line)))
    return lines, time.monotonic() - started


def pieces(lines, end, quiet):
    """{piece's name: ([(seconds, line)], its end)} in order: `morandel odds` at a table
    limit solves the chain without it too, as a piece of its own; a piece ends where the
    next one's line first shows, less the quiet start of that line."""
    named = {}
    for at, line in lines:
        name = line.split("morandel: ")[-1].split(": ")[0]
        named.setdefault(name, []).append((at, line))
    names = list(named)
    return {name: (named[name], named[names[place + 1]][0][0] - quiet
                   if place + 1 < len(names) else end) for place, name in enumerate(names)}


def piece_row(lines, end):
    """The build's rough time, the shown/real time left at each share, the worst ratio."""
    built = next((BUILDING.search(line) for _, line in lines if BUILDING.search(line)), None)
    at_share, worst = {}, 1.0
    for at, line in lines:
        match = SHOWN.search(line)
        if not match:
            continue
        share, shown, real = int(match.group(1)), shown_range(match), end - at
        for mark in SHARES:
            if share >= mark and mark not in at_share and shown:
                at_share[mark] = f"{(shown[0] + shown[1]) / 2:5.1f}/{real:5.1f}"
        if share >= 10 and shown and real >= 1:
            worst = max(worst, ratio(shown, real))
    return (f"{seconds_of(*built.groups()):.0f} s" if built else "-"), at_share, worst


def accuracy(only):
    print(f"{'case':70} {'via':7} {'s':>5} {'build says':>10} "
          + " ".join(f"{share:>3} % shown/real" for share in SHARES) + "  worst")
    worst_of_all = 1.0
    for case in CASES:
        if only and only not in case[0]:
            continue
        through_command = case[6]
        lines, end = (command_lines if through_command else module_lines)(case)
        solves = pieces(lines, end, QUIET_START if through_command else 0)
        start = 0.0
        for name, (piece_lines, piece_end) in solves.items():
            built, at_share, worst = piece_row(piece_lines, piece_end)
            worst_of_all = max(worst_of_all, worst)
            # A piece beside the case's own solve says how it differs: "without the table
            # limit" (the first piece's line may not show: it ends within the quiet second).
            label = case[0] + re.sub(r"^.*?base unit [\d.]+", "", name)
            print(f"{label:70} {'command' if through_command else 'module':7} "
                  f"{piece_end - start:5.1f} {built:>10} "
                  + " ".join(f"{at_share.get(mark, '-'):>16}" for mark in SHARES)
                  + f"  {worst:5.2f}")
            start = piece_end
    print(f"worst ratio once a tenth is done: {worst_of_all:.2f} (target: 2)")


def fitted(sums, size, names):
    """Least squares from the normal equations (`sums`: [matrix rows + right side]) over
    the weights in `names`, a negative one dropped and the rest fitted again."""
    keep = list(range(size))
    while True:
        rows = [[sums[i][j] for j in keep] + [sums[i][size]] for i in keep]
        for column in range(len(keep)):
            pivot = max(range(column, len(keep)), key=lambda row: abs(rows[row][column]))
            rows[column], rows[pivot] = rows[pivot], rows[column]
            for row in range(len(keep)):
                if row != column and rows[column][column]:
                    factor = rows[row][column] / rows[column][column]
                    rows[row] = [a - factor * b for a, b in zip(rows[row], rows[column])]
        weights = {keep[i]: rows[i][-1] / rows[i][i] for i in range(len(keep))}
        negative = [index for index, weight in weights.items() if weight < 0]
        if not negative:
            return [weights.get(index, 0.0) for index in range(size)]
        keep.remove(negative[0])
        print(f"  ({names[negative[0]]} came out negative: left at 0)")


def worst_left(groups, weights_of):
    """The worst ratio of the time left that the work `weights_of` (by group column:
    highs, swept, stopped, looped) would show against the real one, group by group, from a
    tenth of the work on while a second or more is really left."""
    works = [sum(w * x for w, x in zip(weights_of, group)) for group in groups]
    total_work, total_time = sum(works), sum(group[-1] for group in groups)
    done = elapsed = 0.0
    worst = 1.0
    for group, work in zip(groups, works):
        done += work
        elapsed += group[-1]
        real = total_time - elapsed
        if done >= total_work / 10 and real >= 1e9:
            shown = elapsed * (total_work - done) / done
            worst = max(worst, shown / real, real / shown)
    return worst


# The ratios to the swept state's weight tried for the others: the fits' range and beyond.
TRIED = {"per_stopped_state": (0.1, 0.2, 0.35, 0.5, 0.75, 1.0),
         "per_looped_high": (0.08, 0.11, 0.15, 0.2, 0.28),
         "per_high": (1000, 2000, 3500, 5000, 8000, 12000)}


def nearest_time_left(timed, swept):
    """The weights whose time left stays nearest the real one over every timed chain: the
    swept state's weight as fitted, the others tried as ratios to it (TRIED)."""
    best = None
    for stopped, looped, high in itertools.product(*TRIED.values()):
        weights_of = [high * swept, swept, stopped * swept, looped * swept]
        worst = max(worst_left(groups, weights_of) for _, groups in timed)
        if best is None or worst < best[0]:
            best = (worst, weights_of)
    return best


def weights(lanes, repeat):
    names = ["per_high", "per_swept_state", "per_stopped_state", "per_looped_high"]
    size = len(names)
    sums = [[0.0] * (size + 1) for _ in range(size)]
    timed, per_sized, loads = [], [], []
    for chain in WEIGHT_CHAINS * repeat:
        loads.append(os.getloadavg()[0])
        finished = subprocess.run([TIMING, "--lanes", str(lanes), *map(str, chain)],
                                  capture_output=True, text=True, check=True)
        (sized, lanes_taken), *groups = [[float(count) for count in line.split()]
                                         for line in finished.stdout.splitlines()]
        timed.append((chain, groups))
        per_sized.append(sum(group[-1] for group in groups) * lanes_taken / sized)
        # Each chain counts alike: its groups' errors relative to its mean group.
        mean = sum(group[-1] for group in groups) / len(groups)
        scale = 1 / (mean * mean * len(groups))
        for group in groups:
            for i in range(size):
                sums[i][size] += scale * group[i] * group[-1]
                for j in range(size):
                    sums[i][j] += scale * group[i] * group[j]
    fit = fitted(sums, size, names)
    worst, chosen = nearest_time_left(timed, fit[names.index("per_swept_state")])
    print(f"{'chain (base unit, balance, goal, max loss, max corner)':56} {'highs':>7} "
          f"{'solve s':>8} {'fitted s':>9} {'worst left':>10}")
    for chain, groups in timed:
        real = sum(group[-1] for group in groups) / 1e9
        predicted = sum(sum(w * x for w, x in zip(fit, group)) for group in groups) / 1e9
        highs = sum(group[0] for group in groups)
        print(f"{str(chain):56} {highs:7.0f} {real:8.3f} {predicted:9.3f} "
              f"{worst_left(groups, chosen):10.2f}")
    print("\nleast squares: " + ", ".join(f"{name} {weight:.3g}"
                                          for name, weight in zip(names, fit)))
    print(f"\n    // Chosen by bench/solve_progress.py --weights on {lanes or os.cpu_count()} "
          f"threads, {repeat} times each, at load averages from {min(loads):.0f} to "
          f"{max(loads):.0f}: the worst time left {worst:.2f} times the real.")
    comments = {"per_swept_state": "a state of a level it does not share, playing at it",
                "per_stopped_state": "a state entered too deep to play",
                "per_looped_high": "a high that its shared levels reach",
                "per_high": "starting and settling it, the runs of equal entries",
                "per_sized_state": "the rough time, by the sizing's states"}
    # The rough time's: the geometric mean over the chains.
    chosen.append(math.exp(sum(math.log(value) for value in per_sized) / len(per_sized)))
    names.append("per_sized_state")
    for name in ("per_swept_state", "per_stopped_state", "per_looped_high", "per_high",
                 "per_sized_state"):
        print(f"    double {name} = {chosen[names.index(name)]:.3g};  // {comments[name]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--weights", action="store_true")
    parser.add_argument("--only", help="the cases whose name holds this text")
    parser.add_argument("--lanes", type=int, default=0,
                        help="threads for --weights (0, the default: as the solve takes)")
    parser.add_argument("--repeat", type=int, default=3,
                        help="times each chain is timed for --weights, all in one fit")
    arguments = parser.parse_args()
    print("load average: " + " ".join(f"{load:.1f}" for load in os.getloadavg()))
    if arguments.weights:
        weights(arguments.lanes, arguments.repeat)
    else:
        accuracy(arguments.only)
    sys.stdout.flush()


if __name__ == "__main__":
    main()
