#!/usr/bin/env bash
# Order documents read back by independent readers: the ODT and the DOCX
# are well-formed zip archives whose text (odt2txt, docx2txt) holds every
# supplier field and the order lines, "&", "<" and umlauts included; the
# order is booked once. A template that cannot be read books nothing; a
# usage error books nothing either.
set -euo pipefail
cli=$1
for tool in odt2txt docx2txt unzip xmllint; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install -y odt2txt docx2txt unzip libxml2-utils (skipped)"; exit 77; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
data="$tmp/data"
mkdir -p "$data"
export XDG_DATA_HOME="$tmp/user"
fail() { echo "$*"; exit 1; }

new_article() { "$cli" --data "$data" articles new "$@" >/dev/null; }
new_article Mutter --number M-1 --field Menge=4 --field Mindestbestand=10 \
  --field "Lieferanten EMail=lief@example.org" --field "Lieferanten Artikel Nr.=A-17"
new_article Bolzen --number B-1 --field Menge=1 --field Mindestbestand=3 --field "Lieferanten EMail=lief@example.org"
new_article Scheibe --number S-1 --field Menge=0 --field Mindestbestand=2 --field "Lieferanten EMail=other@example.org"
new_article Ring --number R-1 --field Menge=0 --field Mindestbestand=2 --field "Lieferanten EMail=third@example.org"

values=("Müller & <Söhne>" "Schmidt" "Jörg" "Herr" "Hauptstr. 1" "12345" "Köln" "Österreich" "0221-1" "0221-2"
  "0170-3" "lief@example.org" "Tor 3" "K-99")
line=""
for v in "${values[@]}"; do line+="\"$v\";"; done
# The address import reads Windows-1252.
printf '%s\r\n' "${line%;}" | iconv -f UTF-8 -t CP1252 >"$tmp/suppliers.csv"
"$cli" --data "$data" addresses import suppliers "$tmp/suppliers.csv" >/dev/null

on_order() { "$cli" --data "$data" articles get "$1" "Bestellte Menge"; }
journal_count() { if [ -e "$data/bestellungen.dbf" ]; then "$cli" dbf dump "$data/bestellungen.dbf" | tail -n +2 | wc -l; else echo 0; fi; }

check_text() {  # file text
  for v in "${values[@]}"; do
    grep -qF -- "$v" <<<"$2" || fail "$1: '$v' missing in: $2"
  done
}

# A template that is no document: message, no file, nothing booked.
printf 'kein Dokument' >"$tmp/broken.odt"
if "$cli" --data "$data" orders document lief@example.org "$tmp/a.odt" --template "$tmp/broken.odt" 2>"$tmp/err"; then
  fail "broken template accepted"
fi
[ -s "$tmp/err" ] || fail "no message for the broken template"
[ ! -e "$tmp/a.odt" ] || fail "document written from a broken template"
[ "$(on_order M-1)" = "" ] || fail "booked from a broken template: $(on_order M-1)"
[ "$(journal_count)" = 0 ] || fail "journal written for a broken template"

# Usage errors.
for args in "lief@example.org" "lief@example.org $tmp/a.pdf" "lief@example.org $tmp/a.odt --template"; do
  # shellcheck disable=SC2086
  set +e; "$cli" --data "$data" orders document $args 2>/dev/null; rc=$?; set -e
  [ "$rc" = 2 ] || fail "usage '$args' gave $rc"
done

# The shipped ODT template.
out=$("$cli" --data "$data" orders document lief@example.org "$tmp/a.odt")
[ "$out" = "$tmp/a.odt" ] || fail "reported $out"
[ "$(unzip -p "$tmp/a.odt" mimetype)" = "application/vnd.oasis.opendocument.text" ] || fail "odt mimetype"
unzip -p "$tmp/a.odt" content.xml | xmllint --noout - || fail "odt content not well-formed"
text=$(odt2txt --encoding=UTF-8 "$tmp/a.odt")
check_text a.odt "$text"
grep -q "Mutter" <<<"$text" && grep -q "Bolzen" <<<"$text" || fail "order lines missing: $text"
[ "$(on_order M-1)" = "6,00" ] || fail "Mutter not on order: $(on_order M-1)"
[ "$(journal_count)" = 2 ] || fail "journal: $(journal_count)"

# The ODT written as a template for a DOCX is refused; a DOCX of its own is
# filled, and the wanted name being taken gives a numbered one.
: >"$tmp/b.docx"
if "$cli" --data "$data" orders document other@example.org "$tmp/b.docx" --template "$tmp/a.odt" 2>/dev/null; then
  fail "odt template for a docx accepted"
fi
out=$("$cli" --data "$data" orders document other@example.org "$tmp/b.docx")
[ "$out" = "$tmp/b-2.docx" ] || fail "reported $out"
[ ! -s "$tmp/b.docx" ] || fail "existing file overwritten"
unzip -p "$tmp/b-2.docx" word/document.xml | xmllint --noout - || fail "docx not well-formed"
text=$(docx2txt <"$tmp/b-2.docx")
grep -q "Scheibe" <<<"$text" || fail "docx order lines: $text"
grep -q "%%COMPANY%%" <<<"$text" || fail "unknown supplier's placeholders should stay: $text"
[ "$(on_order S-1)" = "2,00" ] || fail "Scheibe not on order"

# A template of the user's, made by another program, with the company name
# split across two runs; it stays as it is.
python3 - "$tmp/t.odt" <<'PY'
import sys, zipfile
content = ('<?xml version="1.0" encoding="UTF-8"?>'
           '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text>'
           '<text:p>An <text:span>%%COMP</text:span>ANY%%, %%CITY%%</text:p><text:p>%%ORDERTEXT%%</text:p>'
           '</office:text></office:body></office:document-content>')
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr(zipfile.ZipInfo('mimetype'), 'application/vnd.oasis.opendocument.text')
    z.writestr('content.xml', content, zipfile.ZIP_DEFLATED)
PY
before=$(md5sum <"$tmp/t.odt")
new_article Kette --number K-1 --field Menge=0 --field Mindestbestand=1 --field "Lieferanten EMail=lief@example.org"
out=$("$cli" --data "$data" orders document lief@example.org "$tmp/t.odt" --template "$tmp/t.odt")
[ "$out" = "$tmp/t-2.odt" ] || fail "reported $out"
[ "$(md5sum <"$tmp/t.odt")" = "$before" ] || fail "template overwritten"
text=$(odt2txt --encoding=UTF-8 "$tmp/t-2.odt")
grep -qF "An Müller & <Söhne>, Köln" <<<"$text" || fail "split placeholder: $text"
grep -q "Kette" <<<"$text" || fail "order lines: $text"

# A template without a place for the order lines books nothing.
if "$cli" --data "$data" orders document third@example.org "$tmp/c.odt" --template "$tmp/a.odt" 2>/dev/null; then
  fail "template without order text accepted"
fi
[ "$(on_order R-1)" = "" ] || fail "booked without order text"

# Nothing left to order the second time.
"$cli" --data "$data" orders document third@example.org "$tmp/c.odt" >/dev/null
if "$cli" --data "$data" orders document third@example.org "$tmp/d.odt" >/dev/null 2>&1; then
  fail "ordered twice"
fi
echo ok
