#!/usr/bin/env bash
# Every font file the picture generator opens comes from a package on the game's package list: a
# player's set-up installs that list alone, and the generator stops the build on a font it cannot open.
# Usage: fonts_listed.sh SOURCE_DIR FONT_DIR
set -u
src=$1
dir=$2
listed=$(grep -v '^\s*#' "$src/scripts/packages-game.txt" | sed 's/\s//g' | grep -v '^$')
fonts=$(grep -ohE '"[A-Za-z0-9-]+\.ttf"' "$src"/tools/artgen/*.cpp | tr -d '"' | sort -u)
[ -n "$fonts" ] || { echo "no font names found in tools/artgen"; exit 1; }
failed=0
for font in $fonts; do
  owners=$(dpkg-query -S "$dir/$font" 2>/dev/null | cut -d: -f1 | tr ',' '\n' | tr -d ' ')
  if [ -z "$owners" ]; then
    echo "$dir/$font: no installed package holds it"; failed=1; continue
  fi
  if ! grep -qxF -f <(echo "$owners") <<<"$listed"; then
    echo "$font comes from $(echo $owners), which scripts/packages-game.txt does not list"; failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "$(echo $fonts | wc -w) fonts, each from a listed package"
exit "$failed"
