#!/usr/bin/env bash
# Instructions per frame of the battle benchmarks, counted by valgrind's callgrind: a figure that does
# not move with the machine's load, for comparing two builds or the frames of one build side by side.
# Usage: bench/frame_instructions.sh [BUILD_DIR] [FILTER]   (default: build, the battle frames)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
filter=${2:-'BattleFrame'}
command -v valgrind >/dev/null || { echo "valgrind missing (apt-get install valgrind)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=$(cd "$build" && ./tidewar-bench --benchmark_list_tests=true --benchmark_filter="$filter")
for name in $names; do
  (cd "$build" && valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" ./tidewar-bench \
     --benchmark_filter="^$name\$" --benchmark_min_time=1 >/dev/null 2>&1)
  # The inclusive cost of every call of the frame's function and of the frame's end (where the frame's
  # drawing is carried out) over the count of frames.
  python3 - "$work/$name.out" "$name" <<'PY'
import re, sys
path, name = sys.argv[1], sys.argv[2]
frame = "CGame::Placement()" if "Placement" in name else "CGame::Battle()"
end = "EndBenchFrame()"
if "WithExplosion" in name: frame, end = "BattleFrameWithExplosion()", None   # the frame and its end together
names, callee, calls, cost = {}, None, 0, 0
lines = open(path).read().split("\n")
for i, line in enumerate(lines):
    m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
    if m:
        if m.group(3): names[m.group(2)] = m.group(3)
        if m.group(1) == "cfn": callee = names.get(m.group(2))
    elif line.startswith("calls=") and callee in (frame, end):
        if callee == frame: calls += int(line.split("=")[1].split()[0])
        cost += int(lines[i + 1].split()[1])
print("%-32s %10.0f instructions a frame (%d frames)" % (name, cost / max(calls, 1), calls))
PY
done
