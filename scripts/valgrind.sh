#!/usr/bin/env bash
# valgrind's memcheck over a representative subset, on the Release build:
# the C++ unit tests, then every callable's scenarios
# (tests/python/hardening/exercise.py) in the interpreter, which allocates
# with plain malloc so that memcheck sees every object. Fails on any
# memcheck error, and on any definite leak with a frame in the modules
# (tests/valgrind/interpreter.supp sets aside what the interpreter itself
# never frees).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$PWD/build"
reports="$build/valgrind"
rm -rf "$reports" && mkdir -p "$reports"
memcheck=(valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite
          --errors-for-leak-kinds=definite --num-callers=40)

status=0
echo "--- valgrind: the C++ unit tests"
# All but the comparisons with ten million simulated sessions each, which
# exercise no code that the other tests do not, at a thousand times the cost.
"${memcheck[@]}" -q --error-exitcode=1 "$build/tests/cpp/morandel_core_tests" --gtest_brief=1 \
    --gtest_filter='-*ExactOddsAgainstSimulation*' || status=1

echo "--- valgrind: every callable's scenarios"
# The interpreter and the path that scripts/python.sh would give it.
export MORANDEL_BUILD_DIR="$build"
interpreter="$(bash scripts/python.sh -c 'import sys; print(sys.executable)')"
module_path="$(bash scripts/python.sh -c 'import os; print(os.environ["PYTHONPATH"])')"
PYTHONMALLOC=malloc PYTHONPATH="$module_path" "${memcheck[@]}" \
    --suppressions=tests/valgrind/interpreter.supp --xml=yes --xml-file="$reports/python.xml" \
    "$interpreter" tests/python/hardening/exercise.py || status=1
bash scripts/python.sh tests/valgrind/findings.py "$build/python" "$reports/python.xml" || status=1
exit $status
