#!/usr/bin/env bash
# Builds the front end and the native side into build/<kind>.
# Usage: scripts/build.sh release|test
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: build.sh release|test}

"$here/scripts/install-deps.sh"
(cd "$here/web" && npm run --silent build)

case $kind in
  release) options=(-DTAVO_TEST_BUILD=OFF -DTAVO_BUILD_TESTS=OFF) ;;
  test) options=(-DTAVO_TEST_BUILD=ON -DTAVO_BUILD_TESTS=ON) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake -S "$here" -B "$here/build/$kind" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$here/build/$kind" --parallel "$(nproc)"
