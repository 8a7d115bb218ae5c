#!/usr/bin/env bash
# morvane-cli articles value: the stock value and sales value lines, checked
# against sums computed here from the dumped list.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cli" articles generate 300 "$work/lager.dat" --seed 11
"$cli" --data "$work" articles value >"$work/out"
"$cli" articles dump "$work/lager.dat" >"$work/dump.csv"
python3 - "$work/dump.csv" >"$work/expected" <<'PY'
import csv, sys
from decimal import Decimal, InvalidOperation, ROUND_HALF_UP
def num(t):
    try:
        return Decimal(t.replace(",", "."))
    except InvalidOperation:
        return None
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8"), delimiter=";"))
head, rows = rows[0], rows[1:]
col = {name: i for i, name in enumerate(head)}
stock = sales = Decimal(0)
for r in rows:
    w = num(r[col["Wert"]])
    if w is not None:
        stock += w
    m, vk = num(r[col["Menge"]]), num(r[col["VK Preis"]])
    if m is not None and vk is not None:
        sales += (m * vk).quantize(Decimal("0.01"), ROUND_HALF_UP)
fmt = lambda d: str(d.quantize(Decimal("0.01"), ROUND_HALF_UP)).replace(".", ",")
print("Wert des Bestandes: " + fmt(stock))
print("Verkaufswert des Bestandes: " + fmt(sales))
PY
diff "$work/expected" "$work/out"

# Extra words are a usage error.
rc=0
"$cli" --data "$work" articles value now 2>/dev/null || rc=$?
[ "$rc" -eq 2 ] || { echo "extra argument: exit $rc, expected 2"; exit 1; }
echo ok
