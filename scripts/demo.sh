#!/usr/bin/env bash
# Builds, then runs the main job on the stand-in host (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec bash scripts/python.sh demo/demo.py "$@"
