#!/usr/bin/env bash
# Sets up, builds and starts the game: installs the game's packages alone (scripts/packages-game.txt)
# and builds the game and its assets, no tests, into a folder of its own (build-play), so that a
# developer's full build in build/ keeps its tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" --packages game "$here/build-play" -DTIDEWAR_TESTS=OFF
cd "$here/build-play"
exec ./tidewar
