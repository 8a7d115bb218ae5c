#!/usr/bin/env bash
# Delivery notes from the command line: the printout names the number and
# the rows, booking issues the rows, unknown codes fail the command, and four
# programs printing at once never get the same number.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 2 "$data/lager.dat" --seed 7
stock() { "$cli" --data "$data" articles get "$1" Menge; }
before=$(stock A-100000)

first=$("$cli" --data "$data" delivery-note print "$data/a.pdf" --position A-100000 --position A-100000:2,5 --book)
[ "$(printf '%s\n' "$first" | head -1)" = 6300001 ] || { echo "first number: $first"; exit 1; }
text=$(pdftotext "$data/a.pdf" -)
grep -q "^Lieferschein .* 6300001$" <<<"$text" || { echo "heading missing: $text"; exit 1; }
grep -q "^3,50$" <<<"$text" || { echo "one row of 3,50 expected: $text"; exit 1; }
want=$(awk -v s="${before/,/.}" 'BEGIN { printf "%.2f\n", s - 3.5 }')
[ "$(stock A-100000)" = "${want/./,}" ] || { echo "stock $(stock A-100000), expected ${want/./,}"; exit 1; }

# A goods receipt books in, has no number, and keeps each scan as a row.
"$cli" --data "$data" delivery-note print "$data/g.pdf" --kind goods-receipt --position A-100000 \
  --position A-100001 --position A-100000 --book >/dev/null
[ "$(stock A-100000)" = "$(awk -v s="${before/,/.}" 'BEGIN { printf "%.2f\n", s - 1.5 }' | tr . ,)" ] \
  || { echo "goods receipt did not book in"; exit 1; }
[ "$(pdftotext "$data/g.pdf" - | grep -c '^1,00$')" -eq 3 ] || { echo "goods receipt rows"; exit 1; }

# An unknown code is reported and fails the command; the rest is printed.
if "$cli" --data "$data" delivery-note print "$data/u.pdf" --kind packing-list --position nix \
  --position A-100001 >/dev/null 2>"$data/err"; then
  echo "unknown code accepted"; exit 1
fi
grep -q nix "$data/err" || { echo "unknown code not named"; exit 1; }
pdftotext "$data/u.pdf" - | grep -q A-100001 || { echo "known row not printed"; exit 1; }
for bad in "print $data/x.pdf" "print $data/x.pdf --position A-100000:0" "print $data/x.pdf --position A-100000 --kind x" \
           "print $data/x.pdf --position A-100000 --kind packing-list --book"; do
  # shellcheck disable=SC2086
  set +e; "$cli" --data "$data" delivery-note $bad >/dev/null 2>&1; rc=$?; set -e
  [ $rc -eq 2 ] || { echo "usage error expected for: $bad ($rc)"; exit 1; }
done

# Four programs at once, 25 delivery notes each.
rm -f "$data/liefernr.dat"
workers=4
rounds=25
worker() {
  for _ in $(seq 1 "$rounds"); do
    "$cli" --data "$data" delivery-note print "$data/p$1.pdf" --position A-100001 | head -1 >> "$data/numbers$1"
  done
}
pids=()
for w in $(seq 1 $workers); do worker "$w" & pids+=($!); done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ $status -eq 0 ] || { echo "a delivery note could not be printed"; exit 1; }
total=$((workers * rounds))
given=$(cat "$data"/numbers* | sort -n)
[ "$given" = "$(seq 6300001 $((6300000 + total)))" ] || { echo "numbers not distinct and consecutive: $given"; exit 1; }
[ ! -e "$data/liefernrschreibe.dat" ] || { echo "lock left"; exit 1; }
echo ok
