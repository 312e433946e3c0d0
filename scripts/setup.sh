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

"$here/scripts/install_packages.sh" "${lists[@]}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build"
