#!/usr/bin/env bash
# Builds, then runs the main job on the stand-in host (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export MORANDEL_COMMAND="${MORANDEL_COMMAND:-$PWD/build/cli/morandel}"
exec bash scripts/python.sh host/demo.py "$@"
