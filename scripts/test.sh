#!/usr/bin/env bash
# Builds, then runs every test: the C++ unit tests (CTest) and the Python
# tests (pytest under 3.12; Debian's pytest when the interpreter has none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

status=0
(cd build && ctest --output-on-failure -j "$(nproc)") || status=1

export MORANDEL_BUILD_DIR="$PWD/build"
run_pytest='
import sys
try:
    import pytest
except ImportError:
    sys.path.append("/usr/lib/python3/dist-packages")
    import pytest
sys.exit(pytest.main(["-q", "-p", "no:cacheprovider", *sys.argv[1:]]))
'
bash scripts/python.sh -c "$run_pytest" "$@" || status=1

# The modules use the stable ABI: the same binaries must pass under 3.13.
later="$(bash scripts/find_python.sh 3.13 || true)"
if [ -n "$later" ]; then
    echo "--- the same build under $("$later" --version)"
    MORANDEL_INTERPRETER="$later" bash scripts/python.sh -c "$run_pytest" "$@" || status=1
else
    echo "--- no Python 3.13 found: the stable-ABI run is skipped"
fi
exit $status
