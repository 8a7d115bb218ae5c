#!/usr/bin/env bash
# Four tills sell at the same time on one data folder: every receipt gets a
# number of its own and a file of its own, every row is booked once, and the
# cash balance is the sum of all sales.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 6 "$data/lager.dat" --seed 5
workers=4
rounds=25
shared=A-100005

cents() {
  local v=${1/,/.}
  awk -v v="$v" 'BEGIN { printf "%d\n", (v < 0 ? v * 100 - 0.5 : v * 100 + 0.5) }'
}
shared_start=$(cents "$("$cli" --data "$data" articles get "$shared" Menge)")

worker() {
  local w=$1
  for r in $(seq 1 "$rounds"); do
    "$cli" --data "$data" till sell --position "A-10000$w" --position "$shared:0,5" --discount-percent 3 \
      > "$data/receipt$w-$r"
  done
}
pids=()
for w in $(seq 0 $((workers - 1))); do worker "$w" & pids+=($!); done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ $status -eq 0 ] || { echo "a sale failed"; exit 1; }

total=$((workers * rounds))
numbers=$(cat "$data"/receipt* | sed -n 's/^Belegnr\. //p' | sort -n)
[ "$numbers" = "$(seq 1 $total)" ] || { echo "receipt numbers: $numbers"; exit 1; }
[ "$(ls "$data/Rechnungen" | wc -l)" -eq $total ] || { echo "receipt files: $(ls "$data/Rechnungen")"; exit 1; }
# Each file holds the receipt its till printed.
for f in "$data"/receipt*; do
  n=$(sed -n 's/^Belegnr\. //p' "$f")
  cmp -s <(tr -d '\r' < "$data/Rechnungen/$n.txt" | iconv -f CP1252 -t UTF-8) "$f" || { echo "file $n differs"; exit 1; }
done

sum=0
for f in "$data"/receipt*; do
  sum=$((sum + $(cents "$(sed -n 's/^Gesamtbetrag *\([-0-9,]*\) EUR$/\1/p' "$f")")))
done
[ "$(cents "$("$cli" --data "$data" till balance)")" -eq $sum ] || { echo "cash balance $("$cli" --data "$data" till balance), sales $sum"; exit 1; }

"$cli" --data "$data" journal export "$data/journal.csv" --no-header
[ "$(grep -c '^"V"' "$data/journal.csv")" -eq $((2 * total)) ] || { echo "journal: $(wc -l < "$data/journal.csv")"; exit 1; }
left=$(cents "$("$cli" --data "$data" articles get "$shared" Menge)")
[ "$left" -eq $((shared_start - 50 * total)) ] || { echo "shared stock $left"; exit 1; }
echo ok
