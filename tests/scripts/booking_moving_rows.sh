#!/usr/bin/env bash
# Three programs book while a fourth deletes articles at the top of the list
# and adds new ones, so the rows of the booked articles keep moving: every
# booking lands on the article named by its number, and the journal holds
# each booking exactly once.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 16 "$data/lager.dat" --seed 9
workers=3
rounds=8
own() { echo "A-1000$((13 + $1))"; }  # A-100013 .. A-100015, after the rows that go

cents() {
  local v=${1/,/.}
  awk -v v="$v" 'BEGIN { printf "%d\n", (v < 0 ? v * 100 - 0.5 : v * 100 + 0.5) }'
}
declare -a start
for w in $(seq 0 $((workers - 1))); do start[$w]=$(cents "$("$cli" --data "$data" articles get "$(own "$w")" Menge)"); done

booker() {
  local w=$1
  for r in $(seq 1 "$rounds"); do
    "$cli" --data "$data" booking book "$(own "$w")" 2 receipt --user "w$w" --text "w$w-$r" >/dev/null
  done
}

# The article commands give up while another program holds the data; a
# person would simply try again.
patiently() {
  for _ in $(seq 1 300); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.02
  done
  return 1
}
mover() {
  for i in $(seq 0 12); do
    patiently "$cli" --data "$data" articles delete "A-1000$(printf '%02d' "$i")"
    patiently "$cli" --data "$data" articles new "Neu $i" --number "N-$i"
  done
}

pids=()
for w in $(seq 0 $((workers - 1))); do booker "$w" & pids+=($!); done
mover & pids+=($!)
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ $status -eq 0 ] || { echo "a booking or a change of the list failed"; exit 1; }

for w in $(seq 0 $((workers - 1))); do
  got=$(cents "$("$cli" --data "$data" articles get "$(own "$w")" Menge)")
  want=$((start[w] + rounds * 200))
  [ "$got" = "$want" ] || { echo "$(own "$w"): expected $want, got $got (hundredths)"; exit 1; }
done
if "$cli" --data "$data" articles get A-100000 Menge >/dev/null 2>&1; then echo "A-100000 not deleted"; exit 1; fi
"$cli" --data "$data" articles get N-12 Menge >/dev/null || { echo "N-12 missing"; exit 1; }

dump=$("$cli" dbf dump "$data/buchungen.dbf")
records=$(($(printf '%s\n' "$dump" | wc -l) - 1))
[ "$records" -eq $((workers * rounds)) ] || { echo "journal holds $records records"; exit 1; }
for w in $(seq 0 $((workers - 1))); do
  for r in $(seq 1 "$rounds"); do
    # Fields: 1 Kind, 4 Art.no., 9 User, 23 Freetext.
    n=$(printf '%s\n' "$dump" | awk -F'";"' -v t="w$w-$r" -v a="$(own "$w")" -v u="w$w" \
          '$23 == t && $4 == a && $9 == u && $1 == "\"+" { n++ } END { print n + 0 }')
    [ "$n" -eq 1 ] || { echo "booking w$w-$r is in the journal $n times for $(own "$w")"; exit 1; }
  done
done

[ ! -e "$data/lagerschreibe.dat" ] || { echo "marker left behind"; exit 1; }
[ ! -e "$data/templager.dat" ] || { echo "work file left behind"; exit 1; }
echo ok
