#!/usr/bin/env bash
# Runs pytest through scripts/python.sh (Debian's pytest when the
# interpreter has none); the arguments go to pytest.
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
exec bash "$(dirname "$0")/python.sh" -c "$run_pytest" "$@"
