#!/usr/bin/env bash
# Stock moved between bins: the balance of every bin and pallet follows, and
# a move the first bin cannot give books nothing.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 2 "$data/lager.dat" --seed 7
"$cli" --data "$data" booking book A-100001 5 receipt --place R1 --pallet P1 >/dev/null
stock=$("$cli" --data "$data" articles get A-100001 Menge)
[ "$("$cli" --data "$data" places move A-100001 2,5 --from R1 --to R2)" = "$stock" ] || { echo "stock changed"; exit 1; }
want=$(printf 'Stellplatz\tR1\t2,5\nStellplatz\tR2\t2,5\nPalette\tP1\t5')
[ "$("$cli" --data "$data" places balance A-100001)" = "$want" ] \
  || { echo "balance: $("$cli" --data "$data" places balance A-100001)"; exit 1; }

records=$("$cli" dbf dump "$data/buchungen.dbf" | wc -l)
if "$cli" --data "$data" places move A-100001 3 --from R1 --to R2 >/dev/null 2>&1; then
  echo "moved more than the bin holds"; exit 1
fi
[ "$("$cli" dbf dump "$data/buchungen.dbf" | wc -l)" = "$records" ] || { echo "a refused move was booked"; exit 1; }

for args in "balance" "move A-100001 1 --from R1" "move A-100001 1 --from R1 --into R2" "turn A-100001"; do
  rc=0
  # shellcheck disable=SC2086
  "$cli" --data "$data" places $args >/dev/null 2>&1 || rc=$?
  [ "$rc" -eq 2 ] || { echo "places $args: exit $rc, expected 2"; exit 1; }
done
rc=0
"$cli" --data "$data" places balance A-999999 >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 1 ] || { echo "unknown article: exit $rc"; exit 1; }
