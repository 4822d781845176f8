#!/usr/bin/env bash
# Builds the application (CMake builds the front end too) into build/<kind>.
# Usage: scripts/build.sh release|test [extra CMake settings]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: build.sh release|test [extra CMake settings]}
shift

"$here/scripts/install-deps.sh"

case $kind in
  release) options=(-DTAVO_TEST_BUILD=OFF -DTAVO_BUILD_TESTS=OFF) ;;
  test) options=(-DTAVO_TEST_BUILD=ON -DTAVO_BUILD_TESTS=ON) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake -S "$here" -B "$here/build/$kind" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" "$@" >/dev/null
cmake --build "$here/build/$kind" --parallel "$(nproc)"
