#!/usr/bin/env bash
# Builds the libraries the game links (zlib, libspng, pixman, libmikmod, SDL2) for the browser with
# emscripten, from Debian's own source packages of the versions this machine uses, as static libraries
# in DEPS_DIR/prefix (include/, lib/lib*.a, lib/pkgconfig/*.pc), so that
#   PKG_CONFIG_LIBDIR=DEPS_DIR/prefix/lib/pkgconfig pkg-config --cflags --libs sdl2 pixman-1 spng libmikmod
# gives an emcc build everything it needs.
# Usage: scripts/web_deps.sh DEPS_DIR
#
# Each library is fetched with apt-get source into DEPS_DIR/src/LIB, unpacked afresh into
# DEPS_DIR/obj/LIB with the project's patches from scripts/web-patches/LIB applied, and built there; its
# log is DEPS_DIR/logs/LIB.log. DEPS_DIR/stamps/LIB records the source version and the options it was
# built with: a later run rebuilds only the libraries whose record differs, and a run with nothing
# changed does nothing. DEPS_DIR/prefix/.complete is written last, once every library is in place and
# a small program has linked against them all.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: scripts/web_deps.sh DEPS_DIR" >&2; exit 2; }
mkdir -p "$1"
deps=$(cd "$1" && pwd)
prefix=$deps/prefix
jobs=$(nproc)

"$here/scripts/install_packages.sh" web
# shellcheck source=scripts/web_env.sh
source "$here/scripts/web_env.sh"
# shellcheck source=scripts/deb_src.sh
source "$here/scripts/deb_src.sh"

mkdir -p "$deps/src" "$deps/obj" "$deps/logs" "$deps/stamps" "$prefix/lib/pkgconfig" "$prefix/include"
# Two runs on one folder (the game's build and a by-hand run) wait for each other.
exec 9>"$deps/.lock"
flock 9

# -O2 as Debian builds these libraries for the desktop, so that the wasm and the native builds are
# measured like for like; no debugging information, which would only weigh down the page. The flags
# are in each library's stamp, so a change here rebuilds them all. WebAssembly's SIMD is pixman's SSE2
# paths' alone (its patch): the compiler's own vectorising of the libraries' loops weighed 280 KB of
# wasm and gained the battle frame some 3 %.
opt="-O2"
# Of them, pixman alone is on the battle frame's path; the others are built for size instead (each
# build's $opt is its library's here, and a change to it rebuilds that library alone): zlib and
# libspng read the pictures once at start-up, libmikmod mixes a few kilobytes of sound a frame, and of
# SDL2 the page calls little but its event and audio queues.
small="-Oz"
declare -A opt_of=([zlib]=$small [libspng]=$small [pixman]=$opt [libmikmod]=$small [libsdl2]=$small)

# meson's description of emcc as the compiler for a WebAssembly host, and where it finds the
# libraries already built (libspng finds zlib there). Rewritten only when its text changes, so that a
# later run does not make meson configure again.
cross=$deps/emscripten.cross
cross_text="[binaries]
c = 'emcc'
cpp = 'em++'
ar = 'emar'
ranlib = 'emranlib'
strip = 'emstrip'
pkgconfig = 'pkg-config'

[properties]
pkg_config_libdir = '$prefix/lib/pkgconfig'
needs_exe_wrapper = true

[host_machine]
system = 'emscripten'
cpu_family = 'wasm32'
cpu = 'wasm32'
endian = 'little'
"
[ "$(cat "$cross" 2>/dev/null)" = "${cross_text%$'\n'}" ] || printf '%s' "$cross_text" >"$cross"

# The options each library is built with; a change to one rebuilds that library alone.

# zlib: the static library only (the configure script's default target builds its example programs).
zlib_options="--static"

# libspng: static, against the zlib above; its SIMD filters are for x86 and ARM only, so the
# plain C code is named outright.
spng_options="-Ddefault_library=static -Dbuild_examples=false -Ddev_build=false -Dbenchmarks=false"
spng_options+=" -Denable_opt=false"

# pixman: static, for one thread (the page has no threads: TLS and the pthread fallback off, and
# PIXMAN_NO_TLS acknowledges it), with its SSE2 paths, the desktop's own, which emscripten's SSE2
# headers put on WebAssembly's SIMD (the project's patch lets pixman build them, and them alone, with
# SIMD for wasm32 and take them without asking the processor; a second writes their divisions by 255
# without the unsigned high multiply WebAssembly lacks, the same numbers). Its other SIMD paths are MMX,
# SSSE3, ARM, MIPS, PowerPC and Loongson code that emscripten either cannot build or only emulates. No
# tests or demos (and so no GTK, libpng or OpenMP), no timers.
pixman_options="-Ddefault_library=static -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled"
pixman_options+=" -Dopenmp=disabled -Dtimers=false -Dgnuplot=false -Dtls=disabled"
pixman_options+=" -Dloongson-mmi=disabled -Dmmx=disabled -Dsse2=enabled -Dssse3=disabled -Dvmx=disabled"
pixman_options+=" -Darm-simd=disabled -Dneon=disabled -Da64-neon=disabled -Diwmmxt=disabled"
pixman_options+=" -Dmips-dspr2=disabled -Dgnu-inline-asm=disabled"
pixman_defines="-DPIXMAN_NO_TLS"

# libmikmod: no threads (the game mixes under its own lock, and the page has no threads), no manual
# (it needs makeinfo), and of its outputs only "nosound" (always built) and "wav": every system
# driver is off, since the game registers its own output for the browser. Under emscripten CMake
# builds the shared-library target as a static one, so the separate static target is left out (both
# would write libmikmod.a).
mikmod_options="-DENABLE_DOC=0 -DENABLE_THREADS=0 -DENABLE_STATIC=0 -DENABLE_RPATH=0 -DENABLE_DL=0"
mikmod_options+=" -DENABLE_SIMD=0 -DENABLE_WAV=1 -DENABLE_RAW=0 -DENABLE_AIFF=0 -DENABLE_STDOUT=0 -DENABLE_PIPE=0"
mikmod_options+=" -DENABLE_ALSA=0 -DENABLE_PULSE=0 -DENABLE_OSS=0 -DENABLE_SDL=0 -DENABLE_OPENAL=0"
mikmod_options+=" -DENABLE_ESD=0 -DENABLE_NAS=0 -DENABLE_AF=0 -DENABLE_SNDIO=0"

# SDL2: the emscripten video (the window surface, put on the canvas by SDL_UpdateWindowSurfaceRects),
# events, mouse, keyboard, touch, gamepads (joystick and game controller) and audio, with timers and
# the software renderer. No threads (the generic single-thread stand-ins, which SDL keeps for this
# platform); no OpenGL or OpenGL ES, which the window surface does not need; no HIDAPI (the browser's
# gamepad API is the only way to a pad), no haptics, no dynamic loading, no test library. SDL2main is
# built as SDL's install expects, though the page does not need it: SDL renames no main here.
sdl_options="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF"
sdl_options+=" -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF -DSDL_LOADSO=OFF"
sdl_options+=" -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_HIDAPI=OFF -DSDL_HAPTIC=OFF"
sdl_options+=" -DSDL_VIDEO=ON -DSDL_RENDER=ON -DSDL_EVENTS=ON -DSDL_JOYSTICK=ON -DSDL_AUDIO=ON"
sdl_options+=" -DSDL_TIMERS=ON -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF -DSDL_CCACHE=OFF"
# SDL's lean build: none of its fast blitters (the game draws with pixman and writes the window
# surface itself; a conversion SDL still makes goes through its one generic blitter), no run-length
# encoding, YUV or software renderer.
sdl_options+=" -DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1"

# ---------------------------------------------------------------------------------------------------

started_all=$SECONDS

# "SOURCE SOURCE_VERSION BINARY_VERSION" of a development package: the installed one, which the desktop
# build links, so that the two builds run the same library code; otherwise the archive's candidate.
source_of() {
  local bin=$1 binver source
  if dpkg-query -W -f='${Status}' "$bin" 2>/dev/null | grep -q "install ok installed"; then
    dpkg-query -W -f='${source:Package} ${source:Version} ${Version}\n' "$bin"
    return
  fi
  binver=$(apt-cache policy "$bin" | awk '/Candidate:/ { print $2; exit }')
  [ -n "$binver" ] && [ "$binver" != "(none)" ] || return 1
  # "Source: name" when the versions agree, "Source: name (version)" when they do not.
  source=$(apt-cache show "$bin=$binver" | awk '/^Source:/ { print $2, $3; exit }' | tr -d '()')
  [ -n "$source" ] || source=$bin
  read -r -a source_words <<<"$source"
  echo "${source_words[0]} ${source_words[1]:-$binver} $binver"
}

# The upstream part of a Debian version: 1:1.2.13.dfsg-1 -> 1.2.13, 2.26.5+dfsg-1 -> 2.26.5.
upstream_of() {
  local v=${1#*:}
  v=${v%-*}
  echo "${v%[.+~]dfsg*}"
}

# Fetches SOURCE=VERSION into DEPS_DIR/src/LIB once (the files stay there for later rebuilds). When the
# archive serves every file but a format-1.0 package's Debian diff (a mirror missing that one file),
# the original tarball, checked by apt against the archive's index, is used alone: the library is then
# built without Debian's changes, which the run says.
fetch() {
  local lib=$1 source=$2 version=$3 bin=$4 binver=$5 dir=$deps/src/$1 try missing
  [ "$(cat "$dir/.fetched" 2>/dev/null)" = "$source=$version" ] && return 0
  rm -rf "$dir"
  mkdir -p "$dir"
  deb_src_ensure "$source" "$version" "$bin" "$binver" ||
    { echo "no archive offers $source $version"; return 1; }
  for try in 1 2; do
    if (cd "$dir" && apt-get source --download-only --only-source "$source=$version"); then
      echo "$source=$version" >"$dir/.fetched"
      return 0
    fi
    echo "fetching the whole source package failed (try $try)"
  done
  (cd "$dir" && apt-get source --download-only --only-source --tar-only "$source=$version" &&
    apt-get source --download-only --only-source --dsc-only "$source=$version")
  # The files the description lists that are not here.
  missing=$(awk '/^Files:/ { f = 1; next } f && /^ / { print $3; next } { f = 0 }' "$dir"/*.dsc |
    while read -r file; do [ -f "$dir/$file" ] || echo "$file"; done)
  if [ -n "$missing" ]; then
    if [ "$(echo "$missing" | wc -l)" -ne 1 ] || [[ $missing != *.diff.gz ]]; then
      echo "the archive does not serve: $missing"
      return 1
    fi
    echo "the archive does not serve $missing: building the original source without Debian's changes"
    touch "$dir/.upstream-only"
  fi
  echo "$source=$version" >"$dir/.fetched"
}

# Unpacks the fetched source into DIR afresh, Debian's patches applied, then the project's own.
unpack() {
  local lib=$1 dir=$2 src=$deps/src/$1 dsc orig
  rm -rf "$dir"
  dsc=$(find "$src" -maxdepth 1 -name '*.dsc' | head -n 1)
  if [ -f "$src/.upstream-only" ]; then
    orig=$(find "$src" -maxdepth 1 -name '*.orig.tar.*' | head -n 1)
    mkdir -p "$dir"
    tar -xf "$orig" -C "$dir" --strip-components=1
  else
    dpkg-source -x "$dsc" "$dir"
  fi
  local p
  for p in "$here/scripts/web-patches/$lib"/*.patch; do
    [ -f "$p" ] || continue
    echo "applying $(basename "$p")"
    patch --batch --forward -p1 -d "$dir" <"$p"
  done
}

# Makes the installed .pc files fit a prefix of static libraries only: what a library's users need
# privately (zlib under libspng, libm under pixman) must be named to every link, since there is no
# shared library to carry it, so the private fields are folded into the public ones. A plain
# `pkg-config --libs` then gives a whole link line. Only the named files are touched: another library
# may be installing its own at the same time.
fold_private() {
  local name pc
  for name in "$@"; do
    pc=$prefix/lib/pkgconfig/$name
    awk '
      /^Requires\.private:/ { rp = rp " " substr($0, index($0, ":") + 1); next }
      /^Libs\.private:/ { lp = lp " " substr($0, index($0, ":") + 1); next }
      { lines[++n] = $0 }
      END {
        for (i = 1; i <= n; i++) {
          l = lines[i]
          if (l ~ /^Requires:/) { l = l rp; rp = "" }
          if (l ~ /^Libs:/) { l = l lp; lp = "" }
          print l
        }
        if (rp != "") print "Requires:" rp
        if (lp != "") print "Libs:" lp
      }' "$pc" >"$pc.new"
    mv "$pc.new" "$pc"
  done
}

build_zlib() {
  local dir=$1 args
  read -r -a args <<<"$zlib_options"
  (cd "$dir" && CFLAGS="$opt" emconfigure ./configure "${args[@]}" --prefix="$prefix" --libdir="$prefix/lib")
  emmake make -C "$dir" -j"$jobs" libz.a
  emmake make -C "$dir" install
}

build_meson() {
  local dir=$1 args defines=${3:-}
  read -r -a args <<<"$2"
  # buildtype plain: the optimisation level is ours ($opt), as for every library here.
  meson setup "$dir/build" "$dir" --cross-file "$cross" --prefix="$prefix" --libdir=lib \
    --buildtype=plain -Db_ndebug=true -Dc_args="$opt $defines" "${args[@]}"
  ninja -C "$dir/build" -j"$jobs"
  meson install -C "$dir/build"
}

build_libspng() { build_meson "$1" "$spng_options"; }
build_pixman() { build_meson "$1" "$pixman_options" "$pixman_defines"; }

build_cmake() {
  local dir=$1 args
  read -r -a args <<<"$2"
  emcmake cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    "${args[@]}"
  cmake --build "$dir/build" -j "$jobs"
  cmake --install "$dir/build"
}

build_libmikmod() { build_cmake "$1" "$mikmod_options"; }
build_libsdl2() { build_cmake "$1" "$sdl_options"; }

# The project's patches for LIB, as one hash (that of nothing when it has none).
patches_hash() {
  local p
  for p in "$here/scripts/web-patches/$1"/*.patch; do [ ! -f "$p" ] || cat "$p"; done |
    sha256sum | cut -d' ' -f1
}

# The libraries to build, with what each needs, decided before anything is fetched or built.
todo=()
declare -A name_of bin_of source_of_lib version_of binver_of stamp_of pcs_of

# LIB SHOWN_NAME DEV_PACKAGE ARCHIVE OPTIONS PC_FILES: LIB is to be built unless its stamp shows it
# built from that version with those options and patches, and its ARCHIVE is in the prefix.
library() {
  local lib=$1 name=$2 bin=$3 archive=$prefix/lib/$4 options=$5 pcs=$6 source version binver stamp
  read -r source version binver < <(source_of "$bin") ||
    { echo "web deps: no archive offers $bin" >&2; exit 1; }
  stamp="version=$source $version
flags=${opt_of[$lib]}
options=$options
patches=$(patches_hash "$lib")"
  if [ -f "$archive" ] && [ "$(cat "$deps/stamps/$lib" 2>/dev/null)" = "$stamp" ]; then
    echo "web deps: $name $(upstream_of "$version") cached"
    return
  fi
  echo "web deps: building $name $(upstream_of "$version") (Debian $version) ..."
  todo+=("$lib")
  name_of[$lib]=$name
  bin_of[$lib]=$bin
  source_of_lib[$lib]=$source
  version_of[$lib]=$version
  binver_of[$lib]=$binver
  stamp_of[$lib]=$stamp
  pcs_of[$lib]=$pcs
}

# A failed step, with the end of its log.
fail() {
  local lib=$1 what=$2
  echo "web deps: $what failed; the end of $deps/logs/$lib.log:"
  tail -n 40 "$deps/logs/$lib.log"
}

# Unpacks and builds LIB, leaving "STATUS SECONDS" in DEPS_DIR/obj/LIB.result; never fails itself, so
# that it runs the same in the background.
build_one() {
  local lib=$1 started=$SECONDS status
  set +e
  (
    set -euxo pipefail
    opt=${opt_of[$lib]}
    unpack "$lib" "$deps/obj/$lib"
    "build_$lib" "$deps/obj/$lib"
    read -r -a pcs <<<"${pcs_of[$lib]}"
    fold_private "${pcs[@]}"
  ) >>"$deps/logs/$lib.log" 2>&1
  status=$?
  set -e
  echo "$status $((SECONDS - started))" >"$deps/obj/$lib.result"
}

library zlib zlib zlib1g-dev libz.a "$zlib_options" zlib.pc
library libspng libspng libspng-dev libspng.a "$spng_options" spng.pc
library pixman pixman libpixman-1-dev libpixman-1.a "$pixman_options $pixman_defines" pixman-1.pc
library libmikmod libmikmod libmikmod-dev libmikmod.a "$mikmod_options" libmikmod.pc
library libsdl2 SDL2 libsdl2-dev libSDL2.a "$sdl_options" sdl2.pc

# What the prefix is, as a whole: every library's stamp and the link check's program. .complete holds
# it once the check has passed on it.
whole_id() {
  { cat "$deps"/stamps/* 2>/dev/null || true; cat "$here/scripts/web_deps_check.c"; } |
    sha256sum | cut -d' ' -f1
}
whole=$(whole_id)
[ ${#todo[@]} -gt 0 ] || [ "$(cat "$prefix/.complete" 2>/dev/null)" != "$whole" ] || exit 0
rm -f "$prefix/.complete"

# The sources first, one at a time (apt takes its lists' lock when it adds a source entry).
for lib in "${todo[@]}"; do
  rm -f "$deps/stamps/$lib" "$deps/obj/$lib.result"
  set +e
  (
    set -euxo pipefail
    fetch "$lib" "${source_of_lib[$lib]}" "${version_of[$lib]}" "${bin_of[$lib]}" "${binver_of[$lib]}"
  ) >"$deps/logs/$lib.log" 2>&1
  status=$?
  set -e
  [ $status -eq 0 ] || { fail "$lib" "fetching ${name_of[$lib]}"; exit 1; }
  [ ! -f "$deps/src/$lib/.upstream-only" ] ||
    echo "web deps: ${name_of[$lib]}: the archive did not serve Debian's changes;" \
      "building the original source"
done

# Then the builds, in two lanes: SDL2's configuring is some 300 compiler checks in a row, each an emcc
# link of its own, which leave the other core free; the other libraries (libspng after the zlib it is
# built against) build beside it.
sdl_pid=
for lib in "${todo[@]}"; do
  [ "$lib" = libsdl2 ] || continue
  build_one libsdl2 &
  sdl_pid=$!
done
for lib in "${todo[@]}"; do
  [ "$lib" != libsdl2 ] || continue
  build_one "$lib"
  read -r status _ <"$deps/obj/$lib.result"
  [ "$status" -eq 0 ] || break
done
[ -z "$sdl_pid" ] || wait "$sdl_pid"

failed=0
times=()
for lib in "${todo[@]}"; do
  status=1 seconds=0
  [ ! -f "$deps/obj/$lib.result" ] || read -r status seconds <"$deps/obj/$lib.result"
  if [ "$status" -ne 0 ]; then
    if [ -f "$deps/obj/$lib.result" ]; then fail "$lib" "building ${name_of[$lib]}"; fi
    failed=1
    continue
  fi
  printf '%s\n' "${stamp_of[$lib]}" >"$deps/stamps/$lib"
  times+=("${name_of[$lib]} $seconds s")
done
[ $failed -eq 0 ] || exit 1
[ ${#times[@]} -eq 0 ] || (IFS=,; echo "web deps: built ${times[*]}" | sed 's/,/, /g')

# The proof that the prefix is whole: a program calling into every library, linked the way the game
# is (asyncify on), must link with no undefined symbol.
mkdir -p "$deps/check"
set +e
(
  set -euxo pipefail
  web_use_deps "$prefix"
  read -r -a flags < <(pkg-config --cflags --libs sdl2 pixman-1 spng libmikmod)
  emcc "$here/scripts/web_deps_check.c" -o "$deps/check/check.js" -O2 -sASYNCIFY "${flags[@]}"
) >"$deps/logs/link-check.log" 2>&1
status=$?
set -e
[ $status -eq 0 ] || { fail link-check "the link check"; exit 1; }
echo "web deps: every library links ($((SECONDS - started_all)) s in all)"
whole_id >"$prefix/.complete"
