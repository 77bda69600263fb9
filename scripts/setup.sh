#!/usr/bin/env bash
# Installs what the build and the tests need and the machine lacks (Debian),
# then configures and builds. Quick when everything is there.
#   bash scripts/setup.sh                      # the Release build in build/
#   bash scripts/setup.sh DIR [CMAKE_ARGS...]  # another build in DIR
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
[ -e /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -e /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
[ -e /usr/lib/python3/dist-packages/pytest/__init__.py ] || missing+=(python3-pytest)
[ -e /usr/lib/python3/dist-packages/hypothesis/__init__.py ] || missing+=(python3-hypothesis)
command -v valgrind >/dev/null || missing+=(valgrind)
command -v clang-tidy >/dev/null || missing+=(clang-tidy)
command -v cppcheck >/dev/null || missing+=(cppcheck)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing Debian packages: ${missing[*]} (install them, or run as root)" >&2
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_dir="${1:-build}"
shift || true
cmake_args=(-S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release)
[ -n "${Python_EXECUTABLE:-}" ] && cmake_args+=("-DPython_EXECUTABLE=${Python_EXECUTABLE}")
[ "${CI:-}" = "true" ] && cmake_args+=(-DMORANDEL_WERROR=ON)
cmake "${cmake_args[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" >/dev/null
