#!/usr/bin/env bash
# morvane-cli articles print and journal receipts-issues: the PDF files pass
# qpdf's check, pdftotext reads every article name back as often as the list
# holds it, the barcode column decodes, and the summary shows its figures.
set -euo pipefail
cli=$1
for tool in qpdf pdftotext pdftoppm zbarimg python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: apt-get install -y qpdf poppler-utils zbar-tools python3"; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"

"$cli" articles generate 2000 "$data/lager.dat" --seed 11
"$cli" --data "$data" articles print "$data/list.pdf" --columns "Artikelbezeichnung,artikel nr."
qpdf --check "$data/list.pdf" >/dev/null
pdftotext -layout "$data/list.pdf" "$data/list.txt"
"$cli" articles dump "$data/lager.dat" > "$data/dump.csv"
python3 - "$data/dump.csv" "$data/list.txt" <<'PY'
import collections, csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8"), delimiter=";"))[1:]
text = open(sys.argv[2], encoding="utf-8").read()
assert len(rows) == 2000, len(rows)
bad = [(n, c, text.count(n)) for n, c in collections.Counter(r[0] for r in rows).items() if text.count(n) != c]
first = [r[1].split("\\r\\n")[0] for r in rows]
bad += [(n, 1, text.count(n)) for n in first if text.count(n) != 1]
assert not bad, bad[:5]
assert text.count("Artikelliste") == 1
PY

# Chosen rows only, with the default columns: the barcodes print as symbols.
"$cli" --data "$data" articles print "$data/marked.pdf" --marked A-100003,A-100007
pdftotext -layout "$data/marked.pdf" - | grep -c "A-1000" | grep -qx 2
pdftoppm -r 300 -f 1 -l 1 -png "$data/marked.pdf" "$data/marked"
[ "$(zbarimg --nodbus -q "$data"/marked-1.png | grep -c "^EAN-13:")" -eq 2 ]

set +e
"$cli" --data "$data" articles print "$data/x.pdf" --columns "Keine Spalte" 2>/dev/null; [ $? -eq 2 ] || exit 1
"$cli" --data "$data" articles print "$data/x.pdf" --marked NIEMAND 2>/dev/null; [ $? -eq 1 ] || exit 1
"$cli" --data "$data" journal receipts-issues "$data/x.pdf" --from 32.13.2026 2>/dev/null; [ $? -eq 2 ] || exit 1
set -e

before=$("$cli" --data "$data" articles get A-100001 Menge)
"$cli" --data "$data" booking book A-100001 5 receipt --user tester >/dev/null
"$cli" --data "$data" booking book A-100001 3 issue --user tester >/dev/null
"$cli" --data "$data" journal receipts-issues "$data/sum.pdf" --from 01.01.2000
qpdf --check "$data/sum.pdf" >/dev/null
line=$(pdftotext -layout "$data/sum.pdf" - | grep "A-100001")
read -r -a cells <<< "${line##*A-100001}"
[ "${cells[*]}" = "$before 5 3 $((before + 2))" ] || { echo "summary: $line (before $before)"; exit 1; }
"$cli" --data "$data" journal receipts-issues "$data/none.pdf" --to 01.01.2000
! pdftotext "$data/none.pdf" - | grep -q "A-100001"
