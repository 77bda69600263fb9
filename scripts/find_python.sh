#!/usr/bin/env bash
# Prints the path of a working interpreter of the given version (e.g. 3.13):
# pythonX.Y on PATH if it runs, else the newest pyenv install of it.
#   bash scripts/find_python.sh --all-from 3.12   # one a line for 3.12, 3.13, ...
set -euo pipefail
if [ "$1" = "--all-from" ]; then
    lowest="${2#3.}"
    minors="$({ compgen -c python3.; pyenv versions --bare 2>/dev/null || true; } |
              sed -nE 's/^(python)?3\.([0-9]+)(\.[0-9]+)?$/\2/p' | sort -nu)"
    for minor in $minors; do
        if [ "$minor" -ge "$lowest" ]; then
            bash "$0" "3.$minor" || true
        fi
    done
    exit 0
fi
version="$1"
if command -v "python$version" >/dev/null && "python$version" -c "" 2>/dev/null; then
    command -v "python$version"
    exit 0
fi
if command -v pyenv >/dev/null; then
    for installed in $(pyenv versions --bare | grep -E "^${version//./\\.}\.[0-9]+$" | sort -V -r); do
        candidate="$(pyenv prefix "$installed")/bin/python$version"
        if [ -x "$candidate" ]; then
            echo "$candidate"
            exit 0
        fi
    done
fi
exit 1
