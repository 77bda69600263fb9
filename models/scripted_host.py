"""A scripted host: fake Tessivar and Live_Graph modules, clock and date that
record every call with its arguments, and every pause, in one trace, and
answer from a script, up to a limit on the number of calls."""
import datetime
import types

TABLE_OPERATIONS = [
    "max_bets", "is_light", "mute", "can_I_bet", "bet_time_closed", "save_last_results",
    "is_there_a_difference", "result_check", "get_base_units", "find_best_combination",
    "click_at_base_unit", "click_on_square", "click_on_cheval", "click_on_six",
    "click_on_black", "click_at_undo", "click_at_repeat", "click_at_double", "send_email"]
OTHER_OPERATIONS = ["speak_message", "format_time", "save_balance", "save_data"]
SESSION_DATE = datetime.datetime(2025, 3, 5, 21, 30)
CASINO, TABLE, CURRENCY, TO_ADDR, VERSION = "c", "t", "EUR", "p@x.org", "v1"


def strategy_args(base_unit=1, initial_balance=100, goal=20, max_loss=50, number=3,
                  live_stats=True, casino=CASINO):
    """Morandel_Strategy's arguments for a session on the scripted host."""
    return (casino, TABLE, CURRENCY, base_unit, initial_balance, goal, max_loss, number, TO_ADDR,
            VERSION, live_stats)


class ScriptEnd(Exception):
    """The script has no winning number left: ends a session that would go on."""


class CallLimit(BaseException):
    """The host was called more often than any scripted session needs: a
    session that would never end fails at once instead of filling the
    memory with its trace. Not an Exception, so that no `except Exception`
    of a test or of the code under test can take it for an outcome."""


# The longest scripted session of the suite makes about 200 calls.
CALL_LIMIT = 10_000


class SessionDate(datetime.datetime):
    @classmethod
    def now(cls, tz=None):
        return SESSION_DATE


def typed(value):
    """The value with the kind of every part of it, so that 92 and 92.0 differ."""
    if isinstance(value, (list, tuple)):
        return (type(value).__name__, tuple(typed(item) for item in value))
    if isinstance(value, dict):
        return ("dict", tuple((typed(key), typed(item)) for key, item in value.items()))
    return (type(value).__name__, value)


# A host that does not offer an optional operation (position_limits).
ABSENT = object()


class Script:
    """The host's answers. Truth answers are taken in turn, then the default;
    winning numbers are taken in turn, and ScriptEnd is raised when none is left.
    `position_limits`: the answer of that optional operation (a callable: made
    afresh), or ABSENT for a host without it."""

    def __init__(self, results=(), can_I_bet=(), bet_time_closed=(), is_light=(),
                 differences=(), max_bets=(10, 20, 30, 100), base_units=(0.5, 0.1, 1),
                 combination=None, failing=None, position_limits=ABSENT):
        self.results = iter(results)
        self.answers = {"can_I_bet": (iter(can_I_bet), True),
                        "bet_time_closed": (iter(bet_time_closed), True),
                        "is_light": (iter(is_light), False),
                        "is_there_a_difference": (iter(differences), False)}
        self.max_bets = list(max_bets)
        self.base_units = list(base_units)
        # amount -> {chip: count}; by default one chip of the amount itself
        self.combination = combination or (lambda amount: {amount: 1})
        self.failing = failing or {}  # operation -> the exception it raises
        self.position_limits = position_limits

    def optional_operations(self):
        return [] if self.position_limits is ABSENT else ["position_limits"]

    def answer(self, operation, args):
        if operation in self.failing:
            raise self.failing[operation]
        if operation in self.answers:
            answers, default = self.answers[operation]
            return next(answers, default)
        if operation == "result_check":
            try:
                return next(self.results)
            except StopIteration:
                raise ScriptEnd from None
        if operation == "max_bets":
            return list(self.max_bets)
        if operation == "get_base_units":
            return list(self.base_units)
        if operation == "find_best_combination":
            return self.combination(args[3])
        if operation == "position_limits":
            limits = self.position_limits
            return limits() if callable(limits) else limits
        if operation == "format_time":
            return f"{args[0]} s"
        return None


class TableRefused(RuntimeError):
    """The scripted table could not take a chip: bets were closed."""


# What each layout position of the scripted table covers.
SQUARE, SIX_LINE = (0, 1, 2, 3), (31, 32, 33, 34, 35, 36)
BLACK = (2, 4, 6, 8, 10, 11, 13, 15, 17, 20, 22, 24, 26, 28, 29, 31, 33, 35)


class ScriptedTable(Script):
    """A table behind the script, on the host's clock: bets are open for the first 15 s of
    each 20 s cycle, and at its end the ball lands on the next scripted winning number and
    the layout is settled (ScriptEnd when none is left). The clicks place, repeat, double
    and withdraw chips on the layout, and table_balance answers its account. The blocking
    operations wait on the host's clock until the table is in their state.

    `faults` maps a fault to the call of its operation (counted from 1) at which it acts:
    "late" (result_check answers the number before the latest from then on), "stale"
    (that one result_check does), "oversleep" (that can_I_bet waits a spin more),
    "not closed" (that bet_time_closed answers False at once), "click lost" (that click on
    the layout places nothing), "double lost" (that click_at_double does nothing),
    "non-blocking" (can_I_bet and bet_time_closed answer the table's state at once, from
    that call of each on)."""

    OPEN_SECONDS, CYCLE_SECONDS = 15, 20

    def __init__(self, results=(), faults=None, balance=100, shown=(4,), **script):
        super().__init__(**script)
        self.numbers = iter(results)
        self.faults = faults or {}
        self.calls = {}
        self.cents = round(balance * 100)
        self.shown = list(shown)  # latest first
        self.layout, self.previous, self.selected = [], [], None
        self.landed = 0
        self.host = self.opened_at = None

    def optional_operations(self):
        return super().optional_operations() + ["table_balance"]

    def attach(self, host):
        self.host, self.opened_at = host, host.now

    def acts(self, fault, operation, from_then_on=False):
        when = self.faults.get(fault)
        count = self.calls.get(operation, 0)
        return when is not None and (count >= when if from_then_on else count == when)

    def next_landing(self):
        return self.opened_at + (self.landed + 1) * self.CYCLE_SECONDS

    def catch_up(self):
        while self.host.now >= self.next_landing():
            self.land()
        return self.host.now - (self.next_landing() - self.CYCLE_SECONDS) < self.OPEN_SECONDS

    def land(self):
        try:
            number = next(self.numbers)
        except StopIteration:
            raise ScriptEnd from None
        self.cents += sum(stake * 36 // len(numbers) for numbers, stake in self.layout
                          if number in numbers)
        self.shown.insert(0, number)
        self.landed += 1
        self.previous = self.layout or self.previous
        self.layout = []

    def place(self, bets):
        if not self.catch_up():
            raise TableRefused("bets closed")
        self.cents -= sum(stake for _, stake in bets)
        self.layout += bets

    def answer(self, operation, args):
        self.calls[operation] = self.calls.get(operation, 0) + 1
        positions = {"click_on_square": lambda: SQUARE, "click_on_cheval": lambda: tuple(args[2:]),
                     "click_on_six": lambda: SIX_LINE, "click_on_black": lambda: BLACK}
        if operation == "can_I_bet":
            is_open = self.catch_up()
            if is_open or self.acts("non-blocking", operation, from_then_on=True):
                return is_open
            spins = 2 if self.acts("oversleep", operation) else 1
            self.host.now = self.next_landing() + (spins - 1) * self.CYCLE_SECONDS
            return self.catch_up()
        if operation == "bet_time_closed":
            if not self.catch_up() or self.acts("non-blocking", operation, from_then_on=True):
                return not self.catch_up()
            if self.acts("not closed", operation):
                return False
            self.host.now = self.next_landing() - (self.CYCLE_SECONDS - self.OPEN_SECONDS)
            return True
        if operation == "result_check":
            self.catch_up()
            late = self.acts("late", operation, from_then_on=True) or self.acts("stale", operation)
            return self.shown[args[2] - 1 + late]
        if operation == "table_balance":
            self.catch_up()
            return self.cents / 100
        if operation == "click_at_base_unit":
            self.selected = round(args[3] * 100)
        elif operation in positions:
            self.calls["layout click"] = self.calls.get("layout click", 0) + 1
            if not self.acts("click lost", "layout click"):
                self.place([(positions[operation](), self.selected)])
        elif operation == "click_at_undo":
            self.catch_up()
            self.cents += self.layout.pop()[1]
        elif operation == "click_at_repeat":
            self.place(list(self.previous))
        elif operation == "click_at_double":
            if not self.acts("double lost", operation):
                self.place(list(self.layout))
        return super().answer(operation, args)


class FakeHost:
    def __init__(self, script):
        self.script = script
        self.trace = []      # (name, *arguments[, keywords]), lists copied when received
        self.received = []   # (name, arguments) as received, for identity checks
        self.now = 1000.0
        operations = TABLE_OPERATIONS + OTHER_OPERATIONS + script.optional_operations()
        self.tessivar = types.SimpleNamespace(
            **{name: self._operation(name) for name in operations})
        self.live_graph = types.SimpleNamespace(LiveGraph=self._new_chart)
        if hasattr(script, "attach"):
            script.attach(self)

    def record(self, name, args, kwargs=None):
        if len(self.trace) >= CALL_LIMIT:
            raise CallLimit(f"{name} would be call {len(self.trace) + 1} of the scripted host, "
                            f"beyond its limit of {CALL_LIMIT}")
        self.received.append((name, args))
        entry = (name, *[list(arg) if isinstance(arg, list) else arg for arg in args])
        self.trace.append(entry + ((dict(kwargs),) if kwargs else ()))

    def _operation(self, name):
        def operation(*args, **kwargs):
            self.record(name, args, kwargs)
            return self.script.answer(name, args)
        return operation

    def _new_chart(self, *args):
        self.record("LiveGraph", args)
        chart = types.SimpleNamespace()
        for method in ("update_graph", "keep_alive", "run"):
            setattr(chart, method,
                    lambda *args, method=method: self.record(f"chart.{method}", args))
        return chart

    def sleep(self, seconds):
        self.record("sleep", (seconds,))
        self.now += seconds

    def time(self):
        self.record("time", ())
        return self.now

    def names(self):
        return [entry[0] for entry in self.trace]

    def calls(self, name):
        return [entry[1:] for entry in self.trace if entry[0] == name]


def install(monkeypatch, module, host):
    """The host, the clock and the date in place of the module's bindings."""
    import time
    monkeypatch.setattr(module, "Tessivar", host.tessivar)
    monkeypatch.setattr(module, "Live_Graph", host.live_graph)
    monkeypatch.setattr(module, "datetime", SessionDate)
    monkeypatch.setattr(time, "sleep", host.sleep)
    monkeypatch.setattr(time, "time", host.time)
