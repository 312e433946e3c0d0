#!/usr/bin/env bash
# Measures the real game on its own Xvfb, as a player runs it:
#   time from process start to the first window, processor use of the game idling in the main menu
#   over 10 s, the frame intervals (median and 99th percentile) and peak memory.
# Usage: bench/measure_desktop.sh [BUILD_DIR]   (default: build)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
game=$build/tidewar
idle=${IDLE_SECONDS:-10}
display=""
for n in $(seq 151 199); do
  if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
cleanup() { kill "$xvfb" 2>/dev/null || true; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done

cd "$work"
start=$(date +%s%N)
DISPLAY=$display SDL_AUDIODRIVER=dummy TIDEWAR_FRAME_LOG=$work/frames.txt "$game" >"$work/out.txt" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 1000); do
  window=$(DISPLAY=$display xdotool search --name '^Tidewar$' 2>/dev/null | head -n1) || true
  [ -n "$window" ] && break
  sleep 0.01
done
[ -n "$window" ] || { echo "no window"; cat "$work/out.txt"; exit 1; }
to_window=$(( ($(date +%s%N) - start) / 1000000 ))

# The splash lasts about 4 s; then the game idles in the main menu.
sleep 6
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$idle"
t1=$(ticks)
cpu=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$idle" 'BEGIN { printf "%.2f", (b - a) * 100 / hz / s }')
peak=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")

window=$(DISPLAY=$display xdotool search --name '^Tidewar$' 2>/dev/null | tail -n1)
DISPLAY=$display python3 "$here/tests/spine/close_window.py" "$window"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
wait "$pid" || true
pid=""
frames=$(sort -n "$work/frames.txt" | awk '{v[NR] = $1} END {
  if (NR == 0) { print "NA NA"; exit }
  m = v[int((NR + 1) / 2)]; p = v[int(NR * 0.99) > 0 ? int(NR * 0.99) : 1]; printf "%.1f %.1f", m, p }')
echo "time_to_window_ms=$to_window idle_cpu_pct=$cpu frame_median_ms=${frames% *} frame_p99_ms=${frames#* } peak_rss_mib=$peak"
