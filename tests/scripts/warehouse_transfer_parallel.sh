#!/usr/bin/env bash
# Two programs transfer stock of one article between warehouses 1 and 2 in
# opposite directions at the same time: afterwards each warehouse's stock
# equals its start plus its bookings, and each journal holds every half of
# every transfer exactly once.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 3 "$data/lager.dat" --seed 5
cp "$data/lager.dat" "$data/lager2.dat"
rounds=20
article=A-100001

stock() { "$cli" --data "$data" --warehouse "$1" articles get "$article" Menge; }
cents() {
  local v=${1/,/.}
  awk -v v="$v" 'BEGIN { printf "%d\n", (v < 0 ? v * 100 - 0.5 : v * 100 + 0.5) }'
}
start1=$(cents "$(stock 1)")
start2=$(cents "$(stock 2)")

worker() {
  local from=$1 to=$2 quantity=$3
  for r in $(seq 1 "$rounds"); do
    "$cli" --data "$data" --warehouse "$from" warehouse transfer "$article" "$quantity" --to "$to" >/dev/null
  done
}
worker 1 2 2 & one=$!
worker 2 1 3,5 & two=$!
status=0
wait $one || status=1
wait $two || status=1
[ $status -eq 0 ] || { echo "a transfer failed"; exit 1; }

# 1 gives 2,00 and receives 3,50 each round; 2 the other way round.
got1=$(cents "$(stock 1)")
got2=$(cents "$(stock 2)")
[ "$got1" = $((start1 + rounds * 150)) ] || { echo "warehouse 1: $got1 from $start1 (hundredths)"; exit 1; }
[ "$got2" = $((start2 - rounds * 150)) ] || { echo "warehouse 2: $got2 from $start2 (hundredths)"; exit 1; }

check_journal() {
  local file=$1
  local dump records issues receipts
  dump=$("$cli" dbf dump "$data/$file")
  records=$(($(printf '%s\n' "$dump" | wc -l) - 1))
  [ "$records" -eq $((rounds * 2)) ] || { echo "$file holds $records records"; exit 1; }
  issues=$(printf '%s\n' "$dump" | grep -c "^\"-\";.*;\"$article\";\"$2\";" || true)
  receipts=$(printf '%s\n' "$dump" | grep -c "^\"+\";.*;\"$article\";\"$3\";" || true)
  [ "$issues" -eq "$rounds" ] && [ "$receipts" -eq "$rounds" ] \
    || { echo "$file: $issues issues of $2, $receipts receipts of $3"; exit 1; }
}
check_journal buchungen.dbf 2,00 3,50
check_journal buchungen2.dbf 3,50 2,00

leftover=$(ls "$data" | grep -E '^lagerschreibe|^templager' || true)
[ -z "$leftover" ] || { echo "left behind: $leftover"; exit 1; }
