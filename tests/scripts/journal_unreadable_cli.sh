#!/usr/bin/env bash
# A journal that cannot be read is never taken for an empty one: each
# evaluation of the command line names the journal on stderr, prints and
# writes nothing and exits 1. A journal not made yet is an empty one.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'chmod -R u+rw "$data"; rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"
journal=$data/buchungen.dbf

"$cli" articles generate 1 "$data/lager.dat" --seed 7
[ "$("$cli" --data "$data" journal consumption A-100000 30)" = 0 ] || { echo "missing journal: consumption"; exit 1; }
[ -z "$("$cli" --data "$data" journal customers)" ] || { echo "missing journal: customers"; exit 1; }

"$cli" --data "$data" booking book A-100000 100 receipt >/dev/null
"$cli" --data "$data" booking book A-100000 3 issue --customer Meier >/dev/null
[ "$("$cli" --data "$data" journal consumption A-100000 30)" = 3 ] || { echo "consumption"; exit 1; }
cp "$journal" "$data/good.dbf"

# Little-endian bytes into the header of the journal.
poke() {
  local offset=$1 value=$2 width=$3 bytes='' i
  for ((i = 0; i < width; i++)); do bytes+=$(printf '\\x%02x' $(((value >> (8 * i)) & 255))); done
  printf "$bytes" | dd of="$journal" bs=1 seek="$offset" conv=notrunc status=none
}

damages="record-length-0 count-beyond-the-file cut-inside-a-record directory"
[ "$(id -u)" = 0 ] || damages+=" no-permission"
for damage in $damages; do
  rm -rf "$journal"
  cp "$data/good.dbf" "$journal"
  case $damage in
    record-length-0) poke 10 0 2 ;;
    count-beyond-the-file) poke 4 $(($(od -An -tu4 -j4 -N4 "$journal") + 2)) 4 ;;
    cut-inside-a-record) truncate -s -41 "$journal" ;;
    directory) rm "$journal"; mkdir "$journal" ;;
    no-permission) chmod 000 "$journal" ;;
  esac
  for command in "consumption A-100000 30" "customers" "receipts-issues $data/ri.pdf" "export $data/all.csv"; do
    status=0
    # shellcheck disable=SC2086
    "$cli" --data "$data" journal $command >"$data/out" 2>"$data/err" || status=$?
    [ "$status" = 1 ] || { echo "$damage, $command: exit $status"; exit 1; }
    [ ! -s "$data/out" ] || { echo "$damage, $command: printed"; cat "$data/out"; exit 1; }
    grep -q "buchungen.dbf" "$data/err" || { echo "$damage, $command: journal not named"; cat "$data/err"; exit 1; }
    [ ! -e "$data/ri.pdf" ] && [ ! -e "$data/all.csv" ] || { echo "$damage, $command: file written"; exit 1; }
  done
done
echo ok
