#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/, then runs the C++ unit tests and the whole Python test
# suite on that build (in three parts side by side, unless arguments for
# pytest are given); any finding stops the program that has it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$PWD/build-sanitize"
bash scripts/setup.sh "$build" -DMORANDEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
echo "--- C++ unit tests under the sanitizers"
(cd "$build" && ASAN_OPTIONS="detect_leaks=1" ctest --output-on-failure -j "$(nproc)") || status=1

# The interpreter is not instrumented: the sanitizer's runtime is loaded
# first, and the C++ runtime with it, so that its hook on C++ throws finds
# the real one (else the first exception that a module throws aborts).
# Every Python object comes from malloc, where the sanitizer watches it.
# Leak detection stays off in the interpreter: it leaves thousands of
# blocks unreachable at every exit, and a suppression can only hide a leak
# by a frame on its stack, which every leak made through a module shares
# with them. The modules' leaks are caught instead by the unit tests above
# (leak detection on), the reference-leak test and valgrind's leak check.
echo "--- Python tests on the sanitized modules"
export LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)"
export ASAN_OPTIONS="detect_leaks=0" PYTHONMALLOC=malloc MORANDEL_BUILD_DIR="$build"
bash scripts/python.sh -c 'import Morandel, sys; sys.exit(not Morandel.__file__.startswith(sys.argv[1]))' \
    "$build" || { echo "the tests would not load the sanitized modules" >&2; exit 1; }
if [ $# -gt 0 ]; then
    bash scripts/pytest.sh -m "not statistical" "$@" || status=1
else
    # The slowest gate: in three parts side by side.
    source scripts/side_by_side.sh
    note_part() { [ "$2" -eq 0 ] || status=1; }
    selected=(-m "not statistical")
    beside "the hardening tests" bash scripts/pytest.sh "${selected[@]}" tests/python/hardening
    beside "the main job's and the odds' tests" bash scripts/pytest.sh "${selected[@]}" \
        tests/python/demo tests/python/odds
    beside "the other tests" bash scripts/pytest.sh "${selected[@]}" \
        --ignore=tests/python/hardening --ignore=tests/python/demo --ignore=tests/python/odds
    each_beside note_part
fi
exit $status
