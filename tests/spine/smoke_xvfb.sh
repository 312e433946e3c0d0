#!/usr/bin/env bash
# Runs the real game on its own Xvfb: waits for its window, closes it the way a desktop does
# (WM_DELETE_WINDOW), and checks that the process ends with status 0.
set -u
game=$1
. "$(dirname "$0")/../support/xvfb.sh"
xvfb_start || exit 1
display=$xvfb_display
work=$(mktemp -d)
cleanup() { xvfb_stop; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

cd "$work"
DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" >"$work/out.txt" 2>&1 &
pid=$!
found=""
for _ in $(seq 1 300); do
  found=$(DISPLAY=$display xdotool search --name '^Tidewar$' 2>/dev/null | head -n1)
  [ -n "$found" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$found" ]; then
  echo "no window appeared"; cat "$work/out.txt"; exit 1
fi
sleep 1
found=$(DISPLAY=$display xdotool search --name '^Tidewar$' 2>/dev/null | tail -n1)
DISPLAY=$display python3 "$(dirname "$0")/close_window.py" "$found" || { echo "could not close"; exit 1; }
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "game did not end"; cat "$work/out.txt"; exit 1; fi
wait "$pid"
status=$?
pid=""
cat "$work/out.txt"
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
echo "window opened and closed cleanly"
