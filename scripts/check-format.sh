#!/usr/bin/env bash
# Checks the native tree against .clang-format; with --fix, rewrites it.
# Either way it refuses an #include that climbs with "../": such an include
# compiles past the per-library include roots and so past the layering.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'desktop/*.cpp' 'desktop/*.hpp' 'tools/*.cpp' 'tools/*.hpp' 'bench/*.cpp' 'tests/*.c')
mapfile -t layered < <(git ls-files -- 'desktop/*.c' 'desktop/*.h' 'desktop/*.cpp' 'desktop/*.hpp' \
  'tools/*.c' 'tools/*.h' 'tools/*.cpp' 'tools/*.hpp')
if climbing=$(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]*\.\./' -- "${layered[@]}"); then
  echo "an #include climbs with ../; include \"<folder>/<file>\" from a linked library instead:" >&2
  echo "$climbing" >&2
  exit 1
fi
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
