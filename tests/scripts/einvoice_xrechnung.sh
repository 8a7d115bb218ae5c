#!/usr/bin/env bash
# morvane-cli documents xrechnung and documents zugferd: a table of invoices
# written as XRechnung and as ZUGFeRD PDF, each invoice checked by the European
# norm's own validator (tests/einvoice: XML schema and business rules), its
# totals compared with the printed PDF of the same document, and the ZUGFeRD
# PDF checked as a file: sound structure, every font embedded, the invoice
# attached as factur-x.xml.
set -euo pipefail
cli=$1
here=$(cd "$(dirname "$0")/.." && pwd)
judge=$here/einvoice
saxon=/usr/share/java/Saxon-HE.jar
for tool in xmllint java pdftotext pdffonts pdfdetach qpdf python3; do
  command -v $tool >/dev/null || { echo "skipped: $tool missing (scripts/packages/einvoice.deb)"; exit 77; }
done
[ -f "$saxon" ] || { echo "skipped: $saxon missing"; exit 77; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/user"
cd "$data"
m() { "$cli" --data "$data" "$@"; }

# The seller, a customer, and articles of each rate.
m addresses generate customers 2 --seed 3 >/dev/null
m articles new "Schraube" --number S19 --field "MwSt Satz=19" --field "VK Preis=0,10" >/dev/null
m articles new "Buch" --number B7 --field "MwSt Satz=7" --field "VK Preis=12,99" >/dev/null
m articles new "Solarmodul" --number Z0 --field "MwSt Satz=0" --field "VK Preis=250" >/dev/null
m articles new "Müller & Söhne Spezialdübel für Außenfassaden, Größe XL, säurefest <geprüft> \"DIN\"; Länge über achtzig Zeichen" \
  --number L19 --field "MwSt Satz=19" --field "VK Preis=1,01" >/dev/null

new_doc() { m documents new --customer K-000001 --buyer-reference 991-01234-56 --buyer-email eingang@kunde.de "$@" >/dev/null; }

# Before the seller is known, nothing is written and every missing field is named.
new_doc --position S19:1
set +e; out=$(m documents xrechnung 1 "$data/none.xml" 2>&1); code=$?; set -e
[ $code -eq 1 ] && [ ! -e "$data/none.xml" ] || { echo "without seller: exit $code"; exit 1; }
for field in Firmenname "Straße der Firma" "USt-IdNr. oder Steuernummer" IBAN "Telefon der Firma" \
             "Elektronische Adresse der Firma"; do
  printf '%s\n' "$out" | grep -qF "$field" || { echo "not named: $field in: $out"; exit 1; }
done
set +e; m documents seller --iban DE03120300000000202051 2>/dev/null; code=$?; set -e
[ $code -eq 1 ] || { echo "a wrong IBAN was taken: $code"; exit 1; }

m documents seller --company "Korvell & Partner GmbH" --street "Hafenstraße 5" --postcode 20457 --town Hamburg \
  --telephone "040 123456" --vat-id DE123456789 --tax-number 22/815/08150 --iban "DE02 1203 0000 0000 2020 51" \
  --bic BYLADEM1001 --payment-terms "Zahlbar innerhalb von 14 Tagen ohne Abzug" --email rechnung@korvell.de

# The table: each a document with its positions (article:quantity[:price]).
forty=""
for i in $(seq 1 40); do forty="$forty --position $([ $((i % 2)) = 0 ] && echo B7 || echo S19):$((i % 3 + 1)):$i,$((i % 10))7"; done
cases=(
  "one rate|--position S19:3 --position S19:1:19,99"
  "19 % and 7 %|--position S19:2:9,99 --position B7:1 --position B7:3:4,49"
  "a 0 % line|--position S19:1:11,90 --position Z0:2"
  "credit note|--position B7:2 --position S19:1:5"
  "forty positions|$forty"
  "long texts|--position L19:3 --text Gelieferte_Ware_&_Montage_in_Köln"
  "rounding per line and per total|--position S19:1 --position S19:1 --position S19:1 --position S19:1 --position S19:1 --position S19:1 --position S19:1:0,13 --position B7:1:0,03 --position B7:1:0,03"
  "fractional quantities|--position S19:1,5:0,99 --position S19:0,333:7,77 --position S19:-1:2,50"
)
kinds=()
index=1
for c in "${cases[@]}"; do
  index=$((index + 1))
  new_doc ${c#*|}
  kind=invoice
  [ "${c%%|*}" = "credit note" ] && kind=credit-note
  kinds[$index]=$kind
  m documents xrechnung $index "$data/x$index.xml" --kind $kind || { echo "${c%%|*}: not written"; exit 1; }
  m documents pdf $index "$data/p$index.pdf" --kind $kind
  m documents zugferd $index "$data/z$index.pdf" --kind $kind || { echo "${c%%|*}: no ZUGFeRD PDF"; exit 1; }
  qpdf --check "$data/z$index.pdf" >/dev/null || { echo "${c%%|*}: qpdf --check"; exit 1; }
  if pdffonts "$data/z$index.pdf" | tail -n +3 | awk '$(NF-4) != "yes" {bad=1} END {exit !bad}'; then
    pdffonts "$data/z$index.pdf"; echo "${c%%|*}: a font is not embedded"; exit 1
  fi
  pdfdetach -list "$data/z$index.pdf" | grep -qx '1: factur-x.xml' || { echo "${c%%|*}: no factur-x.xml"; exit 1; }
  pdfdetach -save 1 -o "$data/f$index.xml" "$data/z$index.pdf"
done

# A business customer without Leitweg-ID still gets a ZUGFeRD invoice (no XRechnung rules apply).
m documents new --customer K-000001 --position S19:2 --position B7:1 >/dev/null
m documents zugferd $((index + 1)) "$data/z_b2b.pdf" || { echo "ZUGFeRD without Leitweg-ID refused"; exit 1; }
pdfdetach -save 1 -o "$data/f_b2b.xml" "$data/z_b2b.pdf"

# A seller without VAT id, known by the tax number alone.
m documents seller --vat-id ""
m documents xrechnung 2 "$data/x_tax_number.xml"
m documents seller --vat-id DE123456789

# The validator once through its own script, then all files in one run of each tool.
"$judge/validate" "$data/x2.xml" >/dev/null || { "$judge/validate" "$data/x2.xml"; exit 1; }
xmllint --noout --schema "$judge/schema/CII/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd" \
  "$data"/x*.xml 2>&1 | grep -v ' validates$' && { echo "schema"; exit 1; }
mkdir "$data/in" "$data/svrl"
cp "$data"/x*.xml "$data"/f*.xml "$data/in/"
java -cp "$saxon" net.sf.saxon.Transform -s:"$data/in" -xsl:"$judge/EN16931-CII-validation.xslt" -o:"$data/svrl" >/dev/null
python3 - "$data" "$index" <<'PY'
import os, sys, re, subprocess, xml.etree.ElementTree as ET
data, last = sys.argv[1], int(sys.argv[2])
svrl = {'svrl': 'http://purl.oclc.org/dsdl/svrl'}
ram = {'ram': 'urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100'}
bad = False
reports = sorted(os.listdir(f'{data}/svrl'))
if len(reports) != 2 * (last - 1) + 2:
    print('validation reports:', reports)
    bad = True
for name in reports:
    report = ET.parse(f'{data}/svrl/{name}').getroot()
    for a in report.iterfind('.//svrl:failed-assert', svrl):
        if a.get('flag', 'fatal') != 'warning':
            print(name, a.get('id'), ' '.join((a.findtext('svrl:text', '', svrl) or '').split())[:160])
            bad = True
for i in range(2, last + 1):
    # The totals the printed document shows, beside the invoice's.
    inv = ET.parse(f'{data}/x{i}.xml').getroot()
    s = inv.find('.//ram:SpecifiedTradeSettlementHeaderMonetarySummation', ram)
    xml = {k: s.findtext(f'ram:{k}', None, ram) for k in ('TaxBasisTotalAmount', 'TaxTotalAmount', 'GrandTotalAmount')}
    text = subprocess.run(['pdftotext', '-layout', f'{data}/p{i}.pdf', '-'], capture_output=True, text=True).stdout
    def printed(label):
        m = re.findall(label + r'\s+(-?[\d.]*\d,\d\d) (?:EUR|€)', text)
        return m[-1].replace('.', '').replace(',', '.') if m else None
    pdf = {'TaxBasisTotalAmount': printed('Gesamtbetrag netto'), 'TaxTotalAmount': printed('MwSt'),
           'GrandTotalAmount': printed('Gesamtbetrag')}
    if xml != pdf:
        print(f'x{i}.xml totals {xml} but the PDF shows {pdf}')
        bad = True
    text = subprocess.run(['pdftotext', '-layout', f'{data}/z{i}.pdf', '-'], capture_output=True, text=True).stdout
    zugferd = {'TaxBasisTotalAmount': printed('Gesamtbetrag netto'), 'TaxTotalAmount': printed('MwSt'),
               'GrandTotalAmount': printed('Gesamtbetrag')}
    if zugferd != xml:
        print(f'z{i}.pdf shows {zugferd} but the invoice says {xml}')
        bad = True
    # The attached invoice is the XRechnung but for the rules it declares.
    def body(path):
        text = open(path, encoding='utf-8').read()
        return re.sub(r'<rsm:ExchangedDocumentContext>.*?</rsm:ExchangedDocumentContext>', '', text, flags=re.S)
    if body(f'{data}/f{i}.xml') != body(f'{data}/x{i}.xml'):
        print(f'factur-x.xml of z{i}.pdf differs from x{i}.xml')
        bad = True
    if 'urn:cen.eu:en16931:2017</ram:ID>' not in open(f'{data}/f{i}.xml', encoding='utf-8').read():
        print(f'factur-x.xml of z{i}.pdf declares no EN 16931 profile')
        bad = True
    lines = [float(e.text) for e in inv.iterfind('.//ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount', ram)]
    if i == 6 and len(lines) != 40:
        print(f'x{i}.xml has {len(lines)} lines')
        bad = True
sys.exit(1 if bad else 0)
PY
grep -q '<ram:TypeCode>381</ram:TypeCode>' "$data/x5.xml" || { echo "credit note type"; exit 1; }
grep -q 'Müller &amp; Söhne' "$data/x7.xml" || { echo "long text"; exit 1; }

# Refusals: a quote is no invoice, a document without Leitweg-ID is no XRechnung; usage errors exit 2.
set +e
m documents xrechnung 2 "$data/q.xml" --kind quote 2>/dev/null; q=$?
m documents new --customer K-000001 --position S19:1 >/dev/null
out=$(m documents xrechnung $((index + 1)) "$data/r.xml" 2>&1); r=$?
m documents xrechnung 99 "$data/n.xml" 2>/dev/null; n=$?
m documents xrechnung 2>/dev/null; u=$?
m documents seller --iban 2>/dev/null; su=$?
set -e
[ $q -eq 1 ] && [ $r -eq 1 ] && [ $n -eq 1 ] && [ $u -eq 2 ] && [ $su -eq 2 ] || { echo "refusals: $q $r $n $u $su"; exit 1; }
printf '%s\n' "$out" | grep -q 'Leitweg-ID' || { echo "not named: $out"; exit 1; }
printf '%s\n' "$out" | grep -q 'Elektronische Adresse des Kunden' || { echo "not named: $out"; exit 1; }
[ ! -e "$data/q.xml" ] && [ ! -e "$data/r.xml" ] || { echo "a refused file was written"; exit 1; }
echo ok
