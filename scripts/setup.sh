#!/usr/bin/env bash
# Installs whichever Debian packages of the named lists are missing, then configures and builds.
# Usage: scripts/setup.sh [--packages LISTS] [BUILD_DIR] [extra cmake arguments...]
# LISTS names the lists to install, comma-separated: game (scripts/packages-game.txt, what building and
# running the game needs), tests (scripts/packages-tests.txt, what the tests add) and web-tests
# (scripts/packages-web-tests.txt, the browser the web page's test drives). Without --packages the
# first two are installed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
lists=(game tests)
if [ "${1:-}" = "--packages" ]; then
  IFS=, read -r -a lists <<<"${2:-}"
  for list in "${lists[@]}"; do
    [ -f "$here/scripts/packages-$list.txt" ] || { echo "setup.sh: no package list \"$list\" (game, tests, web-tests)" >&2; exit 2; }
  done
  shift 2
fi
build=${1:-$here/build}
shift || true

wanted=()
for list in "${lists[@]}"; do
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^\s*#' "$here/scripts/packages-$list.txt" | sed 's/\s//g' | grep -v '^$')
done
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build"
