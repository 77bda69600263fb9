#!/usr/bin/env bash
# clang-tidy (configured by .clang-tidy) and cppcheck (.cppcheck-suppressions)
# over every file that the build compiles, with the build's own command
# lines; clang-format's layout (.clang-format) over the C++ files that
# .clang-format-ignore does not leave out; flake8 (.flake8) over every
# Python file. Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json")
report="$(mktemp)"
trap 'rm -f "$report"' EXIT

status=0
# The C API is used through pyapi/ only; the modules' entry files (their
# definitions and slots) are the one other place that calls it directly.
echo "--- raw C-API calls outside pyapi/ and the entry files"
if grep -rnE '\bPy[A-Za-z_]*\(' --include='*.cpp' --include='*.hpp' strategy installer cli core |
        grep -vE '^(strategy|installer)/module\.cpp:'; then
    status=1
fi

echo "--- clang-tidy over ${#sources[@]} files"
printf '%s\n' "${sources[@]}" |
    xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet >"$report" 2>&1 || status=1
# Only the findings: clang-tidy also counts the system headers' warnings it hid.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$report" || true

echo "--- cppcheck"
cppcheck --project="$build/compile_commands.json" --std=c++20 -j "$(nproc)" --quiet \
    --enable=warning,performance,portability --library=googletest \
    --suppressions-list=.cppcheck-suppressions --inline-suppr --error-exitcode=1 || status=1

echo "--- clang-format"
mapfile -t formatted < <(git ls-files '*.cpp' '*.hpp' |
    grep -vxFf <(grep -vE '^(#|$)' .clang-format-ignore))
clang-format --dry-run --Werror "${formatted[@]}" || status=1

echo "--- flake8"
git ls-files -z '*.py' '*.pyi' | xargs -0 flake8 || status=1

[ $status -eq 0 ] && echo "static analysis: no findings"
exit $status
