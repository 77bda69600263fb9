#!/usr/bin/env bash
# Runs pytest through scripts/python.sh (Debian's pytest and its plugins
# when the interpreter has none); the arguments go to pytest.
set -euo pipefail
run_pytest='
import sys
try:
    import pytest
except ImportError:
    sys.path.append("/usr/lib/python3/dist-packages")
    import pytest
sys.exit(pytest.main(["-q", "-p", "no:cacheprovider", *sys.argv[1:]]))
'
# The long hypothesis profile runs twenty times the cases of the quick one,
# so each test gets twenty times the time limit of pytest.ini; a --timeout
# among the arguments comes later and wins.
limit=()
[ "${MORANDEL_HYPOTHESIS_PROFILE:-}" = long ] && limit=(--timeout=2400)
exec bash "$(dirname "$0")/python.sh" -c "$run_pytest" "${limit[@]}" "$@"
