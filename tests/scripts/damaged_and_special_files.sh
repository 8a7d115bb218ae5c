#!/usr/bin/env bash
# Data files that did not read completely are never saved over; files the
# user names are written through links and into FIFOs; a save keeps the
# file's permissions; work files of dead processes go away.
set -euo pipefail
cli=$1
work=$(mktemp -d)
reader=
trap '[ -z "$reader" ] || kill "$reader" 2>/dev/null; rm -rf "$work"' EXIT
data=$work/data
mkdir "$data"
export XDG_DATA_HOME="$work/user"

# A truncated article file: read as far as it goes, with a warning; a change
# is refused at once (no minute of waiting) and the file keeps its bytes.
"$cli" articles generate 100 "$data/lager.dat" --seed 7
truncate -s $(( $(stat -c %s "$data/lager.dat") / 10 )) "$data/lager.dat"
before=$(md5sum < "$data/lager.dat")
"$cli" articles load "$data/lager.dat" 2>"$work/err" >/dev/null
grep -q "damaged at byte" "$work/err" || { echo "no warning:"; cat "$work/err"; exit 1; }
start=$SECONDS
status=0
"$cli" --data "$data" articles set A-100000 Menge 5 >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || { echo "change on a damaged file ended with $status"; exit 1; }
[ $(( SECONDS - start )) -lt 20 ] || { echo "a damaged file was waited for"; exit 1; }
[ "$(md5sum < "$data/lager.dat")" = "$before" ] || { echo "the damaged file was saved over"; exit 1; }
ls "$data"/lager.dat.damaged-* >/dev/null || { echo "no copy of the damaged file kept"; exit 1; }
[ ! -e "$data/lagerschreibe.dat" ] || { echo "marker left behind"; exit 1; }
if "$cli" articles save "$data/lager.dat" "$work/copy.dat" 2>/dev/null; then
  echo "a damaged file was copied as if whole"; exit 1
fi

# A sound folder: a save keeps a group-shared file group-shared under a
# strict umask, and refuses a file made read-only.
rm -f "$data"/*
"$cli" articles generate 5 "$data/lager.dat" --seed 1
chmod 664 "$data/lager.dat"
( umask 077; "$cli" --data "$data" articles set A-100000 Menge 5 >/dev/null )
[ "$(stat -c %a "$data/lager.dat")" = 664 ] || { echo "mode became $(stat -c %a "$data/lager.dat")"; exit 1; }
chmod 444 "$data/lager.dat"
before=$(md5sum < "$data/lager.dat")
if "$cli" --data "$data" articles set A-100000 Menge 6 >/dev/null 2>"$work/err"; then
  echo "a read-only article file was replaced"; exit 1
fi
grep -q "lager.dat" "$work/err" || { echo "the refusal does not name the file:"; cat "$work/err"; exit 1; }
[ "$(md5sum < "$data/lager.dat")" = "$before" ]
chmod 664 "$data/lager.dat"

# The work file of a save that died (its process is gone) is taken away by
# the next save; one of an older program, untouched for hours, as well.
dead=".lager.dat.4194999@$(hostname).AbCdEf"
head -c 100000 /dev/zero > "$data/$dead"
head -c 100000 /dev/zero > "$data/.lager.dat.XyZ123"
touch -d '3 hours ago' "$data/.lager.dat.XyZ123"
"$cli" --data "$data" articles set A-100000 Menge 7 >/dev/null
[ ! -e "$data/$dead" ] && [ ! -e "$data/.lager.dat.XyZ123" ] || { echo "work files left:"; ls -a "$data"; exit 1; }

# Exports go through a link to its file and into a FIFO; a folder is refused.
"$cli" --data "$data" booking book A-100000 2 receipt >/dev/null
mkdir "$work/share"
echo old > "$work/share/target.csv"
ln -s "$work/share/target.csv" "$work/current.csv"
"$cli" --data "$data" journal export "$work/current.csv" >/dev/null
[ -L "$work/current.csv" ] || { echo "the link was replaced"; exit 1; }
grep -q "A-100000" "$work/share/target.csv" || { echo "nothing written through the link"; exit 1; }
mkfifo "$work/pipe"
cat "$work/pipe" > "$work/from-pipe" &
reader=$!
"$cli" --data "$data" journal export "$work/pipe" >/dev/null
wait "$reader"
reader=
[ -p "$work/pipe" ] || { echo "the FIFO was replaced"; exit 1; }
cmp -s "$work/from-pipe" "$work/share/target.csv" || { echo "the FIFO got other bytes"; exit 1; }
if "$cli" --data "$data" journal export "$work/share" >/dev/null 2>&1; then
  echo "a folder was taken as an export target"; exit 1
fi
[ -d "$work/share" ]
echo ok
