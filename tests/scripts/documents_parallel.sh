#!/usr/bin/env bash
# Four programs create documents in one data folder at the same time: every
# document is kept, and the running numbers are 100 distinct consecutive
# numbers with the next one after them.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" --data "$data" addresses generate customers 4 --seed 3 >/dev/null
workers=4
rounds=25

worker() {
  local w=$1
  for r in $(seq 1 "$rounds"); do
    "$cli" --data "$data" documents new --customer "K-00000$w" --text "w$w r$r" >> "$data/numbers$w"
  done
}
pids=()
for w in $(seq 0 $((workers - 1))); do worker "$w" & pids+=($!); done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ $status -eq 0 ] || { echo "a document could not be made"; exit 1; }

total=$((workers * rounds))
given=$(cat "$data"/numbers* | sort -n)
[ "$(printf '%s\n' "$given" | uniq | wc -l)" -eq $total ] || { echo "numbers given twice: $given"; exit 1; }
[ "$given" = "$(seq 6300000 $((6300000 + total - 1)))" ] || { echo "numbers not consecutive: $given"; exit 1; }

list=$("$cli" --data "$data" documents list | tr -d '\r')
[ "$(printf '%s\n' "$list" | wc -l)" -eq $total ] || { echo "documents kept: $(printf '%s\n' "$list" | wc -l)"; exit 1; }
kept=$(printf '%s\n' "$list" | cut -d';' -f2 | tr -d '"' | sort -n)
[ "$kept" = "$given" ] || { echo "the list does not hold the numbers given"; exit 1; }
# The next document continues the row.
[ "$("$cli" --data "$data" documents new --customer K-000000)" = $((6300000 + total)) ] || { echo "next number"; exit 1; }
[ ! -e "$data/saveschreibe.dat" ] || { echo "marker left"; exit 1; }
ls "$data" | grep -q '^save\.dat\..*' && { echo "work file left"; ls "$data"; exit 1; }
echo ok
