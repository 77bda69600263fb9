#!/usr/bin/env bash
# Prints the path of a working interpreter of the given version (e.g. 3.13):
# pythonX.Y on PATH if it runs, else the newest pyenv install of it.
set -euo pipefail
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
