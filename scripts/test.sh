#!/usr/bin/env bash
# Builds, then runs every test and every check: the C++ unit tests (CTest)
# and the Python tests (pytest) under 3.12 and 3.13, the same on a build
# with the sanitizers, valgrind's memcheck over a representative subset,
# and the static analysers. The arguments go to pytest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

status=0
(cd build && ctest --output-on-failure -j "$(nproc)") || status=1

export MORANDEL_BUILD_DIR="$PWD/build"
bash scripts/pytest.sh "$@" || status=1

# The modules use the stable ABI: the same binaries must pass under 3.13
# (all but the hostile-input hunt, which the 3.12 and sanitizer runs make).
later="$(bash scripts/find_python.sh 3.13 || true)"
if [ -n "$later" ]; then
    echo "--- the same build under $("$later" --version)"
    MORANDEL_INTERPRETER="$later" bash scripts/pytest.sh --ignore=tests/python/hardening "$@" ||
        status=1
else
    echo "--- no Python 3.13 found: the stable-ABI run is skipped"
fi

bash scripts/sanitize.sh "$@" || status=1
bash scripts/valgrind.sh || status=1
bash scripts/static_analysis.sh || status=1
exit $status
