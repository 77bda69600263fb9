#!/usr/bin/env bash
# Builds, then runs every test and every check: the C++ unit tests (CTest)
# and the Python tests (pytest) under 3.12 and 3.13, the same on a build
# with the sanitizers, valgrind's memcheck over a representative subset,
# and the static analysers. The arguments go to pytest. Ends with one line
# per gate and the overall verdict; the exit status is 0 only when every
# gate passed.
# All but the C++ unit tests run side by side; each gate's output is shown
# once it has ended.
#   bash scripts/test.sh [PYTEST_ARGS...]          # every gate (CI runs this)
#   bash scripts/test.sh --quick [PYTEST_ARGS...]  # the C++ unit tests and the
#       Python tests under 3.12 only, on all cores, but the slow and the
#       statistical ones: a quick answer while working
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
if [ "${1:-}" = "--quick" ]; then
    quick=true
    shift
fi
export MORANDEL_TEST_TOOLS=1  # the tests' and the checks' packages too
bash scripts/setup.sh

summary=()
failed=0
ran=0
# gate NAME COMMAND...: runs one gate and notes its verdict and its time.
gate() {
    local name="$1" started status
    shift
    started=$(date +%s)
    "$@" && status=0 || status=$?
    note_gate "$name" "$status" $(($(date +%s) - started))
}
# note_gate NAME STATUS SECONDS
note_gate() {
    local verdict=passed
    ran=$((ran + 1))
    [ "$2" -eq 0 ] || { verdict=FAILED; failed=$((failed + 1)); }
    summary+=("$(printf '%-7s %s (%d s)' "$verdict" "$1" "$3")")
}
source scripts/side_by_side.sh

gate "C++ unit tests" ctest --test-dir build --output-on-failure -j "$(nproc)"

export MORANDEL_BUILD_DIR="$PWD/build"
if $quick; then
    gate "Python tests under 3.12 (quick: not slow, not statistical)" \
        bash scripts/pytest.sh -n auto -m "not slow and not statistical" "$@"
    summary+=("skipped Python tests under 3.13, sanitizers, valgrind, static analysis (--quick)")
else
    beside "Python tests under 3.12" bash scripts/pytest.sh "$@"
    # The modules use the stable ABI: the same binaries must pass under 3.13
    # (all but the hostile-input hunt, which the 3.12 and sanitizer runs make).
    later="$(bash scripts/find_python.sh 3.13 || true)"
    if [ -n "$later" ]; then
        beside "Python tests under 3.13, same build ($("$later" --version))" \
            env MORANDEL_INTERPRETER="$later" bash scripts/pytest.sh --ignore=tests/python/hardening "$@"
    else
        summary+=("skipped Python tests under 3.13 (no Python 3.13 found)")
    fi
    beside "sanitizers (scripts/sanitize.sh)" bash scripts/sanitize.sh "$@"
    beside "valgrind (scripts/valgrind.sh)" bash scripts/valgrind.sh
    beside "static analysis (scripts/static_analysis.sh)" bash scripts/static_analysis.sh
    each_beside note_gate
fi

echo "--- summary"
printf '%s\n' "${summary[@]}"
if [ "$failed" -eq 0 ]; then
    echo "All gates passed."
else
    echo "FAILED: $failed of $ran gates."
fi
exit $((failed > 0))
