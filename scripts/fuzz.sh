#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and runs
# each for FUZZ_SECONDS (default 30) from its committed seed corpus. A crash fails the run; the input
# that caused it is left in build-fuzz/crashes/.
#
# The two sound targets (wav, xm) link libmikmod built here from Debian's own source package of the
# installed version, with the same sanitizers, so that reads past a buffer inside the library are
# reported too. The built library is kept in build-fuzz/libmikmod-VERSION and reused by later runs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-fuzz
seconds=${FUZZ_SECONDS:-30}
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

# A deb-src entry for the archive the installed libmikmod came from, with that entry's signing key,
# written once; apt then fetches the source index of that one entry alone.
add_deb_src() {
  local mirror=$1 suite=$2 list=/etc/apt/sources.list.d/tidewar-deb-src.sources signed
  if [ ! -f "$list" ]; then
    signed=$(awk -v uri="$mirror" 'BEGIN { RS = ""; FS = "\n" }
      { k = 0; s = ""
        for (i = 1; i <= NF; i++) { if ($i ~ /^URIs:/ && index($i, uri)) k = 1; if ($i ~ /^Signed-By:/) s = $i }
        if (k && s != "") { print s; exit } }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    if [ -z "$signed" ]; then
      signed=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        grep -E "^deb .*$mirror" | grep -oE 'signed-by=[^] ]+' | head -n 1 | sed 's/^signed-by=/Signed-By: /' || true)
    fi
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n%s\n' "$mirror" "$suite" "$signed" |
      $sudo_cmd tee "$list" >/dev/null
  fi
  $sudo_cmd apt-get update -qq -o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=- \
    -o APT::Get::List-Cleanup=0
}

# The library's flags. Its shifts are left out of the checks: it shifts negative sample values left
# all through its sample loading and mixing, and turns the lowest pitches into frequencies with shifts
# wider than the value (a wrong pitch, nothing worse). What is looked for inside it is memory errors
# and the rest of undefined behaviour.
mikmod_flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize=shift"
mikmod_flags+=" -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"

# Built in DIR/obj from the source in DIR/src (kept, so that reports point at real lines); DIR/flags
# records what it was built with, and DIR/libmikmod.a is written last.
build_libmikmod() {
  local version=$1 out=$2 started=$SECONDS
  rm -rf "$out"
  mkdir -p "$out/src"
  if ! apt-cache showsrc libmikmod 2>/dev/null | grep -qx "Version: $version"; then
    # The archive and suite the installed version came from, as apt reports them.
    read -r mirror suite < <(apt-cache policy libmikmod-dev |
      awk '/\*\*\*/ { f = 1; next } f && $2 ~ /^(https?|ftp|file):/ { split($3, s, "/"); print $2, s[1]; exit }')
    [ -n "${mirror:-}" ] || { echo "fuzz: no archive offers libmikmod $version"; exit 1; }
    add_deb_src "$mirror" "$suite"
  fi
  (cd "$out/src" && apt-get source -qq --only-source "libmikmod=$version" >/dev/null)
  local src
  src=$(find "$out/src" -mindepth 1 -maxdepth 1 -type d -name 'libmikmod-*' | head -n 1)
  # Only the outputs the game registers are built in: no driver that needs more than PulseAudio.
  CC=clang cmake -S "$src" -B "$out/obj" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$mikmod_flags" \
    -DENABLE_STATIC=1 -DENABLE_ALSA=0 -DENABLE_OPENAL=0 -DENABLE_SDL=0 -DENABLE_ESD=0 -DENABLE_NAS=0 \
    -DENABLE_DL=0 -DENABLE_PULSE=1 -DENABLE_OSS=1 >"$out/configure.log" 2>&1
  cmake --build "$out/obj" --target mikmod-static >"$out/build.log"
  echo "$mikmod_flags" >"$out/flags"
  cp "$(find "$out/obj" -name libmikmod.a | head -n 1)" "$out/libmikmod.a"
  echo "libmikmod $version built with the sanitizers in $((SECONDS - started)) s"
}

mikmod_version=$(dpkg-query -W -f='${source:Version}' libmikmod-dev)
mikmod=$build/libmikmod-$mikmod_version
mkdir -p "$build"
if [ ! -f "$mikmod/libmikmod.a" ] || [ "$(cat "$mikmod/flags" 2>/dev/null)" != "$mikmod_flags" ]; then
  build_libmikmod "$mikmod_version" "$mikmod"
fi

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIDEWAR_TESTS=ON -DTIDEWAR_SANITIZE=ON -DTIDEWAR_FUZZ=ON -DTIDEWAR_FUZZ_MIKMOD="$mikmod" >/dev/null
targets=(fuzz_settings fuzz_ini fuzz_string fuzz_png fuzz_font fuzz_wav fuzz_xm)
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
