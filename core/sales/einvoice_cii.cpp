/*
 * Writes a document as Cross Industry Invoice XML, in the plain EN 16931 profile or the XRechnung
 * profile. eInvoiceProblems first lists what the document and the company settings lack for the
 * chosen profile, and writeCiiFile writes only when that list is empty. ciiInvoiceXml takes its
 * figures from eInvoiceAmounts, so line and header amounts match the printed totals. It streams
 * the elements in a fixed order through a small wrapper around QXmlStreamWriter. Helpers turn
 * typed currencies, units and countries into codes and strip characters XML cannot carry.
 */
#include "core/sales/einvoice_cii.h"

#include "core/base/atomic_file.h"
#include "core/sales/einvoice_amounts.h"
#include "core/sales/money.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace morvane::sales {

using base::Decimal;

namespace {

const char *const kRsm = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
const char *const kRam = "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100";
const char *const kUdt = "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100";

QString guideline(CiiProfile profile)
{
    // XRechnung documents carry the XRechnung identifier appended to the EN 16931 one; the other
    // profile carries only the EN 16931 identifier.
    return profile == CiiProfile::XRechnung
               ? QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0")
               : QStringLiteral("urn:cen.eu:en16931:2017");
}

// XML 1.0 has no place for most control characters; line breaks become
// plain line feeds.
QString clean(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // CRLF pairs and lone CRs first become LF, so no CR survives the filter. LF, tab and
    // characters from U+0020 on are kept, except U+FFFE and U+FFFF. The result is trimmed, so
    // "\r\nAbc\r" gives "Abc".
    const QString unified = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (QChar c : unified)
        if (c == u'\n' || c == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF))
            out += c;
    return out.trimmed();
}

// Money amounts get exactly two decimals with '.'. Rates and quantities go through toString
// instead and keep their own digits.
QString amount(Decimal d) { return d.toFixed(2, u'.'); }

QString currencyCode(const DocumentSettings &s)
{
    const QString c = s.currency.trimmed();
    // For example, "€", "euro" in any case or an empty field give EUR, "usd" gives USD and "$"
    // gives empty text.
    if (c == QStringLiteral("€") || c.compare(QLatin1String("Euro"), Qt::CaseInsensitive) == 0 || c.isEmpty())
        return QStringLiteral("EUR");
    static const QRegularExpression iso(QStringLiteral("^[A-Z]{3}$"));
    // Empty text marks a currency that cannot be stated; eInvoiceProblems reports it before
    // anything is written.
    return iso.match(c.toUpper()).hasMatch() ? c.toUpper() : QString();
}

// Units as typed on positions, to the codes of UN/ECE recommendation 20.
QString unitCode(const QString &unit)
{
    // The unit is trimmed, lower-cased and stripped of dots before the lookup, so "Stk." becomes
    // "stk" and gives H87. "m²" and "qm" both give MTK. Anything unlisted, an empty unit included,
    // falls back to C62.
    const QString u = unit.trimmed().toLower().remove(u'.');
    static const std::pair<const char *, const char *> known[] = {
        {"stk", "H87"}, {"st", "H87"},  {"stück", "H87"}, {"kg", "KGM"},  {"g", "GRM"},   {"t", "TNE"},
        {"m", "MTR"},   {"cm", "CMT"},  {"mm", "MMT"},    {"km", "KMT"},  {"m2", "MTK"},  {"m²", "MTK"},
        {"qm", "MTK"},  {"m3", "MTQ"},  {"m³", "MTQ"},    {"l", "LTR"},   {"ltr", "LTR"}, {"h", "HUR"},
        {"std", "HUR"}, {"tag", "DAY"}, {"tage", "DAY"},  {"min", "MIN"}, {"paar", "PR"}, {"pauschal", "LS"},
    };
    for (const auto &[typed, code] : known)
        if (u == QString::fromUtf8(typed))
            return QString::fromLatin1(code);
    return QStringLiteral("C62");
}

QString buyerName(const Address &a)
{
    // The company wins. Otherwise first name and surname are joined by a blank, which clean trims
    // away when one part is missing, so an address with no name at all gives empty text.
    const QString company = clean(a.company);
    if (!company.isEmpty())
        return company;
    return clean(a.firstName + u' ' + a.surname);
}

// Only the calendar date of the day number is used; any time part is dropped.
QString dateText(double day) { return fromDayNumber(day).date().toString(QStringLiteral("yyyyMMdd")); }

// Holds the stream writer on the caller's byte array. open and close must pair up, because close
// ends whatever element was opened last.
class Writer {
public:
    explicit Writer(QByteArray *out) : x(out) { x.setAutoFormatting(true); }

    void open(const char *ns, const char *name) { x.writeStartElement(QLatin1String(ns), QLatin1String(name)); }
    void close() { x.writeEndElement(); }
    // Writes one complete element in the ram namespace, with at most one attribute, e.g. URIID
    // with schemeID EM.
    void text(const char *name, const QString &value, const char *attribute = nullptr, const QString &attrValue = {})
    {
        x.writeStartElement(QLatin1String(kRam), QLatin1String(name));
        if (attribute)
            x.writeAttribute(QLatin1String(attribute), attrValue);
        x.writeCharacters(value);
        x.writeEndElement();
    }
    void optional(const char *name, const QString &value)
    {
        // An empty value leaves the element out entirely instead of writing it empty.
        if (!value.isEmpty())
            text(name, value);
    }
    void date(const char *name, double day)
    {
        open(kRam, name);
        // The date text is yyyyMMdd, marked with format 102.
        x.writeStartElement(QLatin1String(kUdt), QLatin1String("DateTimeString"));
        x.writeAttribute(QStringLiteral("format"), QStringLiteral("102"));
        x.writeCharacters(dateText(day));
        x.writeEndElement();
        close();
    }
    void address(const QString &postcode, const QStringList &lines, const QString &town, const QString &country)
    {
        open(kRam, "PostalTradeAddress");
        optional("PostcodeCode", clean(postcode));
        // At most three non-blank lines are written, in the order given. A blank line uses up no
        // name, so a blank street moves the addition up to LineOne.
        static const char *const names[] = {"LineOne", "LineTwo", "LineThree"};
        int n = 0;
        for (const QString &line : lines)
            if (n < 3 && !clean(line).isEmpty())
                text(names[n++], clean(line));
        optional("CityName", clean(town));
        // CountryID is written even when empty. The buyer's code is checked by eInvoiceProblems,
        // and the seller's is passed in as DE.
        text("CountryID", country);
        close();
    }
    void electronicAddress(const QString &email)
    {
        // A blank address writes nothing; a given one goes out with scheme EM.
        if (email.trimmed().isEmpty())
            return;
        open(kRam, "URIUniversalCommunication");
        text("URIID", email.trimmed(), "schemeID", QStringLiteral("EM"));
        close();
    }

    QXmlStreamWriter x;
};

}  // namespace

std::optional<int> ciiTypeCode(DocumentKind kind)
{
    // Only invoices (380) and credit notes (381) get a code. The empty answer for every other kind
    // is what eInvoiceProblems tests first.
    switch (kind) {
    case DocumentKind::Invoice: return 380;
    case DocumentKind::CreditNote: return 381;
    default: return std::nullopt;
    }
}

QString countryCode(const QString &country)
{
    // Compared after trimming and upper-casing, so "österreich" matches "ÖSTERREICH" and gives AT.
    const QString c = country.trimmed().toUpper();
    // A blank country is taken as DE.
    if (c.isEmpty())
        return QStringLiteral("DE");
    static const std::pair<const char *, const char *> known[] = {
        {"D", "DE"},       {"DEUTSCHLAND", "DE"}, {"GERMANY", "DE"},   {"A", "AT"},        {"ÖSTERREICH", "AT"},
        {"AUSTRIA", "AT"}, {"SCHWEIZ", "CH"},     {"F", "FR"},        {"FRANKREICH", "FR"}, {"NL", "NL"},
        {"NIEDERLANDE", "NL"}, {"I", "IT"},       {"ITALIEN", "IT"},  {"B", "BE"},        {"BELGIEN", "BE"},
        {"L", "LU"},       {"LUXEMBURG", "LU"},   {"DK", "DK"},       {"DÄNEMARK", "DK"},   {"PL", "PL"},
        {"POLEN", "PL"},   {"CZ", "CZ"},          {"TSCHECHIEN", "CZ"}, {"E", "ES"},      {"SPANIEN", "ES"},
        {"FL", "LI"},      {"LIECHTENSTEIN", "LI"},
    };
    for (const auto &[typed, code] : known)
        if (c == QString::fromUtf8(typed))
            return QString::fromLatin1(code);
    // Text not in the list is kept when it already is two letters, e.g. "SE". Anything else, such
    // as "Schweden", gives empty text, which eInvoiceProblems reports.
    static const QRegularExpression two(QStringLiteral("^[A-Z]{2}$"));
    return two.match(c).hasMatch() ? c : QString();
}

bool isValidIban(const QString &iban)
{
    QString s = iban;
    // Blanks are removed and letters upper-cased before the shape check: two letters, two check
    // digits, then 11 to 30 letters or digits.
    s.remove(u' ');
    s = s.toUpper();
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!form.match(s).hasMatch())
        return false;
    // The first four characters move to the end. Each letter counts as 10 to 35, and the whole
    // number must leave 1 when divided by 97.
    const QString moved = s.mid(4) + s.left(4);
    int remainder = 0;
    for (QChar c : moved) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // The remainder is kept while reading. A digit shifts it by one place, and a letter shifts
        // it by two places because it stands for two digits: D (13) turns remainder r into
        // (r*100+13) % 97.
        remainder = value >= 10 ? (remainder * 100 + value) % 97 : (remainder * 10 + value) % 97;
    }
    return remainder == 1;
}

QStringList eInvoiceProblems(const DocumentFile &file, const Document &document, DocumentKind kind,
                             CiiProfile profile, i18n::Translator &tr)
{
    QStringList problems;
    // Each missing item adds its translated label. The checks do not stop at the first problem, so
    // the answer lists every missing item together.
    auto need = [&](bool present, const char *what) {
        if (!present)
            problems << tr.translate(QString::fromUtf8(what));
    };
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    // For a kind without a type code this one message is the whole answer; no other check runs.
    if (!ciiTypeCode(kind)) {
        problems << tr.translate(QStringLiteral("Als elektronische Rechnung lassen sich nur Rechnungen und "
                                                "Gutschriften speichern."));
        return problems;
    }
    const DocumentSettings &s = file.settings;
    const SellerEInvoice &seller = file.seller;
    const bool xr = profile == CiiProfile::XRechnung;

    need(!blank(document.number), "Rechnungsnummer");
    need(!document.positions.empty(), "Positionen");
    need(!currencyCode(s).isEmpty(), "Währung als ISO-Code (z. B. EUR)");
    // A negative rate is reported once, however many positions have one. Without VAT the rates are
    // not looked at.
    for (const Position &p : document.positions)
        if (!s.noVat && decimalOf(p.vatRate).isNegative()) {
            need(false, "MwSt-Satz nicht negativ");
            break;
        }

    // A new data folder holds sample texts in the company fields; an invoice
    // must never name "FirmaED" as its seller.
    const DocumentSettings samples;
    // Default-constructed settings hold the sample texts. A field counts as filled only when it is
    // not blank and, once trimmed, differs from its sample.
    const auto filled = [&blank](const QString &value, const QString &sample) {
        return !blank(value) && value.trimmed() != sample;
    };
    need(filled(s.company, samples.company), "Firmenname");
    need(filled(s.street, samples.street), "Straße der Firma");
    need(filled(s.postcode, samples.postcode), "PLZ der Firma");
    need(filled(s.town, samples.town), "Ort der Firma");
    // Either the VAT id of the seller's e-invoice data or a real tax number is enough.
    need(!blank(seller.vatId) || filled(s.taxNumber, samples.taxNumber), "USt-IdNr. oder Steuernummer");
    if (xr) {
        need(filled(s.telephone, samples.telephone), "Telefon der Firma");
        need(!blank(seller.email) || filled(s.email, samples.email), "E-Mail der Firma");
        need(!blank(seller.email), "Elektronische Adresse der Firma (E-Mail für Rechnungen)");
    }
    // An IBAN is checked whenever one was typed, and always for XRechnung. The label tells a
    // missing IBAN from one whose check digits fail.
    if (xr || !blank(seller.iban))
        need(isValidIban(seller.iban), blank(seller.iban) ? "IBAN" : "IBAN (Prüfziffer stimmt nicht)");
    // Either a terms text or a due day number above zero satisfies this.
    need(!blank(seller.paymentTerms) || document.einvoice.dueDate > 0, "Zahlungsbedingungen oder Fälligkeitsdatum");

    // One "@" with something on both sides and no blanks: what a receiving
    // system can at least try to deliver to.
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // Blank addresses pass this check. Whether one is required is checked separately, for
    // XRechnung only.
    const auto emailFine = [&](const QString &e) { return blank(e) || address.match(e.trimmed()).hasMatch(); };
    need(emailFine(seller.email), "E-Mail für E-Rechnungen der Firma (keine gültige Adresse)");
    need(emailFine(document.einvoice.buyerEmail), "E-Mail für E-Rechnungen des Kunden (keine gültige Adresse)");

    const Address &b = document.billing;
    need(!buyerName(b).isEmpty(), "Name oder Firma des Kunden");
    if (xr) {
        need(!blank(b.street), "Straße des Kunden");
        need(!blank(b.postcode), "PLZ des Kunden");
        need(!blank(b.town), "Ort des Kunden");
    } else {
        need(!blank(b.town), "Ort des Kunden");
    }
    // A blank country passes, since countryCode reads it as DE.
    need(!countryCode(b.country).isEmpty(), "Land des Kunden als Ländercode (z. B. DE)");
    if (xr) {
        need(!blank(document.einvoice.buyerReference), "Leitweg-ID (Käuferreferenz)");
        need(!blank(document.einvoice.buyerEmail), "Elektronische Adresse des Kunden (E-Mail für Rechnungen)");
    }
    return problems;
}

QByteArray ciiInvoiceXml(const DocumentFile &file, const Document &document, DocumentKind kind, CiiProfile profile)
{
    // Nothing is checked here; writeCiiFile runs eInvoiceProblems first. Called directly for
    // another kind, this writes type code 380.
    const DocumentSettings &s = file.settings;
    const SellerEInvoice &seller = file.seller;
    const EInvoiceAmounts amounts = eInvoiceAmounts(document, s);
    const QString currency = currencyCode(s);

    QByteArray out;
    Writer w(&out);
    QXmlStreamWriter &x = w.x;
    x.writeStartDocument();
    // The namespaces are declared before the root element starts, so they appear on it with the
    // prefixes rsm, ram and udt.
    x.writeNamespace(QLatin1String(kRsm), QStringLiteral("rsm"));
    x.writeNamespace(QLatin1String(kRam), QStringLiteral("ram"));
    x.writeNamespace(QLatin1String(kUdt), QStringLiteral("udt"));
    w.open(kRsm, "CrossIndustryInvoice");

    w.open(kRsm, "ExchangedDocumentContext");
    if (profile == CiiProfile::XRechnung) {
        w.open(kRam, "BusinessProcessSpecifiedDocumentContextParameter");
        w.text("ID", QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"));
        w.close();
    }
    w.open(kRam, "GuidelineSpecifiedDocumentContextParameter");
    w.text("ID", guideline(profile));
    w.close();
    w.close();

    w.open(kRsm, "ExchangedDocument");
    // The number, type code, issue date and, when the text is not blank after clean, one note make
    // up the document header.
    w.text("ID", clean(document.number));
    w.text("TypeCode", QString::number(ciiTypeCode(kind).value_or(380)));
    w.date("IssueDateTime", document.date);
    if (!clean(document.text).isEmpty()) {
        w.open(kRam, "IncludedNote");
        w.text("Content", clean(document.text));
        w.close();
    }
    w.close();

    w.open(kRsm, "SupplyChainTradeTransaction");
    int lineId = 0;
    // One line item per position, numbered from 1 in position order, each with the category
    // eInvoiceAmounts chose for it.
    for (const EInvoiceLine &line : amounts.lines) {
        const Position &p = *line.position;
        const EInvoiceCategory &category = amounts.categories[line.category];
        w.open(kRam, "IncludedSupplyChainTradeLineItem");
        w.open(kRam, "AssociatedDocumentLineDocument");
        w.text("LineID", QString::number(++lineId));
        w.close();
        w.open(kRam, "SpecifiedTradeProduct");
        w.optional("SellerAssignedID", clean(p.articleNumber));
        const QString description = clean(p.description);
        // The first line of the description names the item, falling back to the article number and
        // then to "Position n". "Schrank\nEiche" gives the name "Schrank" and writes the whole
        // text as Description; a one-line text writes no Description.
        QString name = description.section(u'\n', 0, 0).trimmed();
        if (name.isEmpty())
            name = clean(p.articleNumber);
        if (name.isEmpty())
            name = QStringLiteral("Position %1").arg(lineId);
        w.text("Name", name);
        if (description.contains(u'\n'))
            w.text("Description", description);
        w.close();
        w.open(kRam, "SpecifiedLineTradeAgreement");
        w.open(kRam, "NetPriceProductTradePrice");
        // netPrice is never negative here: eInvoiceAmounts turns a negative price round into the
        // quantity.
        w.text("ChargeAmount", amount(line.netPrice));
        w.close();
        w.close();
        w.open(kRam, "SpecifiedLineTradeDelivery");
        w.text("BilledQuantity", line.quantity.toString(u'.'), "unitCode", unitCode(p.unit));
        w.close();
        w.open(kRam, "SpecifiedLineTradeSettlement");
        w.open(kRam, "ApplicableTradeTax");
        w.text("TypeCode", QStringLiteral("VAT"));
        w.text("CategoryCode", QString(QChar::fromLatin1(category.code)));
        w.text("RateApplicablePercent", category.rate.toString(u'.'));
        w.close();
        w.open(kRam, "SpecifiedTradeSettlementLineMonetarySummation");
        // The net amount after the cent pass, so the line totals of a category add up to its
        // BasisAmount below.
        w.text("LineTotalAmount", amount(line.netAmount));
        w.close();
        w.close();
        w.close();
    }

    w.open(kRam, "ApplicableHeaderTradeAgreement");
    // BuyerReference carries the Leitweg-ID, which XRechnung requires and the other profile may
    // leave out.
    w.optional("BuyerReference", clean(document.einvoice.buyerReference));
    w.open(kRam, "SellerTradeParty");
    // The buyer must be able to tell the seller by an identifier; a seller
    // without a VAT id is known by the tax number.
    if (clean(seller.vatId).isEmpty())
        w.text("ID", clean(s.taxNumber));
    w.text("Name", clean(s.company));
    // The contact mail prefers the e-invoice address and falls back to the company mail. The
    // contact block appears only with a telephone or a mail, and names the company as the person.
    const QString contactEmail = clean(seller.email.isEmpty() ? s.email : seller.email);
    if (!clean(s.telephone).isEmpty() || !contactEmail.isEmpty()) {
        w.open(kRam, "DefinedTradeContact");
        w.text("PersonName", clean(s.company));
        if (!clean(s.telephone).isEmpty()) {
            w.open(kRam, "TelephoneUniversalCommunication");
            w.text("CompleteNumber", clean(s.telephone));
            w.close();
        }
        if (!contactEmail.isEmpty()) {
            w.open(kRam, "EmailURIUniversalCommunication");
            w.text("URIID", contactEmail);
            w.close();
        }
        w.close();
    }
    // The street is the seller's only address line, and the country is fixed to DE.
    w.address(s.postcode, {s.street}, s.town, QStringLiteral("DE"));
    w.electronicAddress(clean(seller.email));
    // The VAT id goes out without blanks under scheme VA, and the tax number under FC. Both are
    // written when both are given.
    if (!clean(seller.vatId).isEmpty()) {
        w.open(kRam, "SpecifiedTaxRegistration");
        w.text("ID", clean(seller.vatId).remove(u' '), "schemeID", QStringLiteral("VA"));
        w.close();
    }
    if (!clean(s.taxNumber).isEmpty()) {
        w.open(kRam, "SpecifiedTaxRegistration");
        w.text("ID", clean(s.taxNumber), "schemeID", QStringLiteral("FC"));
        w.close();
    }
    w.close();

    const Address &b = document.billing;
    w.open(kRam, "BuyerTradeParty");
    w.text("Name", buyerName(b));
    const QString person = clean(b.firstName + u' ' + b.surname);
    // The person becomes a contact only beside a company name; without a company the person is
    // already the Name.
    if (!clean(b.company).isEmpty() && !person.isEmpty()) {
        w.open(kRam, "DefinedTradeContact");
        w.text("PersonName", person);
        w.close();
    }
    w.address(b.postcode, {b.street, b.addition}, b.town, countryCode(b.country));
    w.electronicAddress(clean(document.einvoice.buyerEmail));
    w.close();
    if (!clean(document.orderNumber).isEmpty()) {
        w.open(kRam, "BuyerOrderReferencedDocument");
        w.text("IssuerAssignedID", clean(document.orderNumber));
        w.close();
    }
    w.close();

    w.open(kRam, "ApplicableHeaderTradeDelivery");
    w.close();

    // Settlement: payment reference, currency, payment means, one tax entry per category, terms,
    // then the header sums.
    w.open(kRam, "ApplicableHeaderTradeSettlement");
    w.text("PaymentReference", clean(document.number));
    w.text("InvoiceCurrencyCode", currency);
    // Payment means appear only with an IBAN, written without blanks and upper-cased. A BIC is
    // added only when given.
    if (!clean(seller.iban).isEmpty()) {
        w.open(kRam, "SpecifiedTradeSettlementPaymentMeans");
        w.text("TypeCode", QStringLiteral("58"));  // SEPA credit transfer
        w.open(kRam, "PayeePartyCreditorFinancialAccount");
        w.text("IBANID", clean(seller.iban).remove(u' ').toUpper());
        w.text("AccountName", clean(s.company));
        w.close();
        if (!clean(seller.bic).isEmpty()) {
            w.open(kRam, "PayeeSpecifiedCreditorFinancialInstitution");
            w.text("BICID", clean(seller.bic).remove(u' ').toUpper());
            w.close();
        }
        w.close();
    }
    // One tax entry per category, in the same order whose indices the line items refer to.
    // ExemptionReason is filled only for E.
    for (const EInvoiceCategory &c : amounts.categories) {
        w.open(kRam, "ApplicableTradeTax");
        w.text("CalculatedAmount", amount(c.tax));
        w.text("TypeCode", QStringLiteral("VAT"));
        w.optional("ExemptionReason", c.exemptionReason);
        w.text("BasisAmount", amount(c.basis));
        w.text("CategoryCode", QString(QChar::fromLatin1(c.code)));
        w.text("RateApplicablePercent", c.rate.toString(u'.'));
        w.close();
    }
    // The terms element is always written. eInvoiceProblems ensures that at least a description or
    // a due date fills it.
    w.open(kRam, "SpecifiedTradePaymentTerms");
    w.optional("Description", clean(seller.paymentTerms));
    if (document.einvoice.dueDate > 0)
        w.date("DueDateDateTime", document.einvoice.dueDate);
    w.close();
    w.open(kRam, "SpecifiedTradeSettlementHeaderMonetarySummation");
    // No allowances, charges or prepayments are written, so the line total and the tax basis are
    // both the printed net, and the amount due is the gross.
    w.text("LineTotalAmount", amount(amounts.net));
    w.text("TaxBasisTotalAmount", amount(amounts.net));
    w.text("TaxTotalAmount", amount(amounts.vat), "currencyID", currency);
    w.text("GrandTotalAmount", amount(amounts.gross));
    w.text("DuePayableAmount", amount(amounts.gross));
    w.close();
    w.close();

    w.close();  // SupplyChainTradeTransaction
    w.close();
    x.writeEndDocument();
    return out;
}

EInvoiceFileResult writeCiiFile(const QString &path, const DocumentFile &file, const Document &document,
                                DocumentKind kind, CiiProfile profile, i18n::Translator &translator)
{
    EInvoiceFileResult result;
    result.problems = eInvoiceProblems(file, document, kind, profile, translator);
    // Any problem stops the write: the result holds the list, and no file is touched.
    if (!result.problems.isEmpty())
        return result;
    const auto written = base::AtomicFile::write(path, ciiInvoiceXml(file, document, kind, profile));
    // A failed write without an error text still reports "?", so a non-empty error always marks a
    // failure.
    if (!written)
        result.error = written.error.isEmpty() ? QStringLiteral("?") : written.error;
    return result;
}

}  // namespace morvane::sales
