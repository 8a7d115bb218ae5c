/*
 * Checks the path from a sales document to CII XML. eInvoiceAmounts splits the totals into
 * per-line nets and VAT categories, eInvoiceProblems lists missing or malformed fields for a
 * profile, and ciiInvoiceXml writes the XML, which is read back here with QXmlStreamReader. The
 * amount tests compare against documentTotals so that the electronic figures match the printed
 * ones. The fixture builds one complete invoice, and each case blanks or breaks a field in it
 * before asking for problems. A final test covers the IBAN check digit and the mapping of typed
 * country names to codes.
 */
#include "core/sales/einvoice_amounts.h"
#include "core/sales/einvoice_cii.h"

#include "core/i18n/dictionary.h"
#include "core/sales/document_layout.h"
#include "core/sales/money.h"

#include "support/temp_workspace.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace morvane::sales {
namespace {

using base::Decimal;
using test::dec;
using test::s;

// Builds a position with a fixed unit and article number; price is gross, so 2 at 11.90 and 19 %
// gives 23.80 gross and 20.00 net, as the XML test reads back.
Position position(double quantity, double rate, double price, const char *description = "Ware")
{
    Position p;
    p.quantity = quantity;
    p.unit = s("Stk");
    p.articleNumber = s("A-1");
    p.description = s(description);
    p.vatRate = rate;
    p.price = price;
    return p;
}

TEST(EInvoiceAmounts, LineNetsAddUpToEachCategoryWhileTheTotalsStayThoseOfThePrintedDocument)
{
    struct Case {
        const char *why;
        std::vector<Position> positions;
        bool noVat;
        std::string codes;  // the categories in order
    };
    std::vector<Position> tenDimes(10, position(1, 19, 0.10));
    std::vector<Position> forty;
    // Quantities cycle 1, 2, 3, rates alternate between 19 and 7, and prices rise by 0.17, leaving
    // many rounding remainders across two categories.
    for (int i = 0; i < 40; ++i)
        forty.push_back(position(1 + i % 3, i % 2 ? 7 : 19, 0.33 + i * 0.17));
    // Expected codes are one letter per category in output order: S for a charged rate, Z for a 0
    // % line, E when noVat is set.
    const Case cases[] = {
        // Each line alone gives 0.08 net, the ten together 0.84.
        {"per line and per total rounding differ", tenDimes, false, "S"},
        {"19 % and 7 %", {position(3, 19, 9.99), position(1, 7, 2.49), position(2, 19, 0.05)}, false, "SS"},
        {"a 0 % line", {position(1, 19, 11.90), position(2, 0, 5.00)}, false, "SZ"},
        {"forty positions", forty, false, "SS"},
        {"a negative line", {position(2, 19, 10.00), position(1, 19, -3.33)}, false, "S"},
        {"no VAT charged", {position(3, 19, 1.11), position(1, 7, 2.00)}, true, "E"},
        {"fractional quantity", {position(1.5, 19, 0.99), position(0.333, 19, 7.77)}, false, "S"},
    };
    for (const Case &c : cases) {
        Document d;
        d.positions = c.positions;
        DocumentSettings settings;
        settings.noVat = c.noVat;
        // The e-invoice figures are checked against documentTotals, the printed totals, which are
        // formatted here with a comma decimal separator.
        const EInvoiceAmounts a = eInvoiceAmounts(d, settings);
        const DocumentTotals printed = documentTotals(d, u',');

        std::string codes;
        for (const EInvoiceCategory &cat : a.categories)
            codes += cat.code;
        EXPECT_EQ(codes, c.codes) << c.why;
        EXPECT_EQ(a.gross, printed.gross) << c.why;
        // With noVat the whole gross is the net basis and VAT is zero.
        EXPECT_EQ(a.net, c.noVat ? printed.gross : printed.net) << c.why;
        EXPECT_EQ(a.vat, c.noVat ? Decimal() : printed.vat) << c.why;

        ASSERT_EQ(a.lines.size(), d.positions.size()) << c.why;
        // Line nets are summed per category index so that each category basis can be matched
        // exactly.
        std::vector<Decimal> lineSums(a.categories.size());
        Decimal basis, tax;
        for (std::size_t i = 0; i < a.lines.size(); ++i) {
            const EInvoiceLine &line = a.lines[i];
            EXPECT_EQ(line.position, &d.positions[i]) << c.why;
            // Unit prices are never negative, so for the -3.33 line the sign has to travel in the
            // quantity.
            EXPECT_FALSE(line.netPrice.isNegative()) << c.why;
            // Price times quantity keeps the sign of the line.
            EXPECT_EQ((line.netPrice * line.quantity).isNegative(), line.netAmount.isNegative()) << c.why;
            // A line's amount is never moved more than a cent off its own conversion.
            const Decimal own = c.noVat ? lineGross(d.positions[i])
                                        : *netFromGross(lineGross(d.positions[i]), decimalOf(d.positions[i].vatRate));
            const Decimal off = line.netAmount - own;
            EXPECT_LE(off.isNegative() ? -off : off, dec("0,01")) << c.why << " line " << i;
            lineSums[line.category] += line.netAmount;
        }
        for (std::size_t k = 0; k < a.categories.size(); ++k) {
            EXPECT_EQ(lineSums[k], a.categories[k].basis) << c.why << " category " << k;
            basis += a.categories[k].basis;
            tax += a.categories[k].tax;
            // Only the exempt category E carries an exemption reason.
            EXPECT_EQ(a.categories[k].exemptionReason.isEmpty(), a.categories[k].code != 'E') << c.why;
        }
        // Category bases and taxes add up to the document net and VAT, and net plus VAT equals
        // gross.
        EXPECT_EQ(basis, a.net) << c.why;
        EXPECT_EQ(tax, a.vat) << c.why;
        EXPECT_EQ(a.net + a.vat, a.gross) << c.why;
    }
}

TEST(EInvoiceAmounts, TheMissingCentsGoToTheLargestLines)
{
    Document d;
    d.positions = {position(1, 19, 0.10), position(1, 19, 5.00), position(1, 19, 0.10), position(1, 19, 0.10)};
    // 5.30 gross: 4.45 net; alone 0.08 + 4.20 + 0.08 + 0.08 = 4.44.
    const EInvoiceAmounts a = eInvoiceAmounts(d, DocumentSettings{});
    // The one cent between 4.45 and 4.44 goes to the 5.00 line, the largest, which moves from 4.20
    // to 4.21, while the small lines keep 0.08.
    EXPECT_EQ(a.categories[0].basis, dec("4,45"));
    EXPECT_EQ(a.lines[1].netAmount, dec("4,21"));
    EXPECT_EQ(a.lines[0].netAmount, dec("0,08"));
}

// One complete invoice with one 19 % position whose description holds an ampersand, umlauts and a
// CRLF; both profiles find nothing missing in it.
struct EInvoiceFixture : ::testing::Test {
    i18n::Dictionary dictionary;
    // dictionary is declared first, so it is constructed before the translator that takes it.
    i18n::Translator translator{dictionary};
    DocumentFile file;

    EInvoiceFixture()
    {
        DocumentSettings &st = file.settings;
        st.company = s("Korvell & Söhne GmbH");
        st.street = s("Hafenstraße 5");
        st.postcode = s("20457");
        st.town = s("Hamburg");
        st.telephone = s("040 123456");
        st.taxNumber = s("22/815/08150");
        file.seller = {s("DE123456789"), s("DE02 1203 0000 0000 2020 51"), s("BYLADEM1001"),
                       s("Zahlbar in 14 Tagen"), s("rechnung@korvell.de")};
        Document d;
        d.number = s("6300000");
        d.date = 46000;
        d.billing.company = s("Amt für Straßen");
        d.billing.street = s("Ring 1");
        d.billing.postcode = s("10115");
        d.billing.town = s("Berlin");
        d.billing.country = s("D");
        // A due date of 0 means none is set, so the payment terms must cover that requirement
        // until a case sets a date.
        d.einvoice = {s("991-12345-06"), s("eingang@amt.de"), 0};
        d.positions = {position(2, 19, 11.90, "Schrauben & Muttern\r\nverzinkt, für außen")};
        file.documents.push_back(d);
    }
    // Runs the checks on the first document; the kind defaults to Invoice.
    QStringList problems(CiiProfile profile, DocumentKind kind = DocumentKind::Invoice)
    {
        return eInvoiceProblems(file, file.documents[0], kind, profile, translator);
    }
};

TEST_F(EInvoiceFixture, MissingDataIsNamedFieldByField)
{
    EXPECT_EQ(problems(CiiProfile::XRechnung), QStringList());
    EXPECT_EQ(problems(CiiProfile::En16931), QStringList());

    struct Case {
        const char *why;
        std::function<void(DocumentFile &)> change;
        CiiProfile profile;
        QStringList expected;
    };
    // Each case names, in order, exactly the fields that its change breaks; an empty list means
    // the file still passes.
    const Case cases[] = {
        {"no Leitweg-ID", [](DocumentFile &f) { f.documents[0].einvoice.buyerReference.clear(); },
         CiiProfile::XRechnung, {s("Leitweg-ID (Käuferreferenz)")}},
        {"the plain norm needs no Leitweg-ID", [](DocumentFile &f) { f.documents[0].einvoice = {}; },
         CiiProfile::En16931, {}},
        {"neither VAT id nor tax number",
         [](DocumentFile &f) {
             f.seller.vatId.clear();
             // A tax number made only of spaces counts as missing.
             f.settings.taxNumber = s("  ");
         },
         CiiProfile::En16931, {s("USt-IdNr. oder Steuernummer")}},
        {"a tax number alone is enough", [](DocumentFile &f) { f.seller.vatId.clear(); }, CiiProfile::XRechnung, {}},
        {"an IBAN with a wrong check digit", [](DocumentFile &f) { f.seller.iban = s("DE03120300000000202051"); },
         CiiProfile::En16931, {s("IBAN (Prüfziffer stimmt nicht)")}},
        {"XRechnung without bank account", [](DocumentFile &f) { f.seller.iban.clear(); }, CiiProfile::XRechnung,
         {s("IBAN")}},
        {"a due date instead of payment terms",
         [](DocumentFile &f) {
             f.seller.paymentTerms.clear();
             f.documents[0].einvoice.dueDate = 46014;
         },
         CiiProfile::XRechnung, {}},
        {"an empty seller and buyer",
         [](DocumentFile &f) {
             // Emptying everything makes XRechnung list every seller and buyer field in a fixed
             // order, including the Leitweg-ID and both electronic addresses.
             f.settings = {};
             f.seller = {};
             f.documents[0].billing = {};
             f.documents[0].einvoice = {};
         },
         CiiProfile::XRechnung,
         {s("Firmenname"), s("Straße der Firma"), s("PLZ der Firma"), s("Ort der Firma"),
          s("USt-IdNr. oder Steuernummer"), s("Telefon der Firma"), s("E-Mail der Firma"),
          s("Elektronische Adresse der Firma (E-Mail für Rechnungen)"), s("IBAN"),
          s("Zahlungsbedingungen oder Fälligkeitsdatum"), s("Name oder Firma des Kunden"), s("Straße des Kunden"),
          s("PLZ des Kunden"), s("Ort des Kunden"), s("Leitweg-ID (Käuferreferenz)"),
          s("Elektronische Adresse des Kunden (E-Mail für Rechnungen)")}},
        {"an unknown country", [](DocumentFile &f) { f.documents[0].billing.country = s("Atlantis"); },
         CiiProfile::En16931, {s("Land des Kunden als Ländercode (z. B. DE)")}},
        {"no number, no positions",
         [](DocumentFile &f) {
             f.documents[0].number.clear();
             f.documents[0].positions.clear();
         },
         CiiProfile::En16931, {s("Rechnungsnummer"), s("Positionen")}},
        {"a currency that is no code", [](DocumentFile &f) { f.settings.currency = s("Taler"); },
         CiiProfile::En16931, {s("Währung als ISO-Code (z. B. EUR)")}},
        {"e-mail addresses that cannot be delivered to",
         [](DocumentFile &f) {
             f.seller.email = s("rechnung at korvell.de");
             f.documents[0].einvoice.buyerEmail = s("a@b@c.de");
         },
         CiiProfile::XRechnung,
         {s("E-Mail für E-Rechnungen der Firma (keine gültige Adresse)"),
          s("E-Mail für E-Rechnungen des Kunden (keine gültige Adresse)")}},
    };
    const DocumentFile complete = file;
    for (const Case &c : cases) {
        // The complete file is restored before each case, so changes never pile up.
        file = complete;
        c.change(file);
        EXPECT_EQ(problems(c.profile), c.expected) << c.why;
    }
}

TEST_F(EInvoiceFixture, OnlyInvoicesAndCreditNotesAreWritten)
{
    for (int k = 0; k < kDocumentKindCount; ++k) {
        const auto kind = DocumentKind(k);
        const bool allowed = kind == DocumentKind::Invoice || kind == DocumentKind::CreditNote;
        // Every other kind is refused and has no CII type code.
        EXPECT_EQ(problems(CiiProfile::En16931, kind).isEmpty(), allowed) << k;
        EXPECT_EQ(ciiTypeCode(kind).has_value(), allowed) << k;
    }
    EXPECT_EQ(ciiTypeCode(DocumentKind::CreditNote), 381);
}

// The texts of every element of that name, in document order; with
// `within` only those inside an element of that name.
QStringList values(const QByteArray &xml, const QString &name, const QString &within = {})
{
    QStringList out;
    QXmlStreamReader r(xml);
    // inside counts the `within` elements currently open, so nested ones are handled; without
    // `within` it starts at 1 and every match counts.
    int inside = within.isEmpty() ? 1 : 0;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        // Start and end tags of `within` only move the counter and are never collected themselves.
        if (!within.isEmpty() && (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement) &&
            r.name() == within)
            inside += token == QXmlStreamReader::StartElement ? 1 : -1;
        else if (inside > 0 && token == QXmlStreamReader::StartElement && r.name() == name)
            out << r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // A parse error fails the calling test, but whatever was collected is still returned.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

TEST_F(EInvoiceFixture, TextsWithAmpersandsUmlautsAndLineBreaksComeBackAsTyped)
{
    const QByteArray xml = ciiInvoiceXml(file, file.documents[0], DocumentKind::CreditNote, CiiProfile::XRechnung);
    EXPECT_EQ(values(xml, s("TypeCode")).value(0), s("381"));
    // Names come in document order, the position's item first, then seller, then buyer, with
    // ampersands and umlauts intact after escaping.
    EXPECT_EQ(values(xml, s("Name")),
              (QStringList{s("Schrauben & Muttern"), s("Korvell & Söhne GmbH"), s("Amt für Straßen")}));
    // The position's whole text, then the payment terms.
    EXPECT_EQ(values(xml, s("Description")),
              (QStringList{s("Schrauben & Muttern\nverzinkt, für außen"), s("Zahlbar in 14 Tagen")}));
    // The IBAN is written without the spaces typed into the seller data.
    EXPECT_EQ(values(xml, s("IBANID")), QStringList{s("DE02120300000000202051")});
    EXPECT_EQ(values(xml, s("BuyerReference")), QStringList{s("991-12345-06")});
    // Two at 11.90 gross give a 23.80 grand total and a 20.00 net basis, written with a dot as the
    // decimal separator.
    EXPECT_EQ(values(xml, s("GrandTotalAmount")), QStringList{s("23.80")});
    EXPECT_EQ(values(xml, s("TaxBasisTotalAmount")), QStringList{s("20.00")});
    EXPECT_EQ(values(xml, s("BilledQuantity")), QStringList{s("2")});
    // Only the XRechnung profile names xrechnung in its output.
    EXPECT_TRUE(xml.contains("xrechnung_3.0"));
    EXPECT_FALSE(ciiInvoiceXml(file, file.documents[0], DocumentKind::Invoice, CiiProfile::En16931)
                     .contains("xrechnung"));
}

TEST_F(EInvoiceFixture, TheProfilesDifferOnlyInTheRulesTheyDeclare)
{
    // Cuts out the ExchangedDocumentContext element, from its opening tag through the end of its
    // closing tag, so the rest can be compared byte for byte.
    const auto withoutContext = [&](CiiProfile profile) {
        QByteArray xml = ciiInvoiceXml(file, file.documents[0], DocumentKind::Invoice, profile);
        const qsizetype from = xml.indexOf("<rsm:ExchangedDocumentContext>");
        const QByteArray end = "</rsm:ExchangedDocumentContext>";
        return xml.remove(from, xml.indexOf(end) + end.size() - from);
    };
    const QByteArray plain = withoutContext(CiiProfile::En16931);
    EXPECT_TRUE(plain.contains("<ram:GrandTotalAmount>"));
    // Outside that context both profiles write identical bytes.
    EXPECT_EQ(plain, withoutContext(CiiProfile::XRechnung));
    // The plain profile declares the EN 16931 guideline ID inside its context parameter.
    EXPECT_EQ(values(ciiInvoiceXml(file, file.documents[0], DocumentKind::Invoice, CiiProfile::En16931), s("ID"),
                     s("GuidelineSpecifiedDocumentContextParameter")),
              QStringList{s("urn:cen.eu:en16931:2017")});
}

TEST_F(EInvoiceFixture, ASellerWithoutVatIdIsIdentifiedByTheTaxNumber)
{
    const auto sellerIds = [&] {
        const QByteArray xml = ciiInvoiceXml(file, file.documents[0], DocumentKind::Invoice, CiiProfile::En16931);
        // IDs are collected only inside SellerTradeParty.
        return values(xml, s("ID"), s("SellerTradeParty"));
    };
    // With a VAT id the seller lists it first and then the tax number.
    EXPECT_EQ(sellerIds(), (QStringList{s("DE123456789"), s("22/815/08150")}));
    file.seller.vatId.clear();
    // Without a VAT id the tax number appears twice.
    EXPECT_EQ(sellerIds(), (QStringList{s("22/815/08150"), s("22/815/08150")}));
}

TEST(EInvoiceCodes, IbansAndCountries)
{
    // Spaces and lower case are accepted but hyphens are not; a wrong check digit, a truncated
    // number and an empty string all fail.
    const std::pair<const char *, bool> ibans[] = {
        {"DE02120300000000202051", true}, {"de02 1203 0000 0000 2020 51", true}, {"DE02120300000000202052", false},
        {"GB33BUKB20201555555555", true}, {"DE0212030000", false},                {"", false},
        {"DE02-1203-0000-0000-2020-51", false},
    };
    for (const auto &[iban, valid] : ibans)
        EXPECT_EQ(isValidIban(s(iban)), valid) << iban;
    // An empty entry falls back to DE, and single letters, full names and lower-case codes map to
    // country codes; an unknown name gives an empty code, which eInvoiceProblems reports.
    const std::pair<const char *, const char *> countries[] = {
        {"", "DE"}, {"D", "DE"}, {"Deutschland", "DE"}, {"A", "AT"}, {"Österreich", "AT"}, {"ch", "CH"},
        {"Atlantis", ""},
    };
    for (const auto &[typed, code] : countries)
        EXPECT_EQ(countryCode(s(typed)), s(code)) << typed;
}

}  // namespace
}  // namespace morvane::sales
