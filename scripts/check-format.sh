#!/usr/bin/env bash
# Checks the native tree against .clang-format; with --fix, rewrites it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'desktop/*.cpp' 'desktop/*.hpp' 'tools/*.cpp' 'tools/*.hpp' 'bench/*.cpp' 'tests/*.c')
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
