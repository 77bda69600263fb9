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


class Script:
    """The host's answers. Truth answers are taken in turn, then the default;
    winning numbers are taken in turn, and ScriptEnd is raised when none is left."""

    def __init__(self, results=(), can_I_bet=(), bet_time_closed=(), is_light=(),
                 differences=(), max_bets=(10, 20, 30, 100), base_units=(0.5, 0.1, 1),
                 combination=None, failing=None):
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
        if operation == "format_time":
            return f"{args[0]} s"
        return None


class FakeHost:
    def __init__(self, script):
        self.script = script
        self.trace = []      # (name, *arguments[, keywords]), lists copied when received
        self.received = []   # (name, arguments) as received, for identity checks
        self.now = 1000.0
        operations = TABLE_OPERATIONS + OTHER_OPERATIONS
        self.tessivar = types.SimpleNamespace(
            **{name: self._operation(name) for name in operations})
        self.live_graph = types.SimpleNamespace(LiveGraph=self._new_chart)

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
