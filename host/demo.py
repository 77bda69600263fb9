"""The stand-in host's main job: ask the Morandel module for the probability
of reaching the goal at a table of the stand-in host and for the base unit it
recommends there, as the desktop application would before a session."""
import argparse
import os
import tempfile

import Morandel


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--casino", default="Demo_Casino")
    parser.add_argument("--table", default="Demo Table")
    parser.add_argument("--currency", default="USD")
    parser.add_argument("--base-unit", type=float, default=1.0,
                        help="base unit of the probability estimate")
    parser.add_argument("--balance", type=float, default=1000.0, help="initial balance")
    parser.add_argument("--goal", type=float, default=100.0, help="profit to reach")
    parser.add_argument("--max-loss", type=float, default=400.0, help="loss not to exceed")
    return parser.parse_args()


def main():
    options = parse_arguments()
    os.environ.setdefault("APPDATA", tempfile.mkdtemp(prefix="morandel-demo-"))
    amounts = (options.balance, options.goal, options.max_loss)
    estimate = Morandel.Morandel_Percentage(options.base_unit, *amounts, None, None)
    print(f"Probability of reaching the goal with base unit {options.base_unit:g}: "
          f"{estimate:.1f} %")
    best_unit, best_estimate = Morandel.Morandel_Optimal_Base_Unit(
        options.casino, options.table, options.currency, *amounts, None)
    print(f"Recommended base unit at {options.casino} / {options.table} "
          f"({options.currency}): {best_unit:g}, estimated {best_estimate:.1f} %")


if __name__ == "__main__":
    main()
