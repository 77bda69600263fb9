#!/usr/bin/env bash
# Runs the Python 3.12 interpreter that the build was configured with (or
# $MORANDEL_INTERPRETER), with the built modules and the stand-in host on
# its path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
interpreter="${MORANDEL_INTERPRETER:-$(sed -n 's/^Python_EXECUTABLE:[A-Z]*=//p' "$root/build/CMakeCache.txt")}"
export PYTHONPATH="$root/build/python:$root/host${PYTHONPATH:+:$PYTHONPATH}"
exec "$interpreter" "$@"
