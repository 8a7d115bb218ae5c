#!/usr/bin/env bash
# The article list exported by the command line and imported again in place
# of every article gives the same article file; the stored separator is
# used; an import that cannot be read changes nothing; marked export.
set -euo pipefail
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user" XDG_CONFIG_HOME="$data/config"
ini="$XDG_CONFIG_HOME/Korvell/Tessaro/fensterstatus.ini"
mkdir -p "$(dirname "$ini")"

"$cli" articles generate 300 "$data/lager.dat" --seed 11
# The generator's file carries other settings blocks than a save of the
# program: the article file as the program saved it is the reference.
"$cli" --data "$data" articles export "$data/liste.csv"
"$cli" --data "$data" articles import "$data/liste.csv" --replace >/dev/null
cp "$data/lager.dat" "$data/orig.dat"
for sep in ';' '|'; do
  printf '[TCSVFormatForm]\nValue/Edit1=%s\nValue/ExportColumnsCheck=true\nValue/DonotimportColumnsCheck=true\n' "$sep" > "$ini"
  "$cli" --data "$data" articles export "$data/liste.csv"
  [ "$(wc -l < "$data/liste.csv")" = 301 ] || { echo "header and 300 lines expected"; exit 1; }
  head -2 "$data/liste.csv" | tail -1 | grep -q "^\"[^\"]*\"$sep\"" || { echo "separator $sep not used"; exit 1; }
  "$cli" --data "$data" articles import "$data/liste.csv" --replace >/dev/null
  cmp -s "$data/lager.dat" "$data/orig.dat" || { echo "import with $sep did not give the same list"; exit 1; }
done

# Without --replace the articles are added.
[ "$("$cli" --data "$data" articles import "$data/liste.csv")" = "300 articles imported" ] || { echo "append"; exit 1; }
[ "$(stat -c %s "$data/lager.dat")" -gt "$(stat -c %s "$data/orig.dat")" ] || { echo "nothing added"; exit 1; }
cp "$data/orig.dat" "$data/lager.dat"

# An unreadable file: refused, nothing changed.
if "$cli" --data "$data" articles import "$data/fehlt.csv" --replace 2>/dev/null; then echo "missing file imported"; exit 1; fi
cmp -s "$data/lager.dat" "$data/orig.dat" || { echo "failed import changed the list"; exit 1; }

# Marked export in the order given; HTML escaped.
"$cli" --data "$data" articles new 'A <&> "B"' --number M1 >/dev/null
"$cli" --data "$data" articles export "$data/m.csv" --marked M1
[ "$(wc -l < "$data/m.csv")" = 2 ] || { echo "marked export"; cat "$data/m.csv"; exit 1; }
"$cli" --data "$data" articles export "$data/l.html" --marked M1
grep -q '<td>A &lt;&amp;&gt; &quot;B&quot;</td>' "$data/l.html" || { echo "HTML not escaped"; exit 1; }
if "$cli" --data "$data" articles export "$data/m.csv" --marked NICHTDA 2>/dev/null; then echo "unknown number"; exit 1; fi
set +e; "$cli" --data "$data" articles export "$data/x.txt" 2>/dev/null; rc=$?; set -e
[ "$rc" = 2 ] || { echo "unknown extension is a usage error"; exit 1; }
echo ok
