#!/usr/bin/env bash
# An article file that exists but cannot be read: every change is refused at
# once and the file keeps its bytes. Root reads every file, so the programs
# run as the unprivileged user "nobody" where this test runs as root.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'chmod -R u+rwX "$data"; rm -rf "$data"' EXIT
chmod 777 "$data"
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 3 "$data/lager.dat" --seed 1
before=$(md5sum < "$data/lager.dat")
chmod 000 "$data/lager.dat"

as_user() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}

# A checkout below a folder that "nobody" cannot enter (such as /root)
# leaves nothing to test: say so instead of passing on a failed start.
if ! as_user "$cli" articles generate 1 "$data/probe.dat" >/dev/null 2>&1; then
  echo "skipped: user nobody cannot run $cli"
  exit 77
fi
rm -f "$data/probe.dat"

for change in "articles new Neu" "articles set A-100000 Menge 5" "articles delete A-100000"; do
  status=0
  # shellcheck disable=SC2086
  as_user "$cli" --data "$data" $change > /dev/null 2> "$data/err" || status=$?
  [ "$status" -eq 1 ] || { echo "'$change' ended with $status, not 1"; exit 1; }
done
# One clear message for creating and deleting: the file could not be read,
# not a missing article or a busy workstation after it.
for change in "articles new Neu" "articles delete A-100000"; do
  # shellcheck disable=SC2086
  as_user "$cli" --data "$data" $change > /dev/null 2> "$data/err" || true
  [ "$(wc -l < "$data/err")" -eq 1 ] || { echo "'$change' said:"; cat "$data/err"; exit 1; }
done

chmod 644 "$data/lager.dat"
[ "$(md5sum < "$data/lager.dat")" = "$before" ] || { echo "the article file was replaced"; exit 1; }
[ ! -e "$data/lagerschreibe.dat" ] || { echo "marker left behind"; exit 1; }
echo ok
