"""The main job's options, checked before any work: every mistake gets one line and exit
status 2."""
import argparse
import math

import Morandel
import Tessivar
import demo_plan

FORM_WAIT = 2  # the wait count in the settings form that the demo saves for --wait 0
# The search for the best base unit solves every chain that fits the memory bound exactly:
# at a table whose smallest chip is a cent that takes seconds at ten thousand and minutes
# at a million (a cent's chain of ten million highs); beyond ten million the larger chips'
# chains alone would keep the player waiting for many minutes before the session.
LARGEST_AMOUNT = 1e7


class OneLineParser(argparse.ArgumentParser):
    """Reports a mistake in one line, without the usage text."""

    def error(self, message):
        self.exit(2, f"{self.prog}: {message} (see --help)\n")


def number(text, kind, what):
    try:
        return kind(text)
    except ValueError:
        hint = " (no commas: write 1000.5 for 1,000.50)" if "," in text else ""
        raise argparse.ArgumentTypeError(f"{text!r} is not {what}{hint}") from None


def amount(text):
    value = number(text, float, "a number")
    if not math.isfinite(value):
        raise argparse.ArgumentTypeError(f"{text!r} is not a finite amount")
    if value < 0:
        raise argparse.ArgumentTypeError(f"{text!r} is negative")
    if value > LARGEST_AMOUNT:
        raise argparse.ArgumentTypeError(f"{text!r} is above {LARGEST_AMOUNT:,.0f}")
    return value + 0.0  # -0 is 0: no amount is shown as -0.00


def base_unit(text):
    value = amount(text)
    mistake = argparse.ArgumentTypeError(
        f"{text!r} is not a base unit in whole cents above 0 (0.01 or more)")
    if round(value, 2) != value:
        raise mistake
    try:  # the module refuses a base unit whose first stake is 0
        Morandel.Morandel_Session_Rules(0, 0, 0, value)
    except ValueError:
        raise mistake from None
    return value


def address(text):
    """An e-mail address as the report's To header takes it: one name@domain."""
    name, at, domain = text.rpartition("@")
    if not (at and name and domain) or any(character.isspace() or character in ",;<>"
                                           for character in text):
        raise argparse.ArgumentTypeError(f"{text!r} is not an e-mail address (name@domain)")
    return text


def wait_count(text):
    value = number(text, int, "a whole number")
    if value < 0:
        raise argparse.ArgumentTypeError(
            f"{text} is not a wait count of 0 or more (0: from the settings form)")
    return value


def parser(description):
    described = OneLineParser(prog="demo", description=description,
                              epilog=f"The tables to play, as casino: 'table' (currencies): "
                                     f"{known_tables()}.")
    described.add_argument("--casino", default="Demo_Casino", help="casino of the table (default: %(default)s)")
    described.add_argument("--table", default="Demo Table", help="table to play (default: %(default)s)")
    described.add_argument("--currency", default="USD", help="currency of the chips (default: %(default)s)")
    described.add_argument("--base-unit", type=base_unit, default=None,
                           help="base unit of the session and of its estimate, a multiple of "
                                "the table's smallest chip (default: the one recommended for "
                                "the table)")
    described.add_argument("--balance", type=amount, default=1000.0, help="initial balance (default: %(default).2f)")
    described.add_argument("--goal", type=amount, default=100.0, help="profit to reach (default: %(default).2f)")
    described.add_argument("--max-loss", type=amount, default=400.0,
                           help="loss not to exceed (the loss floor is the balance less this, "
                                "and never below 0; default: %(default).2f)")
    longest = demo_plan.longest_wait(Morandel.Morandel_Session_Rules(0, 0, 0))
    described.add_argument("--wait", type=wait_count, default=2,
                           help="uncovered winning numbers in a row to wait for before each "
                                "fresh progression, as many as a day's wait at a real table "
                                f"allows ({longest} at the most; 0: from the saved settings "
                                f"form, which the demo saves with {FORM_WAIT}; default: "
                                "%(default)s)")
    described.add_argument("--seed", type=int, default=1, help="seed of the simulated wheels (default: %(default)s)")
    described.add_argument("--real-time", action="store_true",
                           help="play on the real clock (20 s a spin) instead of the "
                                "accelerated one")
    described.add_argument("--to-addr", type=address, default="player@example.org",
                           help="where the session report goes (default: %(default)s)")
    described.add_argument("--decide", action="store_true",
                           help="before the session, print the best base unit for goals and "
                                "max losses of a half, one and two times yours, with its "
                                "chance of Won, expected loss and hours at the table, and draw "
                                "them in a picture beside the balance chart")
    described.add_argument("--keep", action="store_true",
                           help="keep the temporary data folder (records, e-mail report, chart) "
                                "after the run; a data folder under your own APPDATA is always "
                                "kept")
    return described


def tables_of(casino_tables):
    return ", ".join(f"{table!r} ({' '.join(config['chips'])})"
                     for table, config in casino_tables.items())


def known_tables():
    """Every casino with its tables and their currencies, in one line."""
    return "; ".join(f"{casino}: {tables_of(casino_tables)}"
                     for casino, casino_tables in Tessivar.tables().items())


def table_mistake(options, default):
    """What is wrong with the casino, table and currency, or None; `default(name)` is the
    option's default, which the player may not have meant to choose."""
    def given(name):
        value = getattr(options, name)
        return f"--{name} {value!r}" + (" (the default)" if value == default(name) else "")

    tables = Tessivar.tables()
    if options.casino not in tables:
        return f"{given('casino')} is not a casino here; the tables are {known_tables()}"
    config = tables[options.casino].get(options.table)
    if config is None:
        elsewhere = [casino for casino, casino_tables in tables.items()
                     if options.table in casino_tables and options.table != default("table")]
        hint = f" ({options.table!r} is at {' and '.join(elsewhere)})" if elsewhere else ""
        return (f"{given('table')} is not a table of {options.casino}, whose tables are "
                f"{tables_of(tables[options.casino])}{hint}")
    currencies = list(config["chips"])
    if options.currency not in currencies:
        return (f"{given('currency')} is not played at {options.casino} / "
                f"{options.table}, which plays {', '.join(currencies)}")
    return None


def cents(amount):
    """A whole-cent amount (a base unit or a chip value) as its count of cents."""
    return round(amount * 100)


def base_unit_mistake(options):
    """Why the table cannot lay the chosen base unit's stakes exactly, or None."""
    chips = Tessivar.get_base_units(options.casino, options.table, options.currency)
    smallest = min(chips)
    if options.base_unit is None or cents(options.base_unit) % cents(smallest) == 0:
        return None
    return (f"--base-unit {options.base_unit:g} cannot be laid with the chips of "
            f"{options.table} ({', '.join(f'{chip:g}' for chip in chips)} {options.currency}):"
            f" use a multiple of {smallest:g}")


def wait_mistake(options):
    """Why the wait count keeps a player waiting too long, or None."""
    rules = Morandel.Morandel_Session_Rules(options.balance, options.goal, options.max_loss)
    longest = demo_plan.longest_wait(rules)
    if options.wait <= longest:
        return None
    return (f"--wait {options.wait}: a run of {options.wait} uncovered numbers takes longer "
            f"than a day on average at {demo_plan.SPIN_SECONDS} s a spin; the largest wait "
            f"count within a day is {longest}, "
            f"{demo_plan.duration(demo_plan.wait_seconds_log10(longest, rules))} on average")


def decide_mistake(options):
    """Why --decide would solve a goal beyond the largest amount, or None: it weighs twice
    the goal (a max loss beyond the balance only puts the floor at 0)."""
    if not options.decide or 2 * options.goal <= LARGEST_AMOUNT:
        return None
    return (f"--decide weighs twice --goal {options.goal:,.2f}, which is above "
            f"{LARGEST_AMOUNT:,.0f}: with --decide the goal is {LARGEST_AMOUNT / 2:,.0f} at "
            f"the most")


def parse_arguments(description, arguments=None):
    """The options, or exit status 2 with one line on standard error."""
    described = parser(description)
    options = described.parse_args(arguments)
    mistake = (table_mistake(options, described.get_default) or base_unit_mistake(options)
               or wait_mistake(options) or decide_mistake(options))
    if mistake:
        described.error(mistake)
    return options
