#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and runs
# each for FUZZ_SECONDS (default 30) from its committed seed corpus. A crash fails the run; the input
# that caused it is left in build-fuzz/crashes/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-fuzz
seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIDEWAR_SANITIZE=ON -DTIDEWAR_FUZZ=ON >/dev/null
targets=(fuzz_settings fuzz_ini fuzz_string fuzz_png fuzz_font)
cmake --build "$build" --target "${targets[@]}"
mkdir -p "$build/crashes"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  work=$(mktemp -d)
  cp -r "$here/tests/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  (cd "$build" && "./tests/fuzz/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -artifact_prefix="$build/crashes/$name-" "$work" 2>&1 | tail -n 3)
  status=${PIPESTATUS[0]}
  rm -rf "$work"
  [ "$status" -eq 0 ] || { echo "fuzz target $name failed"; exit 1; }
done
echo "fuzzing: ${#targets[@]} passed, 0 failed"
