#!/usr/bin/env bash
# The installed game runs for a player who cannot write its folder: the settings open read-only and
# debug.txt goes to the current folder (or nowhere when that is not writable either).
set -eu
build=$1
cmake=$2
app_id=$3
prefix=$(mktemp -d)
work=$(mktemp -d)
cleanup() { chmod -R u+w "$prefix" "$work" 2>/dev/null; rm -rf "$prefix" "$work"; }
trap cleanup EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tidewar lib/tidewar/tidewar lib/tidewar/data/Tidewar.ini lib/tidewar/audio/main.xm \
         share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/256x256/apps/tidewar.png share/man/man6/tidewar.6.gz share/doc/tidewar/copyright; do
  [ -e "$prefix/$f" ] || { echo "missing $f"; exit 1; }
done
chmod -R a-w "$prefix"
chmod -R a+rX "$prefix"
chmod a+rx "$prefix" "$work"
chmod a+w "$work"
# As root every file is writable; run the game as an unprivileged user so the read-only folder is real.
as_player=()
if [ "$(id -u)" -eq 0 ]; then as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
settings_before=$(md5sum "$prefix/lib/tidewar/data/Tidewar.ini")

cat >"$work/menu.txt" <<'SCRIPT'
until GS_MAIN_MENU 300
frames 5
expect-state GS_MAIN_MENU
SCRIPT

# As a player would: from a writable folder, and from one that is not.
cd "$work"
out=$("${as_player[@]}" "$prefix/lib/tidewar/tidewar-script" "$work/menu.txt")
[ "$out" = "GS_MAIN_MENU" ] || { echo "unexpected: $out"; exit 1; }
grep -q "Ended setup" "$work/debug.txt" || { echo "no debug.txt in the current folder"; exit 1; }
if grep -q "Error" "$work/debug.txt"; then cat "$work/debug.txt"; exit 1; fi

mkdir "$work/ro" && chmod a-w,a+rx "$work/ro" && cd "$work/ro"
out=$("${as_player[@]}" "$prefix/lib/tidewar/tidewar-script" "$work/menu.txt")
[ "$out" = "GS_MAIN_MENU" ] || { echo "unexpected in a read-only folder: $out"; exit 1; }

# The real executable through the installed command: start-up succeeds without a display device.
cd "$work"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${as_player[@]}" "$prefix/bin/tidewar" >"$work/game.txt" 2>&1 &
pid=$!
sleep 3
kill -0 "$pid" || { echo "the installed game ended early:"; cat "$work/game.txt"; exit 1; }
kill -TERM "$pid"
wait "$pid" || { echo "the installed game did not end cleanly:"; cat "$work/game.txt"; exit 1; }
[ "$settings_before" = "$(md5sum "$prefix/lib/tidewar/data/Tidewar.ini")" ] || { echo "settings changed"; exit 1; }
echo "installed game ran from a read-only prefix"
