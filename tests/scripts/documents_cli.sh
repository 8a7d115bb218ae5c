#!/usr/bin/env bash
# morvane-cli documents: a new invoice from a customer and three articles,
# listed, booked out (the journal shows every position) and deleted.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 3 "$data/lager.dat" --seed 5 >/dev/null
"$cli" --data "$data" addresses generate customers 3 --seed 3 >/dev/null
stock() { "$cli" --data "$data" articles get "$1" Menge; }
cents() { local v=${1/,/.}; awk -v v="$v" 'BEGIN { printf "%d\n", (v < 0 ? v * 100 - 0.5 : v * 100 + 0.5) }'; }
before=$(cents "$(stock A-100001)")

number=$("$cli" --data "$data" documents new --customer K-000001 --position A-100000:2 \
  --position A-100001:1,5:11,90 --position A-100002:-1 --text "Danke")
[ "$number" = 6300000 ] || { echo "number: $number"; exit 1; }
[ "$("$cli" --data "$data" documents new --customer K-000002)" = 6300001 ] || { echo "second number"; exit 1; }

list=$("$cli" --data "$data" documents list | tr -d '\r')
line=$(printf '%s\n' "$list" | head -1)
case "$line" in
  '"1";"6300000";'*'";"Firma '*' 1";"'*'";"3";"'*) ;;
  *) echo "list line: $line"; exit 1 ;;
esac
[ "$(printf '%s\n' "$list" | wc -l)" -eq 2 ] || { echo "list: $list"; exit 1; }

out=$("$cli" --data "$data" documents book 1 --as-sale)
[ "$(printf '%s\n' "$out" | grep -c 'gebucht, neuer Bestand')" -eq 3 ] || { echo "book: $out"; exit 1; }
after=$(cents "$(stock A-100001)")
[ "$after" -eq $((before - 150)) ] || { echo "stock $before -> $after"; exit 1; }
dump=$("$cli" dbf dump "$data/buchungen.dbf")
[ "$(printf '%s\n' "$dump" | grep -c '^"V";')" -eq 2 ] || { echo "journal: $dump"; exit 1; }
[ "$(printf '%s\n' "$dump" | grep -c '^"S";')" -eq 1 ] || { echo "journal: $dump"; exit 1; }

# Errors: usage 2, refusals 1, nothing changed.
saved=$(md5sum < "$data/save.dat")
for args in "new" "new --customer" "book x" "book 1 --now" "delete" "list extra" "new --customer K-000001 --position A-100000" \
            "new --customer K-000001 --position A-100000:abc"; do
  set +e; "$cli" --data "$data" documents $args >/dev/null 2>&1; code=$?; set -e
  [ $code -eq 2 ] || { echo "documents $args: exit $code"; exit 1; }
done
for args in "book 9" "delete 9" "new --customer K-999" "new --customer K-000001 --position NONE:1"; do
  set +e; "$cli" --data "$data" documents $args >/dev/null 2>&1; code=$?; set -e
  [ $code -eq 1 ] || { echo "documents $args: exit $code"; exit 1; }
done
[ "$(md5sum < "$data/save.dat")" = "$saved" ] || { echo "a refusal changed save.dat"; exit 1; }

# A position that cannot be booked makes the booking exit 1 and says why.
"$cli" --data "$data" documents new --customer K-000001 --position A-100000:2000000000 >/dev/null
set +e; out=$("$cli" --data "$data" documents book 3); code=$?; set -e
[ $code -eq 1 ] && printf '%s\n' "$out" | grep -q 'nicht gebucht' || { echo "out of range: $code $out"; exit 1; }

"$cli" --data "$data" documents delete 1
list=$("$cli" --data "$data" documents list | tr -d '\r')
printf '%s\n' "$list" | head -1 | grep -q '^"1";"6300001";' || { echo "after delete: $list"; exit 1; }

# A file that cannot be read is never written over.
printf '\005\000\000\000junk' > "$data/save.dat"
set +e; "$cli" --data "$data" documents new --customer K-000001 >/dev/null 2>&1; code=$?; set -e
[ $code -eq 1 ] || { echo "unreadable: exit $code"; exit 1; }
[ "$(od -An -tx1 "$data/save.dat" | tr -d ' \n')" = 050000006a756e6b ] || { echo "unreadable file changed"; exit 1; }
[ ! -e "$data/saveschreibe.dat" ] || { echo "marker left"; exit 1; }
echo ok
