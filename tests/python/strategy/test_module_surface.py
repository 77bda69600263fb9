"""What the host sees of module Morandel: its namespace, the signatures of its
callables, and the interpreter's own argument errors."""
import datetime
import inspect
import json
import os
import random
import subprocess
import sys
import time

import pytest

import Morandel

SIGNATURES = {
    "Morandel_Simulator": ["base_unit", "initial_balance", "goal", "max_loss"],
    "Morandel_Percentage": ["base_unit", "initial_balance", "goal", "max_loss",
                            "extra_1", "extra_2"],
    "Morandel_Optimal_Base_Unit": ["casino", "table", "currency", "initial_balance", "goal",
                                   "max_loss", "extra"],
    "Morandel_Exact_Outcomes": ["base_unit", "initial_balance", "goal", "max_loss",
                                "max_corner", "max_memory_mib", "max_bets", "progress"],
    "Morandel_Exact_Optimal_Base_Unit": ["casino", "table", "currency", "initial_balance",
                                         "goal", "max_loss", "max_memory_mib", "details",
                                         "progress"],
    "Morandel_Session_Rules": ["initial_balance", "goal", "max_loss", "base_unit"],
}
# Parameters that default to None.
DEFAULTED = {"Morandel_Exact_Outcomes": ["max_corner", "max_memory_mib", "max_bets",
                                         "progress"],
             "Morandel_Exact_Optimal_Base_Unit": ["max_memory_mib", "details", "progress"],
             "Morandel_Session_Rules": ["base_unit"]}
# Of those, the ones after the `*`.
KEYWORD_ONLY = {"Morandel_Exact_Outcomes": ["max_memory_mib", "max_bets", "progress"],
                "Morandel_Exact_Optimal_Base_Unit": ["max_memory_mib", "details", "progress"]}


def test_load_binds_the_imports_in_order_then_the_callables():
    names = [name for name in vars(Morandel) if not name.startswith("__")]
    imports = ["Tessivar", "time", "random", "Live_Graph", "json", "os", "datetime"]
    assert names[:7] == imports
    assert [name for name in names[7:] if name in SIGNATURES] == list(SIGNATURES)
    assert Morandel.time is time and Morandel.random is random and Morandel.json is json
    assert Morandel.os is os and Morandel.datetime is datetime.datetime


@pytest.mark.parametrize("name, parameters", SIGNATURES.items())
def test_callables_show_their_parameters(name, parameters):
    callable_ = getattr(Morandel, name)
    assert callable_.__module__ == "Morandel"
    signature = inspect.signature(callable_)
    assert list(signature.parameters) == parameters
    assert [name for name, parameter in signature.parameters.items()
            if parameter.default is None] == DEFAULTED.get(name, [])
    assert [name for name, parameter in signature.parameters.items()
            if parameter.kind is parameter.KEYWORD_ONLY] == KEYWORD_ONLY.get(name, [])
    assert callable_.__doc__.strip()


def plain_function(name, parameters):
    namespace = {}
    listed = [("*, " if parameter in KEYWORD_ONLY.get(name, [])[:1] else "") + parameter +
              ("=None" if parameter in DEFAULTED.get(name, []) else "")
              for parameter in parameters]
    exec(f"def {name}({', '.join(listed)}): pass", namespace)
    return namespace[name]


CALLS = [
    ((1, 2, 3, 4, 5), {}),
    ((1,), {}),
    ((1, 2), {}),
    ((1, 2, 3), {}),
    ((), {}),
    ((1, 2, 3), {"x": 1}),
    ((1, 2, 3, 4, 5), {"x": 1}),
    ((1, 2, 3), {"base_unit": 1}),
    ((1, 2, 3, 4, 5), {"base_unit": 1}),
    ((), {"goal": 1, "max_loss": 2}),
    ((1,), {"x": 1, "base_unit": 2}),
    (tuple(range(8)), {}),
    ((1, 2, 3, 4, 5, 6, 7), {}),
]


# With a keyword-only parameter given (only where there is one: from 3.13 on, the
# interpreter suggests a near name for an unknown keyword).
def keyword_only_calls(name):
    """Calls with the callable's own first keyword-only parameter given, and one of its
    positional ones given twice: an unknown keyword would make 3.13's message differ."""
    keyword, fifth = KEYWORD_ONLY[name][0], SIGNATURES[name][4]
    return [((1, 2, 3, 4, 5, 6), {keyword: 1}),
            ((1, 2, 3, 4, 5), {keyword: 1, fifth: 2}),
            ((1,), {keyword: 1})]


@pytest.mark.parametrize("name, args, kwargs", [
    *((name, *call) for name in SIGNATURES for call in CALLS),
    *((name, *call) for name in KEYWORD_ONLY for call in keyword_only_calls(name)),
])
def test_argument_errors_are_those_of_a_plain_function(name, args, kwargs):
    reference = plain_function(name, SIGNATURES[name])
    try:
        reference(*args, **kwargs)
    except TypeError as error:
        expected = str(error)
    else:
        return  # a valid call: nothing to compare
    with pytest.raises(TypeError) as got:
        getattr(Morandel, name)(*args, **kwargs)
    assert str(got.value) == expected


def test_all_keywords_in_any_order_behave_as_positional():
    random.seed(5)
    by_position = Morandel.Morandel_Simulator(1, 100, 20, 50)
    state = random.getstate()
    random.seed(5)
    assert Morandel.Morandel_Simulator(max_loss=50, goal=20, initial_balance=100,
                                       base_unit=1) == by_position
    assert random.getstate() == state


def run_isolated(code, path):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(path))
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env)


def test_a_missing_host_module_fails_the_import(tmp_path):
    module_dir = os.path.dirname(Morandel.__file__)
    (tmp_path / "Tessivar.py").write_text("")
    result = run_isolated(
        "import sys\n"
        "try:\n    import Morandel\nexcept ModuleNotFoundError as e:\n    print(e.name)\n"
        "print('Morandel' in sys.modules)\n",
        [str(tmp_path), module_dir])
    assert result.stdout.split() == ["Live_Graph", "False"], result.stderr
