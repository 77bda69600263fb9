#!/usr/bin/env bash
# Installs what the build needs and the machine lacks (Debian), and with
# MORANDEL_TEST_TOOLS=1 (as scripts/test.sh sets it) what the tests and the
# checks need too, then configures and builds. Quick when everything is there.
#   bash scripts/setup.sh                      # the Release build in build/
#   bash scripts/setup.sh DIR [CMAKE_ARGS...]  # another build in DIR
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
[ -e /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -e /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
if [ "${MORANDEL_TEST_TOOLS:-}" = 1 ]; then
    [ -e /usr/lib/python3/dist-packages/pytest/__init__.py ] || missing+=(python3-pytest)
    [ -e /usr/lib/python3/dist-packages/hypothesis/__init__.py ] || missing+=(python3-hypothesis)
    [ -e /usr/lib/python3/dist-packages/pytest_timeout.py ] || missing+=(python3-pytest-timeout)
    [ -e /usr/lib/python3/dist-packages/xdist/__init__.py ] || missing+=(python3-pytest-xdist)
    command -v valgrind >/dev/null || missing+=(valgrind)
    command -v clang-tidy >/dev/null || missing+=(clang-tidy)
    command -v cppcheck >/dev/null || missing+=(cppcheck)
    command -v clang-format >/dev/null || missing+=(clang-format)
    command -v flake8 >/dev/null || missing+=(flake8)
    command -v chromium >/dev/null || missing+=(chromium)
fi
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing Debian packages: ${missing[*]} (install them, or run as root)" >&2
        exit 1
    fi
    echo "Installing the missing Debian packages: ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_dir="${1:-build}"
shift || true
cmake_args=(-S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release)
[ -n "${Python_EXECUTABLE:-}" ] && cmake_args+=("-DPython_EXECUTABLE=${Python_EXECUTABLE}")
[ "${CI:-}" = "true" ] && cmake_args+=(-DMORANDEL_WERROR=ON)
# One line while it builds; the whole log only when the build fails.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
started=$(date +%s)
printf 'Building %s ... ' "$build_dir" >&2
# Ctrl+C stops the compilers too: the player asked for it, so no log, and the shell's
# status for an interrupted program. The build tools answer it with that status as well,
# which tells it when this shell does not get the signal (it ignores it as a background job).
interrupted() {
    echo "interrupted after $(($(date +%s) - started)) s" >&2
    exit 130
}
trap interrupted INT
if cmake "${cmake_args[@]}" "$@" >"$log" 2>&1 && cmake --build "$build_dir" -j "$(nproc)" >>"$log" 2>&1
then
    echo "done in $(($(date +%s) - started)) s" >&2
elif [ $? -eq 130 ]; then
    interrupted
else
    echo "failed after $(($(date +%s) - started)) s; the build's log:" >&2
    cat "$log" >&2
    exit 1
fi
