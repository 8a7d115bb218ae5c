#!/usr/bin/env bash
# The desktop files are valid, `cmake --install` puts everything where a
# Debian package would, and the installed program starts from its desktop
# entry with a fresh home, creating its per-user folders there.
set -euo pipefail
: "${MORVANE_SOURCE:?}" "${MORVANE_BUILD:?}"
for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool missing"; exit 77; }
done
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
pkg=$MORVANE_SOURCE/packaging

desktop-file-validate "$pkg/morvane.desktop"
appstreamcli validate --no-net --pedantic "$pkg/morvane.metainfo.xml" >"$work/as.log" ||
  { cat "$work/as.log"; exit 1; }

cmake --install "$MORVANE_BUILD" --prefix "$work/usr" >/dev/null
for f in bin/morvane bin/morvane-cli share/applications/morvane.desktop \
         share/metainfo/io.morvane.Morvane.metainfo.xml share/mime/packages/morvane.xml \
         share/icons/hicolor/scalable/apps/morvane.svg share/icons/hicolor/48x48/apps/morvane.png \
         share/doc/morvane/copyright share/doc/morvane/changelog.gz share/man/man1/morvane.1.gz \
         share/morvane/translate.dat; do
  [ -e "$work/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  file "$work/usr/share/icons/hicolor/${size}x${size}/apps/morvane.png" | grep -q "$size x $size" ||
    { echo "icon ${size}x${size} has the wrong size"; exit 1; }
done

# The MIME database knows ".lds" as label settings.
update-mime-database "$work/usr/share/mime" >/dev/null 2>&1
grep -q 'application/x-morvane-label-settings' "$work/usr/share/mime/globs2"
grep -q '\*\.lds' "$work/usr/share/mime/globs2"

# Start the installed program the way a menu does: the Exec line of the entry.
exec_line=$(sed -n 's/^Exec=//p' "$work/usr/share/applications/morvane.desktop")
[ "$exec_line" = morvane ] || { echo "unexpected Exec line: $exec_line"; exit 1; }
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
PATH=$work/usr/bin:$PATH "$exec_line" >"$work/out.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  [ -e "$XDG_DATA_HOME/Korvell/Tessaro/translate.dat" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/out.log"; echo "the program ended at start"; exit 1; }
  sleep 0.2
done
[ -e "$XDG_DATA_HOME/Korvell/Tessaro/translate.dat" ] ||
  { cat "$work/out.log"; echo "no per-user data folder was created"; exit 1; }
kill -0 "$pid" || { echo "the program ended at start"; exit 1; }
