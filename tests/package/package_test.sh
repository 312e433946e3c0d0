#!/usr/bin/env bash
# Builds tidewar_VERSION_ARCH.deb from the build folder and checks what a Debian user gets from it.
#   package_test.sh BUILD CPACK VERSION APP_ID SMOKE_SCRIPT
# Everyone: the package's name, fields and files, its AppStream metainfo (strictly: a missing content
# rating fails it) and desktop entry validated, and no lintian error. Root only (CI's throwaway
# machine): dpkg -i, the installed `tidewar` opens its window on its own Xvfb and closes cleanly, then
# the package is purged and nothing of it is left.
# Exits 77 (skipped) after the checks everyone runs when it may not or must not touch /usr.
set -euo pipefail
build=$1 cpack=$2 version=$3 app_id=$4 smoke=$5
work=$(mktemp -d)
# A run killed midway (where no trap runs) leaves this behind, so the next run knows the installed
# package is its own and purges it rather than taking it for the machine owner's.
stamp=/var/tmp/tidewar-package-test.installed
installed=""

purge() {
  timeout 120 dpkg --purge tidewar >"$work/purge.txt" 2>&1 || { cat "$work/purge.txt"; return 1; }
  rm -f "$stamp"
  installed=""
}
cleanup() {
  status=$?
  if [ -n "$installed" ]; then
    echo "purging the package the test installed"
    timeout 120 dpkg --purge tidewar >/dev/null 2>&1 && rm -f "$stamp"
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() { echo "FAIL: $*"; exit 1; }

# Build the package into the test's own folder, so nothing is left in the build tree.
arch=$(dpkg --print-architecture)
timeout 180 "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.txt" 2>&1 ||
  { cat "$work/cpack.txt"; fail "cpack could not build the package"; }
deb=$work/out/tidewar_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/out"; fail "no package named tidewar_${version}_${arch}.deb"; }
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes"

# The fields: the runtime dependencies come from the binaries, one for each library the game links.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tidewar ] && [ "$(field Version)" = "$version" ] &&
  [ "$(field Architecture)" = "$arch" ] || fail "package fields: $(dpkg-deb -f "$deb")"
[[ $(field Maintainer) == *Tidewar* ]] || fail "the maintainer field does not name the project"
depends=$(field Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libsdl2-2.0-0 libpixman-1-0 libspng0 libmikmod3; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib"
done

# The files, where the install puts them and where Debian and software centres look.
dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/tidewar usr/lib/tidewar/tidewar usr/lib/tidewar/data/Tidewar.ini usr/lib/tidewar/audio/main.xm \
         "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         usr/share/icons/hicolor/256x256/apps/tidewar.png usr/share/icons/hicolor/48x48/apps/tidewar.png \
         usr/share/man/man6/tidewar.6.gz usr/share/doc/tidewar/copyright usr/share/doc/tidewar/changelog.gz; do
  [ -e "$work/root/$f" ] || fail "the package lacks /$f"
done
grep -q "MIT License" "$work/root/usr/share/doc/tidewar/copyright" || fail "the copyright file is not the licence"
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate-tree --no-net --strict "$work/root" || fail "appstreamcli validate-tree"

# Lintian: warnings are shown, errors fail.
lintian_ok=1
timeout 180 lintian --fail-on error --display-info "$deb" >"$work/lintian.txt" 2>&1 || lintian_ok=""
grep -v "running with root privileges" "$work/lintian.txt" || true
echo "lintian: $(grep -c '^E:' "$work/lintian.txt" || true) errors, $(grep -c '^W:' "$work/lintian.txt" || true) warnings," \
     "$(grep -c '^I:' "$work/lintian.txt" || true) notes"
[ -n "$lintian_ok" ] || fail "lintian reports errors"

# Installing changes the machine's /usr: only as root, and never over a tidewar that is not ours.
skip() { echo "SKIPPED the install, play and purge: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "not root (CI runs this part as root on a throwaway machine)"
if dpkg-query -W -f='${Status}' tidewar 2>/dev/null | grep -q "install ok installed\|half\|unpacked"; then
  [ -e "$stamp" ] || skip "a tidewar package is already installed here; it is left alone"
  echo "purging the package an interrupted run of this test left installed"
  installed=1
  purge
fi
if [ -e /usr/bin/tidewar ] || [ -e /usr/lib/tidewar ]; then
  skip "/usr/bin/tidewar or /usr/lib/tidewar exists without the package; it is left alone"
fi

touch "$stamp"
installed=1
if ! DEBIAN_FRONTEND=noninteractive timeout 180 dpkg -i "$deb" >"$work/dpkg.txt" 2>&1; then
  DEBIAN_FRONTEND=noninteractive timeout 300 apt-get install -f -y --no-install-recommends >>"$work/dpkg.txt" 2>&1 ||
    { cat "$work/dpkg.txt"; fail "the package does not install"; }
fi
dpkg-query -W -f='${Status}' tidewar | grep -q "install ok installed" || { cat "$work/dpkg.txt"; fail "not installed"; }
[ -x /usr/bin/tidewar ] || fail "no /usr/bin/tidewar after dpkg -i"
dpkg-query -L tidewar >"$work/owned.txt"

timeout 120 "$smoke" /usr/bin/tidewar || fail "the installed game did not open and close its window cleanly"

purge || fail "dpkg --purge tidewar failed"
if dpkg-query -W -f='${Status}' tidewar 2>/dev/null | grep -q "installed"; then fail "still installed after purge"; fi
[ ! -e /usr/bin/tidewar ] && [ ! -e /usr/lib/tidewar ] || fail "/usr/bin/tidewar or /usr/lib/tidewar left after purge"
while read -r path; do
  [ -d "$path" ] && continue
  [ ! -e "$path" ] || fail "$path left after purge"
done <"$work/owned.txt"
echo "installed, played and purged cleanly"
