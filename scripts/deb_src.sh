# shellcheck shell=bash
# Sourced by the scripts that build a library from Debian's own source package (scripts/fuzz.sh,
# scripts/web_deps.sh): makes sure `apt-get source` can fetch one given version.
#
#   deb_src_ensure SOURCE SOURCE_VERSION BINARY BINARY_VERSION
#
# When apt knows no source package SOURCE of that version, a deb-src entry is written for the archive
# that offers BINARY at BINARY_VERSION (as apt-cache policy reports it), signed by the same key as that
# archive's deb entry, and apt fetches the source index of that one entry alone. Returns 1 when no
# archive offers that version.

deb_src_sudo=""
[ "$(id -u)" -ne 0 ] && deb_src_sudo="sudo"

# A deb-src entry for MIRROR's SUITE with that entry's signing key, added once to the project's own
# source list; apt then fetches the source indexes of that list alone.
deb_src_add() {
  local mirror=$1 suite=$2 list=/etc/apt/sources.list.d/tidewar-deb-src.sources signed
  if [ ! -f "$list" ] || ! awk -v uri="$mirror" -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
      { u = 0; s = 0
        for (i = 1; i <= NF; i++) { if ($i == "URIs: " uri) u = 1; if ($i == "Suites: " suite) s = 1 }
        if (u && s) found = 1 }
      END { exit !found }' "$list"; then
    signed=$(awk -v uri="$mirror" 'BEGIN { RS = ""; FS = "\n" }
      { k = 0; s = ""
        for (i = 1; i <= NF; i++) { if ($i ~ /^URIs:/ && index($i, uri)) k = 1; if ($i ~ /^Signed-By:/) s = $i }
        if (k && s != "") { print s; exit } }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    if [ -z "$signed" ]; then
      signed=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        grep -E "^deb .*$mirror" | grep -oE 'signed-by=[^] ]+' | head -n 1 | sed 's/^signed-by=/Signed-By: /' || true)
    fi
    # A blank line parts this entry from one written before.
    { [ -s "$list" ] && echo
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n%s\n' "$mirror" "$suite" "$signed"
    } | $deb_src_sudo tee -a "$list" >/dev/null
  fi
  $deb_src_sudo apt-get update -qq -o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=- \
    -o APT::Get::List-Cleanup=0
}

deb_src_ensure() {
  local source=$1 version=$2 binary=$3 binary_version=$4 mirror suite
  apt-cache showsrc "$source" 2>/dev/null | grep -qx "Version: $version" && return 0
  # The archive and suite that offer the binary package at that version: the first archive line
  # under that version's line (marked *** when it is the installed one).
  read -r mirror suite < <(apt-cache policy "$binary" |
    awk -v v="$binary_version" '
      NF >= 2 && ($1 == "***" ? $2 : $1) == v && $NF ~ /^-?[0-9]+$/ { f = 1; next }
      f && $2 ~ /^(https?|ftp|file):/ { split($3, s, "/"); print $2, s[1]; exit }
      f && $2 !~ /^\// { f = 0 }') || true
  [ -n "${mirror:-}" ] || return 1
  deb_src_add "$mirror" "$suite"
}
