#!/usr/bin/env bash
# The booking command succeeds only when it booked: a quantity that is not a
# number, zero, negative or too large, and an unknown article, end with a
# failure and leave the data folder as it was.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 2 "$data/lager.dat" --seed 7
before=$(sha256sum "$data/lager.dat")

for args in "A-100000 abc issue" "A-100000 3abc issue" "A-100000 0 issue" "A-100000 -1 receipt" \
            "A-100000 1000000001 receipt" "A-100000 0,001 receipt" "A-999999 1 issue" "A-100000 1 sideways"; do
  # shellcheck disable=SC2086
  if "$cli" --data "$data" booking book $args >/dev/null 2>&1; then
    echo "booked: $args"; exit 1
  fi
done
[ "$(sha256sum "$data/lager.dat")" = "$before" ] || { echo "article file changed"; exit 1; }
[ ! -e "$data/buchungen.dbf" ] || { echo "journal written"; exit 1; }
[ ! -e "$data/protokoll.txt" ] || { echo "protocol written"; exit 1; }

start=$("$cli" --data "$data" articles get A-100001 Menge)
got=$("$cli" --data "$data" booking book A-100001 2,5 receipt --user Erika)
want=$(awk -v s="${start/,/.}" 'BEGIN { printf "%.2f\n", s + 2.5 }')
[ "$got" = "${want/./,}" ] || { echo "new stock $got, expected ${want/./,}"; exit 1; }
[ "$("$cli" --data "$data" articles get A-100001 Menge)" = "$got" ] || { echo "stock not saved"; exit 1; }

# The values given answer the prompts, and the journal record carries them
# as it keeps them (the place cut to its 20 characters).
"$cli" --data "$data" booking book A-100001 1 receipt --user Erika --customer "Meier; Anna" --cost-centre K7 \
  --serial S-1 --batch CH-9 --place Regal-17-Fach-04-Ebene3 --pallet P3 --text "frei" --delivery-note LS-5 \
  --delivery-date 24.12.2026 --price 12.50 >/dev/null
record=$("$cli" dbf dump "$data/buchungen.dbf" | tail -1)
# Fields: 10 batch, 12 customer, 16 cost centre, 17 serial, 18 delivery date,
# 21 buying price, 22 delivery note, 23 text, 25 pallet, 26 place.
got=$(printf '%s\n' "$record" | awk -F'";"' '{ print $10 "|" $12 "|" $16 "|" $17 "|" $18 "|" $21 "|" $22 "|" $23 "|" $25 "|" $26 }')
want="CH-9|Meier; Anna|K7|S-1|24.12.2026|12,50|LS-5|frei|P3|Regal-17-Fach-04-Ebe"
[ "$got" = "$want" ] || { echo "record: $got, expected $want"; exit 1; }
[ "$("$cli" --data "$data" articles get A-100001 Chargennr.)" = "CH-9" ] || { echo "batch not in the article"; exit 1; }

# Issuing more than the place holds asks whether to book anyway; nobody at a
# command line says yes.
if "$cli" --data "$data" booking book A-100001 2 issue --place Regal-17-Fach-04-Ebene3 2>"$data/err"; then
  echo "issued more than the place holds"; exit 1
fi
grep -q "Vorhandene Menge: 1" "$data/err" || { echo "no reason given: $(cat "$data/err")"; exit 1; }
"$cli" --data "$data" booking book A-100001 1 issue --place "Regal-17-Fach-04-Ebene3" --price 3,5 >/dev/null \
  || { echo "issue from the place refused"; exit 1; }
[ "$("$cli" dbf dump "$data/buchungen.dbf" | tail -1 | awk -F'";"' '{ print $13 }')" = "3,50" ] \
  || { echo "entered price not in the issue"; exit 1; }

for args in "--delivery-date 31.02.2026" "--price zwölf" "--colour blue" "--user"; do
  rc=0
  # shellcheck disable=SC2086
  "$cli" --data "$data" booking book A-100001 1 receipt $args >/dev/null 2>&1 || rc=$?
  [ "$rc" -eq 2 ] || { echo "$args: exit $rc, expected 2"; exit 1; }
done
echo ok
