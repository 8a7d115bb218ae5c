#!/usr/bin/env bash
# Importing bookings from a CSV file: good lines are booked with the stored
# settings, every bad line is named on its own line and books nothing, and
# the command fails unless every line was booked.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user" XDG_CONFIG_HOME="$data/config"

"$cli" articles generate 2 "$data/lager.dat" --seed 7
stock() { "$cli" --data "$data" articles get "$1" Menge; }
start=$(stock A-100000); start=${start%%,*}
other=$(stock A-100001); other=${other%%,*}

# Stored settings: issues, the quantity in the first column with a decimal point.
mkdir -p "$data/config/Korvell/Tessaro"
printf '[TImportBookingsForm]\nValue\\AbbuchenCheck=true\nValue\\ZubuchenCheck=false\nValue\\ArtikelNrEd=2\nValue\\MengeEd=1\nValue\\PointasDecimalCheck=true\n' \
    > "$data/config/Korvell/Tessaro/fensterstatus.ini"
printf '"2.5","A-100000"\r\n1;NIX\r\nabc;A-100001\r\n\r\n3;A-100001\r\n' > "$data/in.csv"
if out=$("$cli" --data "$data" booking import "$data/in.csv" 2>/dev/null); then echo "bad lines succeeded"; exit 1; fi
[ "$(printf '%s\n' "$out" | wc -l)" = 5 ] || { echo "not one line per input line: $out"; exit 1; }
grep -q "^line 2: NIX: article not found" <<<"$out" || { echo "line 2 not named: $out"; exit 1; }
grep -q "^line 3: A-100001: no bookable quantity: abc" <<<"$out" || { echo "line 3 not named: $out"; exit 1; }
grep -q "^line 4: : article not found" <<<"$out" || { echo "empty line not named: $out"; exit 1; }
[ "$(stock A-100000)" = "$((start - 3)),50" ] || { echo "line 1: stock $(stock A-100000)"; exit 1; }
[ "$(stock A-100001)" = "$((other - 3)),00" ] || { echo "line 5: stock $(stock A-100001)"; exit 1; }

printf '1;A-100000\n' > "$data/good.csv"
"$cli" --data "$data" booking import "$data/good.csv" >/dev/null || { echo "good file failed"; exit 1; }
if "$cli" --data "$data" booking import "$data/missing.csv" >/dev/null 2>&1; then echo "missing file succeeded"; exit 1; fi
if "$cli" --data "$data" booking import >/dev/null 2>&1; then echo "usage accepted"; exit 1; else [ $? = 2 ] || exit 1; fi
echo ok
