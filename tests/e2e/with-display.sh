#!/usr/bin/env bash
# Runs a command with a private Xvfb display and session bus. Xvfb picks a
# free display number itself, so several of these can run at once.
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 1920x1080x24 -nolisten tcp 4>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 20 display <"$fifo"
export DISPLAY=":$display"
dbus-run-session -- "$@"
