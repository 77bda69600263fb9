"""Hypothesis strategies of hostile calls, one entry of CASES per callable.

Plausible amounts keep sessions short (a goal of a few base units, a loss
limit of a few dozen), so that the plain reading answers quickly. In a
hostile case any argument may instead be junk (a wrong type, a bool, a huge
int, NaN or an infinity, a string of digits, another numeric type) or a
hostile value whose special methods raise, at once or at their n-th call,
and the names of surface.TARGETS get scripted answers: junk draws from
random.randint, junk candidates from the host, junk answers from a replaced
simulator, or a failure at the n-th call. A calm case (one in three) has
plausible arguments only and replaces nothing, so that whole estimates are
compared too.

To cover a new callable, add to CASES `cases(name, arguments, targets)`:
`arguments(calm)` is a strategy of (positional arguments, environment) and
`targets` lists the replaceable names (keys of TARGET_SCRIPTS) that the
callable reaches.
"""
import dataclasses
import inspect
from decimal import Decimal
from fractions import Fraction

from hypothesis import strategies as st

import surface
from file_arguments import PageFile
from hostile import Fresh, Scripted, hostile, raises, returns
from surroundings import HostAnswers

ERRORS = st.sampled_from(["HostError", "ZeroDivisionError", "KeyError", "RuntimeError"])

# Values that no sane host passes as an amount.
JUNK = st.one_of(
    st.sampled_from([None, "12", "1.5", "", b"7", [], [1], {}, (), 1j, Decimal("1.5"),
                     Fraction(1, 3), True, False, float("nan"), float("inf"), float("-inf"),
                     -0.0, 5e-324, 1.7976931348623157e308, 2 ** 63, -2 ** 63 - 1, 2 ** 70,
                     10 ** 30, 2 ** 50 + 1]),
    st.integers(min_value=-2 ** 80, max_value=2 ** 80),
    st.floats(allow_nan=True, allow_infinity=True),
    st.text(alphabet="0123456789.", max_size=6),
)

CENTS = st.integers(min_value=-10 ** 6, max_value=10 ** 6).map(lambda cents: cents / 100)


def failing(at_most=4):
    """A failure at one of the first `at_most` calls."""
    return st.builds(lambda at, error: raises(error, at),
                     st.integers(min_value=1, max_value=at_most), ERRORS)


def hostile_number(methods):
    """An object, int or float subclass with one of `methods` scripted to
    raise (at once or later) or, for an object's __round__, to answer a
    value in cents (the reading rounds what round() gave once more)."""
    @st.composite
    def build(draw):
        base = draw(st.sampled_from([object, int, float]))
        value = None if base is object else draw(
            st.integers(min_value=0, max_value=500) if base is int
            else st.floats(min_value=0, max_value=500).map(lambda x: round(x, 2)))
        method = draw(st.sampled_from(methods))
        if base is object and method == "__round__":
            script = draw(st.one_of(failing(), CENTS.map(returns)))
        else:
            script = draw(failing())
        return hostile(base, value, **{method: script})
    return build()


HOSTILE_AMOUNT = hostile_number(["__round__", "__eq__", "__bool__", "__index__", "__float__",
                                 "__le__", "__ge__"])
HOSTILE_BASE_UNIT = hostile_number(["__rmul__", "__mul__", "__round__", "__eq__", "__le__",
                                    "__index__", "__float__"])
HOSTILE_CANDIDATE = st.one_of(
    hostile_number(["__le__", "__ge__", "__eq__"]),
    st.just(hostile(object, __le__=returns(hostile(object, __bool__=raises())))))

UNITS = st.one_of(st.sampled_from([0.01, 0.1, 0.125, 0.2, 0.25, 0.5, 1, 2, 2.5, 5, 10, True]),
                  st.floats(min_value=0.005, max_value=20).map(lambda x: round(x, 3)))


def scaled(unit, low, high):
    """A few base units: a whole number of them, or that and some cents."""
    return st.one_of(
        st.integers(min_value=low, max_value=high).map(lambda k: k * unit),
        st.integers(min_value=low * 100, max_value=high * 100).map(
            lambda k: round(k * unit / 100, 3)))


def either(calm, plausible, *others):
    """The plausible value; in a hostile case, one time in five one of the
    others."""
    if calm:
        return plausible
    return st.integers(min_value=1, max_value=5).flatmap(
        lambda pick: st.one_of(*others) if pick == 1 else plausible)


@st.composite
def amounts(draw, calm, unit):
    """(initial_balance, goal, max_loss) for sessions of base unit `unit`."""
    balances = st.one_of(scaled(unit, 10, 2000), st.integers(0, 10 ** 4), CENTS.map(abs))
    initial_balance = draw(either(calm, balances, JUNK, HOSTILE_AMOUNT))
    goal = draw(either(calm, scaled(unit, -2, 30), JUNK, HOSTILE_AMOUNT))
    max_loss = draw(either(calm, scaled(unit, 0, 80), JUNK, HOSTILE_AMOUNT))
    return initial_balance, goal, max_loss


def session_arguments(extra=0):
    """The simulator's four arguments, then `extra` unused trailing ones."""
    @st.composite
    def build(draw, calm):
        unit = draw(UNITS)
        base_unit = draw(either(calm, st.just(unit), JUNK, HOSTILE_BASE_UNIT))
        initial_balance, goal, max_loss = draw(amounts(calm, unit))
        trailing = draw(st.lists(st.one_of(st.none(), JUNK), min_size=extra, max_size=extra))
        return (base_unit, initial_balance, goal, max_loss, *trailing), {}
    return build


def candidate_lists(calm, unit):
    items = st.lists(either(calm, scaled(unit, 1, 4), JUNK, HOSTILE_CANDIDATE),
                     min_size=1 if calm else 0, max_size=4).map(tuple)
    if calm:
        return items.map(list)
    return st.one_of(
        items.map(list), items.map(list), items,
        items.map(lambda values: Fresh("generator", values)),
        items.map(lambda values: Fresh("dict", tuple((value, 0) for value in values
                                                     if getattr(value, "__hash__", None)))),
        st.sampled_from([None, "", "12", 5, Fresh("list")]))


@st.composite
def table_arguments(draw, calm):
    """The best base unit's seven arguments, with the host's candidates."""
    unit = draw(UNITS)
    initial_balance, goal, max_loss = draw(amounts(calm, unit))
    names = either(calm, st.sampled_from(["Demo_Casino", "Demo Table", "USD"]), JUNK)
    casino, table, currency = draw(names), draw(names), draw(names)
    candidates = candidate_lists(calm, unit).map(returns)
    host = draw(candidates if calm else st.one_of(candidates, failing(1)))
    return ((casino, table, currency, initial_balance, goal, max_loss, None),
            {"Tessivar.get_base_units": host})


JUNK_DRAWS = st.one_of(
    st.integers(min_value=0, max_value=36),
    st.sampled_from([None, "5", 5.0, 8.0, 37, -1, 2 ** 70, True, float("nan")]),
    st.integers(min_value=0, max_value=36).map(
        lambda number: hostile(int, number, __eq__=raises())),
    st.builds(lambda number, at: hostile(int, number, __eq__=raises(at=at)),
              st.integers(0, 36), st.integers(1, 30)),
)

JUNK_ANSWERS = st.one_of(
    st.sampled_from(["yes", "no", "Yes", None, 1, True]),
    st.just(hostile(str, "yes", __eq__=raises())),
    st.just(hostile(object, __eq__=returns(hostile(object, __bool__=raises())))),
)


def scripted(answers, fail_within, left_alone):
    """Mostly nothing (the name is left alone, `left_alone` times in one);
    else junk answers, then the replaced thing itself, or a failure at the
    n-th call."""
    return st.one_of(
        *[st.none()] * left_alone,
        st.lists(answers, min_size=1, max_size=6).map(lambda values: Scripted(tuple(values))),
        failing(fail_within),
        st.builds(lambda values, at, error: Scripted(tuple(values), fail_at=at, error=error),
                  st.lists(answers, max_size=3), st.integers(1, fail_within), ERRORS))


# What a replaceable name does in a hostile case; None: it is left alone.
TARGET_SCRIPTS = {
    "random.randint": scripted(JUNK_DRAWS, 4000, left_alone=3),
    "Morandel.Morandel_Simulator": scripted(JUNK_ANSWERS, 1200, left_alone=6),
    "Morandel.print": st.one_of(*[st.none()] * 12, failing(1)),
    "Add_strategy_Morandel.print": st.one_of(*[st.none()] * 8, failing(1)),
    # the first call reads the file, the second writes its new content
    "builtins.open": st.one_of(*[st.none()] * 8, failing(2)),
}


@st.composite
def call_shapes(draw, calm, name, args):
    """By position or all by keyword; in a hostile case also with an
    argument too few or too many."""
    shapes = (["position", "keywords"] if calm
              else ["position"] * 6 + ["keywords"] * 2 + ["fewer", "more"])
    shape = draw(st.sampled_from(shapes))
    if shape == "keywords":
        names = list(inspect.signature(surface.CALLABLES[name].reference).parameters)
        return (), dict(zip(names, args))
    if shape == "fewer":
        return args[:-1], {}
    if shape == "more":
        return (*args, None), {}
    return args, {}


def cases(name, arguments, targets):
    @st.composite
    def build(draw):
        calm = draw(st.integers(min_value=1, max_value=3)) == 1
        args, environment = draw(arguments(calm))
        args, kwargs = draw(call_shapes(calm, name, args))
        for target in [] if calm else targets:
            script = None if target in environment else draw(TARGET_SCRIPTS[target])
            if script is not None:
                environment[target] = script
        seed = draw(st.integers(min_value=0, max_value=2 ** 32 - 1))
        return surface.Case(name, args, kwargs, environment, seed)
    return build()


# The installer's files: a few lines of the words that its anchors and
# markers look for, with any line ends, now and then undecodable.
WORDS = ["alpha", "beta", "gamma", "<div>", "</div>", "<div id=x>", "{", "}", "MARK <div>",
         "beta {", "} }", "", " "]
WORD = st.one_of(st.sampled_from(WORDS), st.text(alphabet="ab{}<>/divMARK \u00e9", max_size=5))
LINE_ENDS = st.sampled_from(["\n", "\r\n", "\r", ""])
PAGES = st.one_of(
    st.lists(st.tuples(WORD, LINE_ENDS), max_size=8).map(
        lambda lines: "".join(word + end for word, end in lines).encode()),
    st.sampled_from([b"alpha\n\xff\xfe beta\n", b"\xe9t\xe9 {\n"]))
# No whole numbers among the paths: open() takes them for file descriptors.
JUNK_PATHS = st.sampled_from([
    None, 1.5, [], "", b"", "\0", hostile(object, __fspath__=raises()),
    hostile(str, "page", __str__=raises())])
FILE_PATHS = st.one_of(
    PAGES.map(PageFile), PAGES.map(PageFile), PAGES.map(lambda page: PageFile(page, "bytes")),
    st.sampled_from([PageFile(None), PageFile(None, "folder")]))
JUNK_TEXTS = st.sampled_from([
    None, 5, 1.5, True, b"beta", ["beta"], "x" * 100_000, "\udcff",
    hostile(str, "beta", __str__=raises()), hostile(object, __str__=raises()),
    hostile(str, "beta", __format__=raises())])
JUNK_MARKERS = st.sampled_from([
    None, 5, "beta", b"beta", [5], [None], ["MARK", b"beta"], Fresh("generator", ("MARK",)),
    hostile(object, __iter__=raises()), [hostile(object, __str__=raises())]])


def insertion_arguments(calm):
    return st.tuples(either(calm, FILE_PATHS, JUNK_PATHS), either(calm, WORD, JUNK_TEXTS),
                     either(calm, WORD, JUNK_TEXTS)).map(lambda args: (args, {}))


def removal_arguments(calm):
    markers = st.lists(WORD, max_size=3)
    markers = st.one_of(markers, markers.map(tuple))
    return st.tuples(either(calm, FILE_PATHS, JUNK_PATHS),
                     either(calm, markers, JUNK_MARKERS)).map(lambda args: (args, {}))


# The live session's host: winning numbers and junk ones, junk table limits,
# chip values and chip combinations, a failure at its n-th call.
RESULTS = st.lists(st.one_of(st.integers(0, 36), st.sampled_from(
    [None, "8", 8.0, 37, -1, True, float("nan"), hostile(int, 8, __eq__=raises())])),
    max_size=8).map(tuple)
MAX_BETS = st.one_of(
    st.just(Fresh("list", (10, 20, 30, 100))),
    st.sampled_from([None, "10203040", Fresh("list", (1, 2)), Fresh("list", (1, 2, 3, "x")),
                     Fresh("tuple", (1, 2, 3, 0.5)), Fresh("list", (1, 2, 3, float("nan"))),
                     Fresh("list", (1, 2, 3, -5)), Fresh("generator", (1, 2, 3, 100))]))
BASE_UNITS = st.one_of(
    st.just(Fresh("list", (0.5, 0.1, 1))),
    st.sampled_from([None, 5, Fresh("list"), Fresh("list", ("a", 1)), Fresh("tuple", (2,)),
                     Fresh("generator", (1, 0.5)), Fresh("list", (float("nan"), 1))]))
COMBINATIONS = st.one_of(
    st.none(), st.none(),
    st.sampled_from([{}, "ab", 5, [(1, 1)], Fresh("dict", (("a", 1),)), Fresh("dict", ((1, -1),)),
                     Fresh("dict", ((1, 1.5),)), Fresh("dict", ((1, 0),)),
                     Fresh("dict", ((0.5, 2), (None, 1))), Fresh("dict", ((1, 2 ** 70),)),
                     Fresh("dict", ((1, True),)), Fresh("dict", ((1, "2"),))]))


@st.composite
def host_answers(draw, calm):
    results = draw(st.lists(st.integers(0, 36), max_size=8).map(tuple) if calm else RESULTS)
    if calm:
        return HostAnswers(results)
    return HostAnswers(results, draw(MAX_BETS), draw(BASE_UNITS), draw(COMBINATIONS),
                       draw(st.one_of(st.just(0), st.integers(1, 60))))


SESSION_NAMES = ("c", "t", "USD")


@st.composite
def strategy_arguments(draw, calm):
    unit = draw(st.sampled_from([0.125, 0.5, 1, 2]))
    goal = draw(st.sampled_from([0, 1, 5, 20]))
    max_loss = draw(st.sampled_from([5, 50, 90, 150]))  # 150: the floor at the empty purse
    number = draw(either(calm, st.sampled_from([1, 2, 3, -1]),
                         st.sampled_from([2.0, True, None, "1"])))
    live_stats = draw(st.sampled_from([True, False, 0, None, "yes"]))
    args = (*SESSION_NAMES, unit, 100, goal, max_loss, number, "p@x", "v", live_stats)
    return args, {}


@st.composite
def scan_arguments(draw, calm):
    scan_times = draw(either(calm, st.integers(1, 3), st.sampled_from([0, -1, 2.0, None, "2"])))
    just_start = draw(st.sampled_from([0, 1, True, False, None, 2]))
    return (*SESSION_NAMES, 92, 100, "v", scan_times, just_start), {}


def hosted_cases(name, arguments):
    """A live-session case with its host's answers."""
    @st.composite
    def build(draw):
        case = draw(cases(name, arguments, []))
        calm = not case.kwargs and draw(st.booleans())
        return dataclasses.replace(case, host=draw(host_answers(calm)))
    return build()


# The host's form file and what it holds.
FORMS = st.one_of(
    st.sampled_from([b"", b'{"wait": "2"}', b'{"wait": 2}', b"{wait", b"[1, 2]", b"null", b" ",
                     b"\xff", b'{"wait": NaN}', b'"text"', b'{"wait": "2"} {}']),
    st.binary(max_size=8))
FORM_PATHS = st.one_of(FORMS.map(PageFile), FORMS.map(PageFile),
                       FORMS.map(lambda form: PageFile(form, "bytes")),
                       st.sampled_from([PageFile(None), PageFile(None, "folder")]))


def form_arguments(calm):
    return either(calm, FORM_PATHS, JUNK_PATHS).map(lambda path: ((path,), {}))


WAITS = st.one_of(st.sampled_from(["2", 2, "", " ", None, False, 0.5]), JUNK)
FORM_DATA = st.one_of(
    st.lists(st.tuples(st.sampled_from(["wait", "other", 1]), WAITS), max_size=3).map(
        lambda pairs: Fresh("dict", tuple(pairs))),
    st.sampled_from([None, [], "wait", 5, Fresh("list", ("wait",)), b"{}"]))


def data_arguments(calm):
    return FORM_DATA.map(lambda data: ((data,), {}))


INSTALLER_TARGETS = ["Add_strategy_Morandel.print", "builtins.open"]

CASES = {
    "Morandel_Simulator": cases("Morandel_Simulator", session_arguments(),
                                ["random.randint"]),
    "Morandel_Percentage": cases("Morandel_Percentage", session_arguments(extra=2),
                                 ["random.randint", "Morandel.Morandel_Simulator",
                                  "Morandel.print"]),
    "Morandel_Optimal_Base_Unit": cases("Morandel_Optimal_Base_Unit", table_arguments,
                                        ["random.randint", "Morandel.Morandel_Simulator",
                                         "Morandel.print"]),
    "read_data_from_file": cases("read_data_from_file", form_arguments, ["builtins.open"]),
    "process_data": cases("process_data", data_arguments, []),
    "Morandel_Strategy": hosted_cases("Morandel_Strategy", strategy_arguments),
    "scan_n_numbers": hosted_cases("scan_n_numbers", scan_arguments),
    **{name: cases(name, insertion_arguments, INSTALLER_TARGETS)
       for name in ("add_code_after_line", "add_code_after_two_lines",
                    "add_code_after_three_lines")},
    **{name: cases(name, removal_arguments, INSTALLER_TARGETS)
       for name in ("delete_blocks_from_html_file", "delete_blocks_from_js_file")},
}
