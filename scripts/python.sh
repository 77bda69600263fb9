#!/usr/bin/env bash
# Runs the Python 3.12 interpreter that the build was configured with (or
# $MORANDEL_INTERPRETER), with the built modules ($MORANDEL_BUILD_DIR/python,
# build/python by default) and the stand-in host on its path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
interpreter="${MORANDEL_INTERPRETER:-$(sed -n 's/^Python_EXECUTABLE:[A-Z]*=//p' "$root/build/CMakeCache.txt")}"
modules="${MORANDEL_BUILD_DIR:-$root/build}/python"
export PYTHONPATH="$modules:$root/host${PYTHONPATH:+:$PYTHONPATH}"
exec "$interpreter" "$@"
