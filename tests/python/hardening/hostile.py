"""Hostile values and scripted replacements, described as plain data so that
they pickle: a case travels to a worker process, and each side of a
comparison (the module, the reference reading) unpickles its own copies,
with their own call counts.

- `Scripted`: what a replaced function (a host operation, random.randint,
  the module's own simulator) or a special method does at each call.
- `hostile(base, value, **methods)`: an instance of a subclass of `base`
  (object, int, float or str) whose listed special methods are scripted.
- `Fresh`: an answer made anew at each call (a generator, a new list).

Every error that they raise is appended to `RAISED`, so that a test can
check that the very same exception object reached the caller.
"""
import builtins
import functools
from dataclasses import dataclass

RAISED = []


class HostError(Exception):
    """An error of the host's own, which the module must pass on unchanged."""


def error_type(name):
    return HostError if name == "HostError" else getattr(builtins, name)


def _missing(*args):
    raise TypeError("operation not supported")


@dataclass(frozen=True)
class Fresh:
    """An answer made at the time of the call: "generator", "iterator",
    "list", "tuple" or "dict" (of `items` as pairs)."""
    kind: str
    items: tuple = ()

    def make(self):
        if self.kind == "generator":
            return (item for item in self.items)
        if self.kind == "dict":
            return dict(self.items)
        return {"iterator": iter, "list": list, "tuple": tuple}[self.kind](self.items)


@dataclass(frozen=True)
class Scripted:
    """The answers in turn, then `fallback`: "original" calls what was
    replaced, "last" repeats the last answer. From call `fail_at` (1: the
    first) on, every call raises `error` instead."""
    answers: tuple = ()
    fail_at: int = 0
    error: str = "HostError"
    fallback: str = "original"

    def bind(self, original):
        """A fresh callable with its own call count."""
        calls = 0

        def scripted(*args, **kwargs):
            nonlocal calls
            calls += 1
            if self.fail_at and calls >= self.fail_at:
                error = error_type(self.error)(f"scripted failure at call {calls}")
                RAISED.append(error)
                raise error
            if calls <= len(self.answers) or (self.fallback == "last" and self.answers):
                answer = self.answers[min(calls, len(self.answers)) - 1]
                return answer.make() if isinstance(answer, Fresh) else answer
            return (original or _missing)(*args, **kwargs)

        return scripted

    def __repr__(self):
        parts = [repr(self.answers)] if self.answers else []
        if self.fail_at:
            parts.append(f"fail_at={self.fail_at}, error={self.error}")
        if self.fallback != "original":
            parts.append(f"fallback={self.fallback!r}")
        return f"Scripted({', '.join(parts)})"


def raises(error="HostError", at=1):
    return Scripted(fail_at=at, error=error)


def returns(*answers):
    return Scripted(answers=answers, fallback="last")


def hostile(base, value=None, **methods):
    cls = _hostile_class(base, tuple(sorted(methods)))
    instance = base.__new__(cls) if base is object else base.__new__(cls, value)
    instance._value = value
    instance._methods = tuple(sorted(methods.items()))
    instance._bound = {name: script.bind(getattr(base, name, None))
                       for name, script in methods.items()}
    return instance


def _rebuild(base, value, methods):
    return hostile(base, value, **dict(methods))


@functools.lru_cache(maxsize=None)
def _hostile_class(base, method_names):
    def special(name):
        return lambda self, *args: self._bound[name](self, *args)

    namespace = {name: special(name) for name in method_names}
    if "__eq__" in method_names:
        namespace["__hash__"] = base.__hash__
    namespace["__reduce__"] = lambda self: (_rebuild, (base, self._value, self._methods))
    namespace["__repr__"] = lambda self: "hostile({}{}{})".format(
        base.__name__, "" if base is object else f", {self._value!r}",
        "".join(f", {name}={script!r}" for name, script in self._methods))
    return type(f"Hostile_{base.__name__}", (base,), namespace)
