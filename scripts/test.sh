#!/usr/bin/env bash
# Builds, then runs every test: the C++ unit tests (CTest) and the Python
# tests (pytest under 3.12; Debian's pytest when the interpreter has none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

status=0
(cd build && ctest --output-on-failure -j "$(nproc)") || status=1

export MORANDEL_BUILD_DIR="$PWD/build"
bash scripts/python.sh -c '
import sys
try:
    import pytest
except ImportError:
    sys.path.append("/usr/lib/python3/dist-packages")
    import pytest
sys.exit(pytest.main(["-q", "-p", "no:cacheprovider", *sys.argv[1:]]))
' "$@" || status=1
exit $status
