/*
 * Tests the page layout of sales documents by drawing them onto a RecordingCanvas, which keeps
 * every drawing operation so that texts, their points and page breaks can be checked afterwards.
 * The fixture's draw points a LayoutInput at a document and its settings and returns the recorded
 * operations and the page count from drawDocument. Further tests cover text wrapping, VAT totals,
 * kind names, font scaling and the PDF written by the command-line program, checked with qpdf and
 * pdftotext. Expected dots follow from A4 at 72 dpi and the sample settings.
 */
#include "core/sales/document_layout.h"

#include "core/i18n/dictionary.h"
#include "core/printing/page_drawing.h"
#include "core/printing/recording_canvas.h"
#include "core/sales/money.h"
#include "core/sales/save_dat.h"

#include "support/temp_workspace.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <tuple>

namespace morvane::sales {
namespace {

using printing::RecordingCanvas;
using test::dec;
using test::s;
using Kind = RecordingCanvas::Kind;

// A4 at 72 dpi: 210 mm by 297 mm in dots.
constexpr printing::Size kA4{595, 842};

Position position(double quantity, const char *number, const char *description, double rate, double price)
{
    Position p;
    p.quantity = quantity;
    p.unit = QStringLiteral("Stk");
    p.articleNumber = s(number);
    p.description = s(description);
    p.vatRate = rate;
    p.price = price;
    return p;
}

// Two positions at 19 % and then one at 7 %; the gross amounts are 2 × 1.19 + 2.38 + 3 × 10.70 =
// 36.86.
Document sampleDocument()
{
    Document d;
    d.billing.company = QStringLiteral("Kunde GmbH");
    d.billing.street = QStringLiteral("Hauptstr. 1");
    d.billing.postcode = QStringLiteral("12345");
    d.billing.town = QStringLiteral("Berlin");
    d.number = QStringLiteral("6300001");
    d.date = toDayNumber(QDateTime(QDate(2014, 3, 5), QTime(9, 7)));
    d.positions = {position(2, "A-1", "Schraube", 19, 1.19), position(1, "B-2", "Mutter", 19, 2.38),
                   position(3, "C-3", "Buch", 7, 10.70)};
    d.text = QStringLiteral("Vielen Dank für Ihren Auftrag.");
    return d;
}

// The measures below are worked out for these settings: every font Arial
// 10 pt, amounts in "EUR".
DocumentSettings sampleSettings()
{
    // The optional company fields are cleared, so the sender line holds only company, street,
    // postcode and town.
    DocumentSettings st;
    st.fonts.fill(Font{});
    st.currency = QStringLiteral("EUR");
    st.additionalCompanyText.clear();
    st.telephone.clear();
    st.fax.clear();
    st.taxNumber.clear();
    st.email.clear();
    st.noPricesOnDeliveryNote = false;
    st.company = QStringLiteral("Muster AG");
    st.street = QStringLiteral("Weg 2");
    st.postcode = QStringLiteral("54321");
    st.town = QStringLiteral("Köln");
    st.headerLine = QStringLiteral("Muster AG - Werkzeug");
    st.footerLine = QStringLiteral("Bank: Musterbank");
    st.marginLeftRight = 15;
    st.marginTopBottom = 15;
    st.addressFromTop = 45;
    st.addressFromLeft = 130;
    st.lineWidth = 0.4;
    return st;
}

// The recorded operations of one drawing; texts keeps drawing order, and text returns the first
// operation with exactly that text, or null.
struct Drawn {
    std::vector<RecordingCanvas::Op> ops;
    int pages = 0;
    QStringList texts() const
    {
        QStringList t;
        for (const auto &op : ops)
            if (op.kind == Kind::TextOut)
                t << op.text;
        return t;
    }
    const RecordingCanvas::Op *text(const QString &t) const
    {
        for (const auto &op : ops)
            if (op.kind == Kind::TextOut && op.text == t)
                return &op;
        return nullptr;
    }
};

struct Fixture : ::testing::Test {
    i18n::Dictionary dictionary;
    i18n::Translator translator{dictionary};
    base::FormatSettings format;

    Drawn draw(const Document &d, const DocumentSettings &st, DocumentKind kind = DocumentKind::Invoice,
               int page = 1, bool printing = true)
    {
        RecordingCanvas canvas(kA4, 72, true);
        LayoutInput in;
        in.document = &d;
        in.settings = &st;
        in.kind = kind;
        Drawn out;
        // drawDocument returns the number of pages.
        out.pages = drawDocument(canvas, in, translator, format, page, printing);
        out.ops = canvas.ops();
        return out;
    }
};

using DocumentLayoutTest = Fixture;

// 72 dpi on A4: 15 mm margins are 42 dots, so S = 511; the columns follow
// from it in tenths, and the 3 mm gap is 8 dots.
TEST_F(DocumentLayoutTest, ColumnsAndAddressWindowSitWhereTheMeasuresPutThem)
{
    const Drawn out = draw(sampleDocument(), sampleSettings());
    ASSERT_EQ(out.pages, 1);
    // Worked: 15 mm is 42.5 dots, so M = 42 and S = 595 - 2 × 42 = 511. The left titles start at
    // 0, 1, 2 and 3 tenths of S (42, 93, 144, 195). The right columns end at 7, 8 and 9 tenths (42
    // + 357.7 gives 399, 450, 501), less the gap; the total column ends at the right margin.
    const int M = 42, A = 127 /* 45 mm */, X = 368 /* 130 mm */, c6 = 399, c7 = 450, c8 = 501, g = 8;
    const std::pair<const char *, int> left[] = {{"Menge", M}, {"Einheit", 93}, {"ArtikelNr", 144},
                                                 {"Bezeichnung", 195}};
    for (const auto &[title, x] : left) {
        const auto *op = out.text(s(title));
        ASSERT_TRUE(op) << title;
        EXPECT_EQ(op->points[0].x, x) << title;
    }
    // A second canvas measures each title in the font it was drawn with.
    RecordingCanvas measure(kA4, 72);
    measure.setFont(out.text(QStringLiteral("Netto"))->font);
    const std::pair<const char *, int> right[] = {{"Netto", c6 - g}, {"MwSt", c7 - g}, {"Brutto", c8 - g},
                                                  {"Gesamt", 595 - M}};
    for (const auto &[title, edge] : right) {
        const auto *op = out.text(s(title));
        ASSERT_TRUE(op) << title;
        // Right-aligned: start plus width lands on the column's edge.
        EXPECT_EQ(op->points[0].x + measure.textWidth(s(title)), edge) << title;
    }
    // Sender line at the address top, the recipient two of its heights
    // below; the company block starts at the address top on the right.
    const auto *sender = out.text(s("Muster AG, Weg 2, 54321 Köln"));
    ASSERT_TRUE(sender);
    EXPECT_EQ(sender->points[0], (printing::Point{M, A}));
    const int senderHeight = 12;  // 10 pt: ceil(1.15 x 10)
    const auto *company = out.text(QStringLiteral("Kunde GmbH"));
    ASSERT_TRUE(company);
    EXPECT_EQ(company->points[0].x, M);
    EXPECT_EQ(company->points[0].y, A + 2 * senderHeight + 12 /* empty salutation line, 10 pt */);
    const auto *street = out.text(QStringLiteral("Weg 2"));
    ASSERT_TRUE(street);
    EXPECT_EQ(street->points[0], (printing::Point{X, A}));
    // The town and date line shows the document date as dd.MM.yyyy.
    EXPECT_TRUE(out.text(QStringLiteral("Köln, 05.03.2014")));
}

TEST_F(DocumentLayoutTest, VatGroupsInOrderOfFirstAppearanceAndTotalsAsPrinted)
{
    const Drawn out = draw(sampleDocument(), sampleSettings());
    const QStringList t = out.texts();
    const qsizetype g19 = t.indexOf(QStringLiteral("Artikel mit 19% MwSt:"));
    const qsizetype g7 = t.indexOf(QStringLiteral("Artikel mit 7% MwSt:"));
    ASSERT_GE(g19, 0);
    ASSERT_GT(g7, g19);
    EXPECT_LT(t.indexOf(QStringLiteral("Mutter")), g7);
    EXPECT_GT(t.indexOf(QStringLiteral("Buch")), g7);
    // Rows: net, VAT and gross per unit, then the line total.
    for (const char *amount : {"1,00 EUR", "0,19 EUR", "1,19 EUR", "2,38 EUR", "10,00 EUR", "0,70 EUR", "32,10 EUR"})
        EXPECT_TRUE(t.contains(s(amount))) << amount;
    // The text drawn right after a label is its amount.
    auto after = [&](const char *label) { return t.value(t.indexOf(s(label)) + 1); };
    // Worked: 4.00 + 30.00 = 34.00 net.
    EXPECT_EQ(after("Gesamtbetrag netto"), QStringLiteral("34,00 EUR"));
    // 19 %: 4.76 gross has 4.00 net; 7 %: 32.10 gross has 30.00 net.
    EXPECT_EQ(t.value(t.lastIndexOf(QStringLiteral("MwSt")) + 1), QStringLiteral("2,86 EUR"));
    // Worked: 4.76 + 32.10 = 36.86 gross.
    EXPECT_EQ(after("Gesamtbetrag"), QStringLiteral("36,86 EUR"));
}

TEST_F(DocumentLayoutTest, PriceOptionsDecideColumnsGroupsAndTotals)
{
    DocumentSettings noVat = sampleSettings();
    noVat.noVat = true;
    DocumentSettings noPrices = sampleSettings();
    noPrices.noPricesOnDeliveryNote = true;
    DocumentSettings prices = sampleSettings();
    prices.noPricesOnDeliveryNote = false;
    struct Case {
        const char *name;
        const DocumentSettings *settings;
        DocumentKind kind;
        QStringList present, absent;
    } cases[] = {
        {"no VAT", &noVat, DocumentKind::Invoice, {"Einzeln", "Gesamt", "Gesamtbetrag", "36,86 EUR"},
         {"Netto", "MwSt", "Brutto", "Gesamtbetrag netto", "Artikel mit 19% MwSt:"}},
        {"delivery note without prices", &noPrices, DocumentKind::DeliveryNote, {"Menge", "Einheit", "Schraube"},
         {"Gesamt", "Netto", "Gesamtbetrag", "Artikel mit 19% MwSt:", "1,19 EUR"}},
        {"delivery note with prices", &prices, DocumentKind::DeliveryNote, {"Netto", "Gesamtbetrag", "36,86 EUR"},
         {}},
    };
    // Each case lists the texts that must and must not be drawn.
    for (const Case &c : cases) {
        const QStringList t = draw(sampleDocument(), *c.settings, c.kind).texts();
        for (const QString &p : c.present)
            EXPECT_TRUE(t.contains(p)) << c.name << ": " << p.toStdString();
        for (const QString &a : c.absent)
            EXPECT_FALSE(t.contains(a)) << c.name << ": " << a.toStdString();
    }

    // Without group headings the positions keep the document's order (19 %,
    // 7 %, 19 % here), and without prices a description runs on towards the
    // right margin instead of breaking where the prices would stand.
    Document mixed = sampleDocument();
    mixed.positions = {position(1, "A", "eins", 19, 1), position(1, "B", "zwei", 7, 1),
                       position(1, "C", qPrintable(QStringLiteral("drei ").repeated(12).trimmed()), 19, 1)};
    // wholeLine is true where the long description is drawn as a single text rather than wrapped.
    for (const auto &[name, st, kind, wholeLine] :
         {std::tuple{"no VAT", &noVat, DocumentKind::Invoice, false},
          std::tuple{"delivery note without prices", &noPrices, DocumentKind::DeliveryNote, true}}) {
        const QStringList t = draw(mixed, *st, kind).texts();
        auto first = [&](const char *start) {
            for (qsizetype i = 0; i < t.size(); ++i)
                if (t[i].startsWith(s(start)))
                    return i;
            return qsizetype(-1);
        };
        EXPECT_GE(first("eins"), 0) << name;
        EXPECT_LT(first("eins"), first("zwei")) << name;
        EXPECT_LT(first("zwei"), first("drei")) << name;
        EXPECT_EQ(t.contains(mixed.positions[2].description), wholeLine) << name;
    }
}

TEST_F(DocumentLayoutTest, KindsTitlesAndDeliveryAddress)
{
    Document d = sampleDocument();
    d.delivery.company = QStringLiteral("Lager Nord");
    d.delivery.town = QStringLiteral("Hamburg");
    DocumentSettings st = sampleSettings();
    // With no numbering the title is the bare kind name.
    st.numberingMode = std::uint8_t(NumberingMode::None);
    struct Case {
        DocumentKind kind;
        const char *title;
        bool block;
    } cases[] = {
        {DocumentKind::Invoice, "Rechnung", true},
        {DocumentKind::DeliveryNote, "Lieferschein", false},
        {DocumentKind::Quote, "Angebot", false},
        {DocumentKind::CreditNote, "Gutschrift", false},
        {DocumentKind::OrderConfirmation, "Auftragsbestätigung", true},
        {DocumentKind::Proforma, "Proforma Rechnung", true},
        {DocumentKind::Reminder, "Mahnung", true},
        {DocumentKind::Order, "Bestellung", true},
    };
    for (const Case &c : cases) {
        const Drawn out = draw(d, st, c.kind);
        const QStringList t = out.texts();
        EXPECT_TRUE(t.contains(s(c.title))) << c.title;
        // Only some kinds draw the block headed "Versandadresse:".
        EXPECT_EQ(t.contains(QStringLiteral("Versandadresse:")), c.block) << c.title;
        // The delivery note sends to the delivery address; everything else
        // is addressed to the billing address.
        const bool billingInWindow = t.contains(QStringLiteral("Kunde GmbH"));
        EXPECT_EQ(billingInWindow, c.kind != DocumentKind::DeliveryNote) << c.title;
    }
}

TEST_F(DocumentLayoutTest, AddressAndColumnOptions)
{
    Document d = sampleDocument();
    // The country goes before the postcode, parted by a blank or, with hyphenCountryPostcode, a
    // hyphen.
    d.billing.country = QStringLiteral("D");
    d.billing.town = QStringLiteral("Berlin");
    struct Case {
        const char *name;
        std::function<void(DocumentSettings &)> set;
        QStringList present, absent;
    } cases[] = {
        {"defaults", [](DocumentSettings &) {}, {"Muster AG, Weg 2, 54321 Köln", "Weg 2", "Einheit", "D 12345 Berlin"},
         {"Muster AG", "D12345 Berlin"}},
        {"hyphen", [](DocumentSettings &st) { st.hyphenCountryPostcode = true; }, {"D-12345 Berlin"}, {}},
        {"name right", [](DocumentSettings &st) { st.companyNameRight = true; }, {"Muster AG", "Weg 2"}, {}},
        {"no address right", [](DocumentSettings &st) { st.noAddressRight = true; },
         {"Muster AG, Weg 2, 54321 Köln"}, {"Weg 2", "54321 Köln"}},
        {"no unit column", [](DocumentSettings &st) { st.hideUnitColumn = true; }, {"Menge"}, {"Einheit", "Stk"}},
        {"with additional text", [](DocumentSettings &st) { st.additionalCompanyText = QStringLiteral("Werkstatt"); },
         {"Muster AG, Werkstatt, Weg 2, 54321 Köln"}, {}},
    };
    for (const Case &c : cases) {
        DocumentSettings st = sampleSettings();
        c.set(st);
        const QStringList t = draw(d, st).texts();
        for (const QString &p : c.present)
            EXPECT_TRUE(t.contains(p)) << c.name << ": " << p.toStdString();
        for (const QString &a : c.absent)
            EXPECT_FALSE(t.contains(a)) << c.name << ": " << a.toStdString();
    }

    // Own letter paper: no sender line, no company block; the address starts
    // two header lines below the address top.
    RecordingCanvas canvas(kA4, 72, true);
    const DocumentSettings st = sampleSettings();
    LayoutInput in;
    in.document = &d;
    in.settings = &st;
    // Letter paper already printed with the own address.
    in.ownLetterPaper = true;
    drawDocument(canvas, in, translator, format, 1, true);
    QStringList t;
    const RecordingCanvas::Op *company = nullptr;
    for (const auto &op : canvas.ops())
        if (op.kind == Kind::TextOut) {
            t << op.text;
            if (op.text == QStringLiteral("Kunde GmbH"))
                company = &op;
        }
    EXPECT_FALSE(t.contains(s("Muster AG, Weg 2, 54321 Köln")));
    EXPECT_FALSE(t.contains(QStringLiteral("Weg 2")));
    ASSERT_TRUE(company);
    // The same height as in the first test: address top 127 plus two heights of 12 plus one empty
    // line of 12.
    EXPECT_EQ(company->points[0].y, 127 + 2 * 12 + 12);
}

TEST_F(DocumentLayoutTest, NumberingModeGivesTitleSuffixAndPdfName)
{
    const Document d = sampleDocument();
    DocumentSettings st = sampleSettings();
    struct Case {
        NumberingMode mode;
        const char *title, *pdf;
    } cases[] = {
        {NumberingMode::None, "Rechnung", ""},
        {NumberingMode::FromDate, "Rechnung 201403050907", "201403050907.pdf"},
        {NumberingMode::Running, "Rechnung 6300001", "6300001.pdf"},
    };
    for (const Case &c : cases) {
        st.numberingMode = std::uint8_t(c.mode);
        EXPECT_TRUE(draw(d, st).text(s(c.title))) << c.title;
        EXPECT_EQ(proposedPdfName(d, st), s(c.pdf));
    }
}

TEST_F(DocumentLayoutTest, LongInvoiceContinuesBelowTheAddressTopWithFooterOnEveryPage)
{
    Document d = sampleDocument();
    d.positions.clear();
    // Forty positions are more than one page holds.
    for (int i = 0; i < 40; ++i)
        d.positions.push_back(position(1, "N", qPrintable(QStringLiteral("Teil %1").arg(i)), 19, 1));
    const DocumentSettings st = sampleSettings();
    const Drawn out = draw(d, st);
    ASSERT_GE(out.pages, 2);
    int newPages = 0;
    for (const auto &op : out.ops)
        newPages += op.kind == Kind::NewPage;
    // A NewPage operation comes only between pages.
    EXPECT_EQ(newPages, out.pages - 1);
    const QStringList t = out.texts();
    for (int n = 1; n <= out.pages; ++n)
        EXPECT_TRUE(t.contains(QStringLiteral("- %1 -").arg(n))) << n;
    EXPECT_EQ(t.count(st.headerLine), out.pages);
    EXPECT_EQ(t.count(st.footerLine), out.pages);
    // The column titles are drawn only on the first page.
    EXPECT_EQ(t.count(QStringLiteral("Menge")), 1);  // titles only on the first page

    // The first position of page 2: address top (45 mm = 127) plus twice the
    // header line's height (10 pt: 12).
    bool afterBreak = false;
    for (const auto &op : out.ops) {
        if (op.kind == Kind::NewPage)
            afterBreak = true;
        // The first "1" drawn after the break is the quantity of page 2's first position, in the
        // leftmost column.
        if (afterBreak && op.kind == Kind::TextOut && op.text == QStringLiteral("1")) {
            EXPECT_EQ(op.points[0], (printing::Point{42, 127 + 2 * 12}));
            break;
        }
    }

    // The preview of page 2 draws that page alone and starts no page.
    const Drawn second = draw(d, st, DocumentKind::Invoice, 2, false);
    // The preview still returns the count of all pages.
    EXPECT_EQ(second.pages, out.pages);
    const QStringList t2 = second.texts();
    EXPECT_TRUE(t2.contains(QStringLiteral("- 2 -")));
    EXPECT_FALSE(t2.contains(QStringLiteral("- 1 -")));
    EXPECT_FALSE(t2.contains(QStringLiteral("Menge")));
    for (const auto &op : second.ops)
        EXPECT_NE(op.kind, Kind::NewPage);
}

// Values a damaged or foreign file may hold: the page is still laid out to
// its end.
TEST_F(DocumentLayoutTest, OddValuesAndSettingsStillGiveFinitePages)
{
    Document d = sampleDocument();
    // Overflowing, NaN and negative values, a VAT rate of -150, strings with no blank to break at,
    // and a long closing text.
    d.positions.push_back(position(1e300, "X", "riesig", 19, 1e300));
    d.positions.push_back(position(std::numeric_limits<double>::quiet_NaN(), "Y", "nan", -150, -1e300));
    d.positions.push_back(position(1, qPrintable(QString(300, u'W')), qPrintable(QString(400, u'w')), 7, 1));
    d.text = QString(2000, u'x');
    DocumentSettings st = sampleSettings();
    const Drawn out = draw(d, st);
    EXPECT_GE(out.pages, 1);
    EXPECT_TRUE(out.texts().contains(QStringLiteral("Gesamtbetrag")));

    // Margins larger than the page: every row starts a page, nothing loops.
    st.marginTopBottom = 400;
    st.addressFromTop = 500;
    const Drawn cramped = draw(sampleDocument(), st);
    EXPECT_GE(cramped.pages, 3);
    // The upper bound shows the page count stays finite rather than growing without end.
    EXPECT_LT(cramped.pages, 20);
}

// Where two runs of text would print into each other on one page; each run
// is measured in its own font and gets `gap` dots of room on its right.
QStringList overlappingTexts(const std::vector<RecordingCanvas::Op> &ops, int gap)
{
    // The box a drawn text covers, widened by gap on its right.
    struct Run {
        QString text;
        int left, top, right, bottom;
    };
    RecordingCanvas measure(kA4, 72);
    std::vector<Run> page;
    QStringList found;
    for (const auto &op : ops) {
        if (op.kind == Kind::NewPage)
            page.clear();
        // Blank texts cannot overlap visibly and are skipped.
        if (op.kind != Kind::TextOut || op.text.trimmed().isEmpty())
            continue;
        measure.setFont(op.font);
        const Run run{op.text, op.points[0].x, op.points[0].y, op.points[0].x + measure.textWidth(op.text) + gap,
                      op.points[0].y + measure.textHeight(op.text)};
        for (const Run &other : page)
            if (run.left < other.right && other.left < run.right && run.top < other.bottom &&
                other.top < run.bottom)
                found << other.text + QStringLiteral(" / ") + run.text;
        page.push_back(run);
    }
    return found;
}

// The settings a user starts with, a country spelt out, and what pushes
// texts together: a document number that makes the title reach the town and
// date line, amounts wider than their column.
TEST_F(DocumentLayoutTest, TextsNeverPrintIntoEachOther)
{
    Document plain = sampleDocument();
    plain.billing.country = QStringLiteral("Deutschland");
    plain.positions = {position(1, "A-1", "Schraube", 19, 10), position(1, "B-2", "Buch", 7, 24.90)};
    Document large = plain;
    large.positions = {position(3, "A-1", "Maschine", 19, 123456.78), position(20, "B-2", "Anlage", 7, 99999.99)};
    struct Case {
        const char *name;
        const Document *document;
        std::function<void(DocumentSettings &)> set;
    } cases[] = {
        {"defaults", &plain, [](DocumentSettings &) {}},
        {"long number", &plain, [](DocumentSettings &st) { st.numberPrefix = QString(40, u'R'); }},
        {"large amounts", &large, [](DocumentSettings &) {}},
        {"large amounts without VAT", &large, [](DocumentSettings &st) { st.noVat = true; }},
    };
    for (const Case &c : cases) {
        // Default settings, the ones a user starts with, changed only by the case's setter.
        DocumentSettings st;
        c.set(st);
        Document d = *c.document;
        // The prefix makes the number, and with it the title, longer.
        d.number = st.numberPrefix + d.number;
        // Neighbouring amounts stay apart by a blank (9 pt: 4.5 dots).
        const QStringList found = overlappingTexts(draw(d, st).ops, 4);
        EXPECT_TRUE(found.isEmpty()) << c.name << ": " << found.join(QStringLiteral(" | ")).toStdString();
    }
    // Without the hyphen a blank parts the country from the postcode.
    EXPECT_TRUE(draw(plain, DocumentSettings()).text(QStringLiteral("Deutschland 12345 Berlin")));
}

TEST_F(DocumentLayoutTest, NoDocumentDrawsNothing)
{
    RecordingCanvas canvas(kA4, 72, true);
    // An empty LayoutInput has no document: no pages and no operations.
    EXPECT_EQ(drawDocument(canvas, LayoutInput{}, translator, format, 1, true), 0);
    EXPECT_TRUE(canvas.ops().empty());
}

// 10 pt at 72 dpi: every character 5 dots wide.
TEST(DocumentTextWrap, BreaksAtBlanksElseInsideTheWord)
{
    // Worked: a width of 20 dots holds four characters.
    RecordingCanvas canvas(kA4, 72);
    struct Case {
        const char *text;
        int width;
        QStringList lines;
    } cases[] = {
        {"abc def", 100, {"abc def"}},
        {"abcd efgh", 20, {"abcd", "efgh"}},          // the word just fits, a blank follows
        {"ab cdefgh", 20, {"ab", "cdef", "gh"}},      // wider than the line: broken inside
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}},
        {"ab cd ef", 25, {"ab cd", "ef"}},
        {"eins\r\nzwei", 100, {"eins", "zwei"}},      // line feeds ignored, CR ends the line
        {"a\r\rb", 100, {"a", "", "b"}},
        {"", 100, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wrapText(canvas, s(c.text), c.width), c.lines) << c.text;
    // A line never takes a second character it has no room for, even at width 1.
    EXPECT_EQ(wrapText(canvas, QStringLiteral("xyz"), 1), (QStringList{"x", "y", "z"}));
}

// Whatever the positions, the printed line totals add up to the gross total,
// and net plus VAT is the gross total, per rate and overall.
TEST(DocumentTotals, PrintedAmountsAlwaysAddUp)
{
    // A fixed seed makes every run draw the same documents.
    QRandomGenerator random(20140305);
    const double rates[] = {19, 7, 0, 16, 5.5};
    for (int round = 0; round < 200; ++round) {
        Document d;
        const int count = random.bounded(1, 12);
        base::Decimal lines;
        for (int i = 0; i < count; ++i) {
            Position p;
            // Quantities are whole or in quarters; prices run from 0.01 to 999.99 in cents.
            p.quantity = random.bounded(1, 50) / (random.bounded(2) ? 1.0 : 4.0);
            p.vatRate = rates[random.bounded(5)];
            p.price = random.bounded(1, 100000) / 100.0;
            d.positions.push_back(p);
            // The gross total is summed here line by line to check documentTotals against.
            lines += lineGross(p);
        }
        const DocumentTotals t = documentTotals(d, u',');
        EXPECT_EQ(t.gross, lines) << round;
        EXPECT_EQ(t.net + t.vat, t.gross) << round;
        base::Decimal net, vat;
        for (const VatGroup &g : t.groups) {
            EXPECT_EQ(g.net + g.vat, g.gross);
            // Each group's net is a whole number of cents.
            EXPECT_EQ(g.net, g.net.roundedHalfEven(2));
            net += g.net;
            vat += g.vat;
        }
        EXPECT_EQ(net, t.net);
        EXPECT_EQ(vat, t.vat);
    }
    // Three lines of 0.10 at 19 %: per line the net would be 0.08, three of
    // them 0.24, and VAT 0.06 — but the gross 0.30 has the net 0.25.
    Document d;
    d.positions.assign(3, position(1, "", "", 19, 0.10));
    const DocumentTotals t = documentTotals(d, u',');
    EXPECT_EQ(t.gross, dec("0,30"));
    EXPECT_EQ(t.net, dec("0,25"));
    EXPECT_EQ(t.vat, dec("0,05"));
}

TEST(DocumentKinds, TitlesAndCommandNames)
{
    // Each name a command can be given maps to a kind; the German title is not accepted as a name.
    const std::pair<const char *, int> kinds[] = {
        {"invoice", 143},  {"delivery-note", 141}, {"quote", 142},    {"credit-note", 154},
        {"order-confirmation", 155}, {"proforma", 156}, {"reminder", 159}, {"order", 160}};
    for (const auto &[name, message] : kinds) {
        const auto kind = kindFromName(s(name));
        ASSERT_TRUE(kind) << name;
        EXPECT_EQ(titleMessage(*kind), message) << name;
    }
    EXPECT_FALSE(kindFromName(QStringLiteral("Rechnung")));
}

TEST(ScaledFonts, ZoomScalesAndKeepsAtLeastOnePoint)
{
    Font f;
    f.points = 9;
    // Worked: 9 pt at 30 % is 2.7, which gives 2, so the fraction is dropped; at 10 % the 0.9 is
    // raised to the minimum of 1.
    EXPECT_EQ(scaledFont(f, 30).pointSize, 2);
    EXPECT_EQ(scaledFont(f, 10).pointSize, 1);
    EXPECT_EQ(scaledFont(f, 100).pointSize, 9);
}

// Runs a program for up to two minutes and returns its standard output; a crash reports exit code
// -1.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF of the command line, checked by tools that did not write it.
TEST(DocumentPdf, CommandWritesEveryPositionAndTotal)
{
    QTemporaryDir dir;
    DocumentFile file;
    file.settings = sampleSettings();
    file.settings.currency = s("€");
    Document d = sampleDocument();
    d.positions.push_back(position(1, "D-4", "Größe XL", 19, 5.95));
    for (int i = 0; i < 40; ++i)
        d.positions.push_back(position(1, "N", qPrintable(QStringLiteral("Teil%1").arg(i)), 7, 1.07));
    file.documents = {d};
    // The command reads save.dat from the directory given with --data.
    test::writeAll(dir.filePath(QStringLiteral("save.dat")), SaveDat::write(file));

    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    int code = -1;
    // Writes the first document as a PDF to the given path.
    run(QStringLiteral(MORVANE_CLI),
        {QStringLiteral("--data"), dir.path(), QStringLiteral("documents"), QStringLiteral("pdf"), QStringLiteral("1"),
         pdf},
        &code);
    ASSERT_EQ(code, 0);
    run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    EXPECT_EQ(code, 0);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Worked: net 34.00 + 5.00 + 40 × 1.00 = 79.00; VAT 2.86 + 0.95 + 40 × 0.07 = 6.61; gross
    // 36.86 + 5.95 + 42.80 = 85.61.
    for (const char *expected : {"Rechnung 6300001", "Schraube", "Größe XL", "Teil0", "Teil39", "Gesamtbetrag netto",
                                 "79,00 €", "6,61 €", "85,61 €"})
        EXPECT_TRUE(text.contains(s(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("Versandadresse:")));  // no delivery address given

    // The regular expression allows the blanks that the layout mode puts around the page number.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("-\\s*2\\s*-"))));  // the second page's number

    // Kind by name; an unknown kind or a missing document is refused.
    const QStringList base{QStringLiteral("--data"), dir.path(), QStringLiteral("documents"), QStringLiteral("pdf")};
    run(QStringLiteral(MORVANE_CLI), base + QStringList{"1", pdf, "--kind", "quote"}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Angebot")));
    run(QStringLiteral(MORVANE_CLI), base + QStringList{"1", pdf, "--kind", "letter"}, &code);
    // An unknown kind ends with code 2; a missing document or an output path in a directory that
    // does not exist ends with code 1.
    EXPECT_EQ(code, 2);
    run(QStringLiteral(MORVANE_CLI), base + QStringList{"2", pdf}, &code);
    EXPECT_EQ(code, 1);
    run(QStringLiteral(MORVANE_CLI), base + QStringList{"1", dir.filePath(QStringLiteral("none/out.pdf"))}, &code);
    EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace morvane::sales
