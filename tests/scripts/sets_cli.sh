#!/usr/bin/env bash
# A gift basket of three components: booking two baskets out books the
# components with their ratios, each once; a ratio that is no number is a
# usage error.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 4 "$data/lager.dat" --seed 7
"$cli" --data "$data" sets add A-100000 A-100001 2
"$cli" --data "$data" sets add A-100000 A-100002 1.5
"$cli" --data "$data" sets add A-100000 A-100003 1,0
"$cli" --data "$data" sets add A-100000 A-100001 7  # named twice: booked once, by the first record

want=$(printf 'A-100000\tA-100001\t2\t\nA-100000\tA-100002\t1,5\t\nA-100000\tA-100003\t1\t\nA-100000\tA-100001\t7\t')
[ "$("$cli" --data "$data" sets list)" = "$want" ] || { echo "list: $("$cli" --data "$data" sets list)"; exit 1; }

for args in "add A-100000 A-100001 x" "add A-100000 A-100001 0" "add A-100000 A-100001" "list extra" "remove"; do
  rc=0
  # shellcheck disable=SC2086
  "$cli" --data "$data" sets $args >/dev/null 2>&1 || rc=$?
  [ "$rc" -eq 2 ] || { echo "sets $args: exit $rc, expected 2"; exit 1; }
done

"$cli" --data "$data" booking book A-100000 2 issue >/dev/null
got=$("$cli" dbf dump "$data/buchungen.dbf" | tail -n +2 | awk -F'";"' '{ print substr($1, 2) " " $4 " " $5 }')
want=$'- A-100000 2,00\n- A-100001 4,00\n- A-100002 3,00\n- A-100003 2,00'
[ "$got" = "$want" ] || { echo "journal:"; echo "$got"; exit 1; }
