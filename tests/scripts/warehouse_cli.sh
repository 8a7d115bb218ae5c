#!/usr/bin/env bash
# "warehouse transfer" and "warehouse copy": what they book and copy, and
# that a refused transfer leaves every file as it was.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 3 "$data/lager.dat" --seed 5
run() { "$cli" --data "$data" "$@"; }
expect_status() {
  local want=$1; shift
  local got=0
  run "$@" >/dev/null 2>&1 || got=$?
  [ "$got" -eq "$want" ] || { echo "expected status $want, got $got: $*"; exit 1; }
}
snapshot() { (cd "$data" && find . -type f ! -path './user/*' -exec md5sum {} + | sort); }

# Usage errors.
expect_status 2 warehouse transfer A-100000 5
expect_status 2 warehouse transfer A-100000 5 --to 21
expect_status 2 warehouse copy A-100000
# Refusals change nothing anywhere.
before=$(snapshot)
expect_status 1 warehouse transfer A-100000 5 --to 1
expect_status 1 warehouse transfer A-100000 5 --to 3
expect_status 1 warehouse transfer NOSUCH 5 --to 3
expect_status 1 warehouse copy --to 3 A-100000,NOSUCH
[ "$(snapshot)" = "$before" ] || { echo "a refused command changed files"; exit 1; }
# A target whose article file cannot be read is refused at once, not waited for.
mkdir "$data/lager4.dat"
before=$(snapshot)
SECONDS=0
expect_status 1 warehouse transfer A-100000 5 --to 4 --create-missing
expect_status 1 warehouse copy --to 4 A-100000
[ "$SECONDS" -lt 30 ] || { echo "an unreadable target was waited for"; exit 1; }
[ "$(snapshot)" = "$before" ] || { echo "a refused command changed files"; exit 1; }
rmdir "$data/lager4.dat"

stock1=$(run articles get A-100000 Menge)
out=$(run warehouse transfer A-100000 5 --to 3 --create-missing)
[ "$(run --warehouse 3 articles get A-100000 Menge)" = "5,00" ] || { echo "warehouse 3 after the transfer: $out"; exit 1; }
[ "$(run articles get A-100000 Menge)" = "352,00" ] && [ "$stock1" = "357" ] \
  || { echo "warehouse 1: $stock1 -> $(run articles get A-100000 Menge)"; exit 1; }
# "12.50" and "12,50" are the same quantity; back again from warehouse 3.
run --warehouse 3 warehouse transfer A-100000 2.5 --to 1 >/dev/null
run --warehouse 3 warehouse transfer A-100000 2,5 --to 1 >/dev/null
[ "$(run --warehouse 3 articles get A-100000 Menge)" = "0,00" ] || { echo "warehouse 3 not emptied"; exit 1; }
[ "$("$cli" dbf dump "$data/buchungen3.dbf" | wc -l)" -eq 4 ] || { echo "buchungen3.dbf"; exit 1; }

run warehouse copy --to 2 A-100001,A-100002
run warehouse copy --to 2 A-100001,A-100002
[ "$(run --warehouse 2 articles get A-100002 Menge)" = "$(run articles get A-100002 Menge)" ] || exit 1
# Header line and four rows, each with every field of its original.
[ "$("$cli" articles dump "$data/lager2.dat" | wc -l)" -eq 5 ] || { echo "lager2.dat rows"; exit 1; }
[ "$("$cli" articles dump "$data/lager2.dat" | grep -cFx "$("$cli" articles dump "$data/lager.dat" | grep A-100002)")" -eq 2 ] \
  || { echo "A-100002 not copied with all its fields"; exit 1; }
