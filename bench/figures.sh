#!/usr/bin/env bash
# Every figure the README quotes, from a built tree: frame costs of each screen, presenting at x3
# through SDL, start-up time, and the real game measured on its own Xvfb (idle processor use in the
# menu and in a battle, frame intervals, peak memory).
# Usage: bench/figures.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)

echo "== one frame of each screen, headless, without the frame pacing (33 ms = 100%)"
(cd "$build" && ./tidewar-bench --benchmark_filter='(Splash|MainMenu|Help|GameOver|Congratulations|Placement|BattleFrame)' --benchmark_repetitions=5 \
   --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ {
     printf "%-34s %8.1f us  %5.2f%% of a frame\n", $1, $2, $2 / 330 }')

echo "== presenting one frame at x3 through SDL (own Xvfb)"
. "$here/tests/support/xvfb.sh"
xvfb_start
trap 'xvfb_stop || true' EXIT
(cd "$build" && DISPLAY=$xvfb_display ./tidewar-present-bench 2>/dev/null | awk '/^BM_/ {print "  " $0}')
xvfb_stop; trap - EXIT

echo "== start-up: process start to the first menu frame, headless (the loader's 100 ms pause not waited)"
work=$(mktemp -d)
printf 'down 5 5\nframes 1\nup 5 5\nframes 1\nexpect-state GS_MAIN_MENU\n' > "$work/menu.txt"
t0=$(date +%s%N)
for _ in $(seq 20); do (cd "$work" && "$build/tidewar-script" "$work/menu.txt" >/dev/null); done
t1=$(date +%s%N)
echo "  $(( (t1 - t0) / 20000000 )) ms per run, process start and exit included"
rm -rf "$work"

echo "== the real game on Xvfb"
"$here/bench/measure_desktop.sh" "$build" menu
"$here/bench/measure_desktop.sh" "$build" battle
