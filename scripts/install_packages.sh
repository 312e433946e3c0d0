#!/usr/bin/env bash
# Installs whichever Debian packages of the named lists are missing.
# Usage: scripts/install_packages.sh LIST...
# Each LIST names scripts/packages-LIST.txt (game, tests, web); a list's lines are package names,
# with # comments and blank lines between them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
for list in "$@"; do
  [ -f "$here/scripts/packages-$list.txt" ] || {
    echo "install_packages.sh: no package list \"$list\" (game, tests, web)" >&2
    exit 2
  }
done

wanted=()
for list in "$@"; do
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
