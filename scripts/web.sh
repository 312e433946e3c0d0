#!/usr/bin/env bash
# The game as a web page.
#   scripts/web.sh [BUILD]         sets up and builds BUILD (default build-web): index.html, tidewar.js,
#                                  tidewar.wasm and tidewar.data (the generated data/ and audio/), each
#                                  beside its Brotli and gzip forms (NAME.br, NAME.gz) for a server to send
#   scripts/web.sh serve [BUILD]   serves BUILD on 127.0.0.1 (port 8000, or TIDEWAR_WEB_PORT), each file
#                                  compressed as the browser accepts (scripts/web_serve.py)
# The libraries are built for the browser once into BUILD/deps (scripts/web_deps.sh), the asset
# generators natively into BUILD/native, the page with emcc into BUILD/page; a second run redoes only
# what changed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "serve" ]; then
  build=${2:-$here/build-web}
  [ -f "$build/index.html" ] || { echo "web.sh: no page in $build: run scripts/web.sh ${2:-} first" >&2; exit 1; }
  port=${TIDEWAR_WEB_PORT:-8000}
  exec python3 "$here/scripts/web_serve.py" "$build" "$port"
fi

build=${1:-$here/build-web}
mkdir -p "$build"
build=$(cd "$build" && pwd)

# The game's packages and the web's, then the libraries for the browser.
"$here/scripts/install_packages.sh" game web
# shellcheck source=scripts/web_env.sh
source "$here/scripts/web_env.sh"

"$here/scripts/web_deps.sh" "$build/deps"
deps=$build/deps/prefix
[ -f "$deps/.complete" ] || { echo "web.sh: the libraries in $deps are not complete" >&2; exit 1; }

# The asset generators, natively, and only they: the page packs what they write.
if [ ! -f "$build/native/build.ninja" ]; then
  cmake -S "$here" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWAR_TESTS=OFF
fi
cmake --build "$build/native" --target assets_data assets_audio

# The page. Libraries come from the web prefix alone; CMake may take them from outside emscripten's
# own system root.
if [ ! -f "$build/page/build.ninja" ]; then
  PKG_CONFIG_LIBDIR=$deps/lib/pkgconfig PKG_CONFIG_PATH= \
    emcmake cmake -S "$here" -B "$build/page" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH \
    -DTIDEWAR_WEB_ASSETS="$build/native"
fi
PKG_CONFIG_LIBDIR=$deps/lib/pkgconfig cmake --build "$build/page"

# Each file beside its compressed forms, written again only when the file changed.
# Browsers take Brotli over HTTPS and from this machine (Chromium from 127.0.0.1 too); over other plain
# HTTP they get the gzip form, which zopfli packs 2 to 5 % smaller than gzip -9 does.
# brotli -n: the compressed form takes the time it is written, not its file's (which brotli would copy,
# to the second: older than the file, so the server would never send it), and with it not the file's
# mode either: it would be readable by its owner alone, not by a web server's user.
compressed() {   # FILE: FILE.br and FILE.gz
  brotli -n -f -q 11 -o "$1.br.partial" "$1" && chmod --reference="$1" "$1.br.partial" &&
    mv "$1.br.partial" "$1.br"
  zopfli -c "$1" > "$1.gz.partial" && mv "$1.gz.partial" "$1.gz"
}
# The page's files, the service worker last: it names the others by their digests.
pids=()
mkdir -p "$build/icons"
for f in index.html tidewar.js tidewar.wasm tidewar.data app_install.js tidewar.webmanifest tidewar-poster.png icons/tidewar-192.png \
         icons/tidewar-512.png icons/tidewar-maskable-512.png service-worker.js; do
  cmp -s "$build/page/$f" "$build/$f" || cp "$build/page/$f" "$build/$f"
  if [ ! "$build/$f.br" -nt "$build/$f" ] || [ ! "$build/$f.gz" -nt "$build/$f" ]; then
    compressed "$build/$f" & pids+=($!)
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done

echo
echo "The page: $build/index.html (scripts/web.sh serve${1:+ $1})"
printf '%-14s %10s %10s %10s\n' file bytes gzip brotli
for f in tidewar.wasm tidewar.data tidewar.js index.html; do
  printf '%-14s %10d %10d %10d\n' "$f" "$(stat -c %s "$build/$f")" "$(stat -c %s "$build/$f.gz")" "$(stat -c %s "$build/$f.br")"
done
