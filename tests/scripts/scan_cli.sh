#!/usr/bin/env bash
# Scanning from the command line: codes book like the scan field, with the
# stored control codes; unknown codes and bad scanner-file lines are named,
# book nothing and make the command fail, while the good ones are booked.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user" XDG_CONFIG_HOME="$data/config"

"$cli" articles generate 3 "$data/lager.dat" --seed 7
code=$("$cli" --data "$data" articles get A-100000 Barcode)
stock() { "$cli" --data "$data" articles get "$1" Menge; }
start=$(stock A-100000); start=${start%%,*}
other=$(stock A-100001); other=${other%%,*}

# A control code stored by the settings window changes the quantity of the next code only.
mkdir -p "$data/config/Korvell/Tessaro"
printf '[TSpezielleBarcodesForm]\nValue\\Edit18=ZEHN\n' > "$data/config/Korvell/Tessaro/fensterstatus.ini"
out=$("$cli" --data "$data" scan "$code" "$code,3" ZEHN A-100001 A-100001)
[ "$(stock A-100000)" = "$((start - 4)),00" ] || { echo "stock $(stock A-100000), expected $((start - 4))"; echo "$out"; exit 1; }
[ "$(stock A-100001)" = "$((other - 11)),00" ] || { echo "stock $(stock A-100001), expected $((other - 11))"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" = 5 ] || { echo "not one line per code: $out"; exit 1; }

# Unknown code: named, nothing booked, failure.
before=$(sha256sum "$data/lager.dat")
if out=$("$cli" --data "$data" scan NIX-123 2>/dev/null); then echo "unknown code succeeded"; exit 1; fi
grep -q "^NIX-123: unknown code" <<<"$out" || { echo "unknown code not named: $out"; exit 1; }
[ "$(sha256sum "$data/lager.dat")" = "$before" ] || { echo "article file changed"; exit 1; }

# A Windows scanner file with good and bad lines.
printf '%s,a,2\r\nNIX,b,1\r\n%s,c,zwei\r\nA-100001,d,5\r\n' "$code" "$code" > "$data/scan.txt"
if out=$("$cli" --data "$data" scanfile "$data/scan.txt" 2>/dev/null); then echo "bad lines succeeded"; exit 1; fi
[ "$(printf '%s\n' "$out" | wc -l)" = 4 ] || { echo "not one line per input line: $out"; exit 1; }
grep -q "^line 2: NIX: unknown code" <<<"$out" || { echo "line 2 not named: $out"; exit 1; }
grep -q "^line 3: .*quantity" <<<"$out" || { echo "line 3 not named: $out"; exit 1; }
[ "$(stock A-100000)" = "$((start - 6)),00" ] || { echo "good line 1 not booked"; exit 1; }
[ "$(stock A-100001)" = "$((other - 16)),00" ] || { echo "good line 4 not booked"; exit 1; }

printf '%s,a,1\r\n' "$code" > "$data/good.txt"
"$cli" --data "$data" scanfile "$data/good.txt" >/dev/null || { echo "good file failed"; exit 1; }
if "$cli" --data "$data" scanfile "$data/missing.txt" >/dev/null 2>&1; then echo "missing file succeeded"; exit 1; fi
if "$cli" --data "$data" scan >/dev/null 2>&1; then echo "usage accepted"; exit 1; else [ $? = 2 ] || exit 1; fi
echo ok
