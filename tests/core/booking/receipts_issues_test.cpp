// The receipts/issues summary, its printout, the protocol printout and the
// stock of a past day traced through the journal.
#include "core/booking/receipts_issues.h"
#include "core/booking/stock_of_day.h"
#include "core/printing/protocol_print.h"
#include "core/printing/recording_canvas.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::booking;
using printing::RecordingCanvas;
using test::s;

namespace {

// Builds a journal record from text fields. The article number defaults to "1" and the barcode to
// empty, so records differ only by name unless a test sets more. Amounts stay text so that tests
// can pass values such as "x".
JournalRecord entry(const char *kind, const char *name, const char *amount, const char *newAmount,
                      const char *date, const char *number = "1", const char *barcode = "")
{
    JournalRecord r;
    r[JKind] = s(kind);
    r[JArticle] = s(name);
    r[JBarcode] = s(barcode);
    r[JArtNo] = s(number);
    r[JAmount] = s(amount);
    r[JNewAmount] = s(newAmount);
    r[JDate] = s(date);
    return r;
}

// Joins name, before, receipts, issues and after with "/" and writes the numbers with a decimal
// comma, so a single string comparison checks an entry's four quantities.
QString figures(const ReceiptsIssuesEntry &e)
{
    return QStringList{e.name, e.before.toString(u','), e.receipts.toString(u','), e.issues.toString(u','),
                       e.after.toString(u',')}
        .join(u'/');
}

// translator is built on a reference to dictionary, which is why dictionary is declared before it.
struct Summary : ::testing::Test {
    // Default-constructed dates are left as they are, and EmptyDatesAreOpenBounds shows that they
    // mean no bound.
    std::vector<QString> summary(const std::vector<JournalRecord> &records, QDate from = {}, QDate to = {})
    {
        std::vector<QString> out;
        for (const auto &e : receiptsIssues(sourceOf(records), from, to, format))
            out.push_back(figures(e));
        return out;
    }

    base::FormatSettings format = base::FormatSettings::german();
    i18n::Dictionary dictionary;
    i18n::Translator translator{dictionary};
};

using Texts = std::vector<QString>;

}  // namespace

TEST_F(Summary, QuantityBeforeIsWorkedBackFromTheFirstBooking)
{
    // The quantity before is the first new amount less the first receipt: 12 - 5 = 7.
    std::vector<JournalRecord> records = {entry("+", "Schraube", "5", "12", "01.12.2026")};
    EXPECT_EQ(summary(records), (Texts{s("Schraube/7/5/0/12")}));
    // An issue adds to issues, while before stays 7 and after becomes the last new amount, 9.
    records.push_back(entry("-", "Schraube", "3", "9", "02.12.2026"));
    EXPECT_EQ(summary(records), (Texts{s("Schraube/7/5/3/9")}));
    // "V" counts as an issue (3 + 1,5 = 4,5) and "S" as a receipt (5 + 0,25 = 5,25). After comes
    // from the last record, 7,75.
    records.push_back(entry("V", "Schraube", "1,5", "7,5", "03.12.2026"));
    records.push_back(entry("S", "Schraube", "0,25", "7,75", "03.12.2026"));
    EXPECT_EQ(summary(records), (Texts{s("Schraube/7/5,25/4,5/7,75")}));
}

TEST_F(Summary, EntriesPerNameBarcodeAndNumberInOrderOfFirstAppearance)
{
    const std::vector<JournalRecord> records = {
        entry("-", "Mutter", "2", "8", "01.12.2026"),
        entry("+", "Schraube", "5", "12", "01.12.2026"),
        entry("-", "Schraube M4", "3", "9", "02.12.2026"),  // renamed: an entry of its own
        entry("-", "Mutter", "1", "7", "02.12.2026", "1", "400"),  // another barcode
        entry("+", "Mutter", "x", "y", "03.12.2026"),  // not numbers: 0
        entry("+", "Mutter", "4", "11", "kein Datum"),  // left out
    };
    // Mutter's first record gives 8 + 2 = 10 before. The unreadable "x"/"y" record adds 0 and
    // leaves the after at 8. The record without a date adds nothing, not even with open bounds.
    // The barcode-400 Mutter gives 7 + 1 = 8, and the renamed Schraube M4 gives 9 + 3 = 12.
    EXPECT_EQ(summary(records), (Texts{s("Mutter/10/0/2/8"), s("Schraube/7/5/0/12"), s("Schraube M4/12/0/3/9"),
                                       s("Mutter/8/0/1/7")}));
}

TEST_F(Summary, EmptyDatesAreOpenBounds)
{
    const std::vector<JournalRecord> records = {
        entry("+", "a", "1", "1", "30.11.2026"),
        entry("+", "b", "1", "1", "01.12.2026"),
        entry("+", "c", "1", "1", "31.12.2026"),
        entry("+", "d", "1", "1", "01.01.2027"),
    };
    // Joins the names of all entries in order, so the result lists the records that fell inside
    // the bounds.
    auto names = [&](QDate from, QDate to) {
        QStringList out;
        for (const auto &e : receiptsIssues(sourceOf(records), from, to, format))
            out << e.name;
        return out.join(QString());
    };
    const QDate first(2026, 12, 1), last(2026, 12, 31);
    EXPECT_EQ(names({}, {}), s("abcd"));
    // Both bounds include their own day, so 01.12 and 31.12 are in while 30.11 and 01.01 are out.
    EXPECT_EQ(names(first, last), s("bc"));
    EXPECT_EQ(names(first, {}), s("bcd"));
    EXPECT_EQ(names({}, last), s("abc")) << "an empty start with an end date still prints";
}

TEST_F(Summary, PrintoutShowsTheCheckedColumnsWithTitlesOnEveryPage)
{
    std::vector<ReceiptsIssuesEntry> entries;
    for (int i = 0; i < 60; ++i)
        entries.push_back({s("Posten %1").arg(i), s("B%1").arg(i), s("%1").arg(i), base::Decimal::fromInt(7),
                           base::Decimal::fromInt(5), base::Decimal::fromInt(3), base::Decimal::fromInt(9)});
    printing::ReceiptsIssuesPrintSettings settings;
    settings.from = QDate(2026, 12, 1);
    settings.columns[printing::ReceiptsIssuesPrintSettings::Barcode] = false;
    const printing::PrintSettings print;
    // 2480 x 1754 dots at 300 dpi is A5 landscape, so 60 rows need at least three pages.
    RecordingCanvas canvas({2480, 1754}, 300, true);  // A5 landscape: several pages
    const int pages = printReceiptsIssues(canvas, settings, entries, print, translator, format, 1, true);
    ASSERT_GE(pages, 3);
    QStringList all;
    for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
        all << op.text;
    // The report title comes first, then the six column titles without a barcode column, and then
    // the first row with its number "0" in place of the barcode.
    EXPECT_EQ(all.first(), s("Zugänge/Abgänge vom 01.12.2026"));
    EXPECT_EQ(all.mid(1, 6), (QStringList{s("Artikel"), s("Artikel Nr."), s("Menge alt"), s("Zugänge"),
                                          s("Abgänge"), s("Menge neu")}));
    EXPECT_EQ(all.mid(7, 6), (QStringList{s("Posten 0"), s("0"), s("7"), s("5"), s("3"), s("9")}));
    // The column titles are drawn again on every page, so "Menge alt" occurs once per page, and a
    // new page is started between pages only.
    EXPECT_EQ(all.count(s("Menge alt")), pages);
    EXPECT_EQ(int(canvas.opsOf(RecordingCanvas::Kind::NewPage).size()), pages - 1);
    EXPECT_FALSE(all.contains(s("B1")));

    // The preview draws one page: the same rows as the printer's.
    RecordingCanvas second({2480, 1754}, 300, false);
    // Called with 2 and false, it still returns the full page count, and the one page it draws
    // begins with the column titles, not the report title.
    EXPECT_EQ(printReceiptsIssues(second, settings, entries, print, translator, format, 2, false), pages);
    const auto shown = second.opsOf(RecordingCanvas::Kind::TextOut);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().text, s("Artikel"));
}

TEST_F(Summary, PrintoutKeepsEveryColumnOnAnA4PageAt12Points)
{
    const auto decimal = [](const char *text) { return *base::Decimal::parse(s(text), u','); };
    struct Case {
        const char *why;
        QString name;
    };
    const Case cases[] = {
        {"a usual name", s("Schraube M8 x 40 verzinkt, Edelstahl")},
        {"a name longer than the page", QString(300, u'W')},
    };
    for (const Case &c : cases) {
        const std::vector<ReceiptsIssuesEntry> entries{
            {c.name, s("4006381333931"), s("1234567890"), decimal("1234567,25"), decimal("25000,5"),
             decimal("1200,75"), decimal("1258367")},
            {s("Mutter"), s("123"), s("7"), decimal("7"), decimal("5"), decimal("3"), decimal("9")}};
        printing::PrintSettings print;
        print.bodyFont.pointSize = 12;
        RecordingCanvas canvas({2480, 3508}, 300, true);  // A4 portrait
        printReceiptsIssues(canvas, {}, entries, print, translator, format, 1, true);
        // The right margin of 15 mm comes to lround(15 / 25.39995 * 300) = 177 dots, so no text
        // may end past x = 2303.
        const int rightEdge = 2480 - int(std::lround(15 / 25.39995 * 300));
        QStringList texts;
        // A separate canvas measures each recorded text in the font it was drawn with, to find
        // where that text ends.
        RecordingCanvas ruler({2480, 3508}, 300);
        for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut)) {
            ruler.setFont(op.font);
            EXPECT_LE(op.points[0].x + ruler.textWidth(op.text), rightEdge) << c.why << ": " << op.text.toStdString();
            texts << op.text;
        }
        // Every figure is there in full; the last title may wrap at its blank.
        for (const char *figure : {"1234567,25", "25000,5", "1200,75", "1258367"})
            EXPECT_TRUE(texts.contains(s(figure))) << c.why << ": " << figure;
        EXPECT_TRUE(texts.contains(s("Menge neu")) || (texts.contains(s("Menge")) && texts.contains(s("neu"))))
            << c.why;
    }
}

TEST_F(Summary, ProtocolLinesWithinThePeriod)
{
    const QStringList protocol = {
        s("Menge 1 wird ... - Datum/Zeit: 30.11.2026 / 10:00"),
        s("Menge 2 wird ... - Datum/Zeit: 01.12.2026 / 10:00"),
        s("Menge 3 wird ... - Datum/Zeit: 02.12.2026 / 10:00"),
        s("eine Zeile ohne Zeitangabe"),
        s("Menge 4 - Datum/Zeit: 3x.12.2026"),
    };
    // The empty lines are dropped in every case, and so is the line whose date "3x.12.2026" cannot
    // be read. Bounds include their own day.
    struct Case { QDate from, to; QStringList expect; };
    const Case cases[] = {
        {{}, {}, {protocol[0], protocol[1], protocol[2]}},
        {QDate(2026, 12, 1), QDate(2026, 12, 1), {protocol[1]}},
        {QDate(2026, 12, 1), {}, {protocol[1], protocol[2]}},
        {{}, QDate(2026, 12, 1), {protocol[0], protocol[1]}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printing::protocolLinesWithin(protocol, c.from, c.to, translator), c.expect)
            << c.from.toString().toStdString() << " " << c.to.toString().toStdString();

    printing::ProtocolPrintSettings settings;
    settings.from = QDate(2026, 12, 1);
    settings.to = QDate(2026, 12, 2);
    RecordingCanvas canvas({2480, 3508}, 300, true);
    // With both bounds set, the title names both dates, the lines in the period follow it, and
    // everything fits on one page.
    EXPECT_EQ(printing::printProtocol(canvas, settings, protocol, {}, translator, format, 1, true), 1);
    QStringList all;
    for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
        all << op.text;
    EXPECT_EQ(all, (QStringList{s("Buchungen vom 01.12.2026 bis 02.12.2026"), protocol[1], protocol[2]}));
}

TEST(StockOfDay, LaterBookingsAreUndoneInOneWalk)
{
    const base::FormatSettings format = base::FormatSettings::german();
    // Row 2 copies row 0 as a second batch row of article a. Row 1's stock "viele" cannot be read,
    // and row 3 is not wanted.
    articles::ArticleList list(4);
    list[0].name = s("a");
    list[0].setField(articles::ArtikelNr, s("1"));
    list[0].setField(articles::Menge, s("10"));
    list[1].name = s("b");
    list[1].setField(articles::ArtikelNr, s("2"));
    list[1].setField(articles::Menge, s("viele"));
    list[2] = list[0];  // a second batch row of the same article
    list[2].setField(articles::Menge, s("4"));
    list[3].name = s("c");
    list[3].setField(articles::ArtikelNr, s("3"));
    list[3].setField(articles::Menge, s("1"));

    std::vector<JournalRecord> records = {
        entry("+", "a", "2", "", "01.12.2026"),   // on the day: stays
        entry("+", "a", "3", "", "02.12.2026"),   // after: taken off
        entry("-", "a", "1,5", "", "03.12.2026"), // after: added back
        entry("V", "a", "1", "", "03.12.2026"),
        entry("S", "a", "x", "", "03.12.2026"),   // amount unreadable: left out
        entry("+", "a", "9", "", ""),             // no date: left out
        entry("+", "b", "1", "", "05.12.2026", "2"),
    };
    records[1][JDelivDate] = s("01.12.2026");
    const std::vector<bool> wanted = {true, true, true, false};
    auto texts = [&](bool byDelivery) {
        int walks = 0;
        // Wraps the journal source so that each walk over the records is counted.
        const JournalSource counted = [&](const std::function<bool(const JournalRecord &)> &visit) {
            ++walks;
            sourceOf(records)(visit);
        };
        QStringList out;
        for (const auto &t : stockOfDay(list, wanted, counted, QDate(2026, 12, 1), byDelivery, format))
            out << (t ? t->toString(u',') : s("-"));
        EXPECT_EQ(walks, 1) << "one walk over the journal for all rows";
        return out;
    };
    // Row 0: 10 - 3 + 1,5 + 1 = 9,5. The "V" record counts as an issue and is added back, while
    // the unreadable and the undated records are skipped. Row 2 gets the same correction: 4 - 3 +
    // 1,5 + 1 = 3,5. The unreadable row and the unwanted row give no value.
    EXPECT_EQ(texts(false), (QStringList{s("9,5"), s("-"), s("3,5"), s("-")}));
    // By delivery date only the record delivered on the day stays; the
    // others carry no delivery date and are left out.
    EXPECT_EQ(texts(true), (QStringList{s("10"), s("-"), s("4"), s("-")}));
}
