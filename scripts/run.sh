#!/usr/bin/env bash
# Builds Tavo Desktop and starts it. Arguments go to the application.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" release
exec "$here/build/release/desktop/tavo-desktop" "$@"
