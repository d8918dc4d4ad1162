#!/usr/bin/env bash
# Runs a test program on a virtual screen under the openbox window manager, on Qt's X11
# platform: what a window manager does to sizes and places (frames, configure events that
# come late) shows only there. Exits 77 (skipped) where Xvfb or openbox is missing.
#   under-openbox.sh PROGRAM [ARG ...]
set -uo pipefail
command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v xdotool >/dev/null ||
  { echo "Xvfb, openbox or xdotool missing (scripts/install-deps installs them)"; exit 77; }
work=$(mktemp -d) || exit 1
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; kill "$xvfb"; rm -rf "$work"; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
if command -v xprop >/dev/null; then
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
else
  sleep 2
fi
QT_QPA_PLATFORM=xcb QUILLET_WINDOW_MANAGER=openbox "$@"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait "$wm" "$xvfb" 2>/dev/null
rm -rf "$work"
exit $status
