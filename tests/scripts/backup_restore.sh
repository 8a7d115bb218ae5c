#!/usr/bin/env bash
# Every kind of backup made by the command line gives the original bytes
# back after a change; a truncated or foreign backup is refused and changes
# nothing; the journal is not replaced while another program has it open.
set -euo pipefail
cli=$1
data=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user" XDG_CONFIG_HOME="$data/config"
ini="$XDG_CONFIG_HOME/Korvell/Tessaro/fensterstatus.ini"
mkdir -p "$(dirname "$ini")"

change() {  # $1: round
  "$cli" --data "$data" articles new "Artikel $1" --number "N$1" >/dev/null
  "$cli" --data "$data" booking book "N$1" 1 receipt >/dev/null
  printf 'Set %s;Teil;1;0\n' "$1" > "$data/link.csv"
  "$cli" dbf append "$data/links.dbf" "$data/link.csv" >/dev/null
  printf '[TMainForm]\nValue/Runde=%s\n' "$1" > "$ini"
}

"$cli" dbf create "$data/links.dbf" "Art.no:C:45,Linkto.no.:C:45,Ratio:C:45,Mode:C:1" >/dev/null
change 1
# No command writes options.dat: a backup of the defaults stands in for it.
"$cli" --data "$data" backup options "$data/seed.bok"
cp "$data/seed.bok" "$data/options.dat"

declare -A file=([articles]="$data/lager.dat" [options]="$data/options.dat" [journal]="$data/buchungen.dbf"
                 [links]="$data/links.dbf" [settings]="$ini")
declare -A ext=([articles]=bck [options]=bok [journal]=bbk [links]=bvk [settings]=bre)
kinds="articles options journal links settings"

for k in $kinds; do
  cp "${file[$k]}" "$data/orig.$k"
  "$cli" --data "$data" backup "$k" "$data/b.${ext[$k]}"
done

change 2
printf 'changed' >> "$data/options.dat"

# Truncated and foreign backups are refused, and nothing changes.
for k in $kinds; do
  before=$(cd "$data" && md5sum lager.dat options.dat buchungen.dbf links.dbf) ; ibefore=$(md5sum < "$ini")
  size=$(stat -c %s "$data/b.${ext[$k]}")
  for cut in 0 10 $((size / 2)) $((size - 2)); do
    head -c "$cut" "$data/b.${ext[$k]}" > "$data/cut"
    if "$cli" --data "$data" restore "$k" "$data/cut" 2>/dev/null; then echo "$k cut at $cut restored"; exit 1; fi
  done
  for other in $kinds; do
    [ "$other" = "$k" ] && continue
    if "$cli" --data "$data" restore "$k" "$data/b.${ext[$other]}" 2>/dev/null; then
      echo "$k took a backup of $other"; exit 1
    fi
  done
  [ "$(cd "$data" && md5sum lager.dat options.dat buchungen.dbf links.dbf)" = "$before" ] || { echo "$k refused but changed"; exit 1; }
  [ "$(md5sum < "$ini")" = "$ibefore" ] || { echo "$k refused but changed the settings"; exit 1; }
done

# The journal is held open by another program: refused, unchanged.
python3 - "$data/buchungen.dbf" <<'PY' &
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_SH, 1, 0xB46535FE + 1000000002 - 1, os.SEEK_SET)
open(sys.argv[1] + ".held", "w").close()
time.sleep(60)
PY
holder=$!
for _ in $(seq 100); do [ -f "$data/buchungen.dbf.held" ] && break; sleep 0.1; done
held=$(md5sum < "$data/buchungen.dbf")
if "$cli" --data "$data" restore journal "$data/b.bbk" 2>"$data/err"; then echo "restored an open journal"; exit 1; fi
grep -q "in use" "$data/err" || { echo "no reason given"; cat "$data/err"; exit 1; }
[ "$(md5sum < "$data/buchungen.dbf")" = "$held" ] || { echo "open journal changed"; exit 1; }
kill "$holder"; wait "$holder" 2>/dev/null || true; holder=
rm -f "$data/buchungen.dbf.held"

for k in $kinds; do
  "$cli" --data "$data" restore "$k" "$data/b.${ext[$k]}"
  cmp -s "${file[$k]}" "$data/orig.$k" || { echo "$k not restored byte for byte"; exit 1; }
done
echo ok
