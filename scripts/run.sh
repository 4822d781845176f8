#!/usr/bin/env bash
# Builds Tavo Desktop and starts it. Arguments go to the application.
# The real engine `tavo` is a separate program, so this build places the
# fake engine beside the executable as `tavo`; see the README to use a real one.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" release -DTAVO_DEV_TOOLS=ON
exec "$here/build/release/desktop/tavo-desktop" "$@"
