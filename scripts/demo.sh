#!/usr/bin/env bash
# Builds, then runs the main job on the stand-in host (see --help).
set -euo pipefail
# A relative APPDATA names a folder where the player stands, not in the repository.
if [[ -n "${APPDATA:-}" && "$APPDATA" != /* ]]; then
    export APPDATA="$PWD/$APPDATA"
fi
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec bash scripts/python.sh demo/demo.py "$@"
