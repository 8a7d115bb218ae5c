// The journal printout on the recording canvas and as a PDF file.
#include "core/booking/journal_print.h"
#include "core/printing/pdf_canvas.h"
#include "core/printing/recording_canvas.h"

#include "support/temp_workspace.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::booking;
using test::s;
using printing::RecordingCanvas;

namespace {

// Sets kind, article and date, then the pairs in more by field index, which may replace them.
JournalRecord record(const char *kind, const char *article, const char *date,
                     std::initializer_list<std::pair<int, const char *>> more = {})
{
    JournalRecord r;
    r[JKind] = s(kind);
    r[JArticle] = s(article);
    r[JDate] = s(date);
    for (const auto &[f, v] : more)
        r[std::size_t(f)] = s(v);
    return r;
}

struct Print : ::testing::Test {
    QStringList texts(const RecordingCanvas &canvas)
    {
        QStringList out;
        for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
            out << op.text;
        return out;
    }

    // Declared before translator because members are built in declaration order and the translator
    // is constructed from it.
    i18n::Dictionary dictionary;
    i18n::Translator translator{dictionary};
    base::FormatSettings format = base::FormatSettings::german();
};

}  // namespace

TEST_F(Print, RowsPassTheDateDirectionSalesAndFilterChoices)
{
    const std::vector<JournalRecord> records = {
        record("-", "Schraube", "01.12.2026", {{JCustomer, "Meier"}, {JDelivDate, "20.11.2026"}}),
        record("+", "Schraube", "05.12.2026", {{JCustomer, "Meier"}}),
        record("V", "Mutter", "06.12.2026", {{JCategory, "Bau"}}),
        record("S", "Mutter", "07.12.2026", {{JSupplier, "Lief"}, {JCostcenter, "K1"}}),
        record("-", "Haken", "", {}),
    };
    // Joins article plus kind for each record the settings accept, for example "Schraube-" and
    // "MutterV".
    auto printed = [&](const JournalPrintSettings &settings) {
        QStringList names;
        for (const JournalRecord &r : records)
            if (settings.accepts(r))
                names << r[JArticle] + r[JKind];
        return names.join(u',');
    };
    JournalPrintSettings all;
    EXPECT_EQ(printed(all), s("Schraube-,Schraube+,MutterV,MutterS,Haken-"));
    JournalPrintSettings range;
    range.from = QDate(2026, 12, 5);
    // A from date alone already drops the undated Haken record.
    EXPECT_EQ(printed(range), s("Schraube+,MutterV,MutterS")) << "an undated record has no place in a range";
    range.to = QDate(2026, 12, 6);
    EXPECT_EQ(printed(range), s("Schraube+,MutterV"));
    JournalPrintSettings delivery;
    delivery.byDeliveryDate = true;
    delivery.to = QDate(2026, 11, 30);
    // By delivery date, only the record that has one, 20.11.2026, lies on or before 30.11.
    EXPECT_EQ(printed(delivery), s("Schraube-"));
    JournalPrintSettings issues;
    issues.directions = JournalPrintSettings::Directions::IssuesOnly;
    // V and - count as issues; + and S count as receipts.
    EXPECT_EQ(printed(issues), s("Schraube-,MutterV,Haken-"));
    issues.directions = JournalPrintSettings::Directions::ReceiptsOnly;
    EXPECT_EQ(printed(issues), s("Schraube+,MutterS"));
    issues.salesOnly = true;
    // Of the receipts, only S is kept as a sale.
    EXPECT_EQ(printed(issues), s("MutterS"));
    const struct {
        // A pointer to member lets each case set a different string filter on fresh settings.
        QString JournalPrintSettings::*filter;
        const char *value;
        const char *expected;
    } filters[] = {
        {&JournalPrintSettings::customer, "Meier", "Schraube-,Schraube+"},
        {&JournalPrintSettings::article, "Mutter", "MutterV,MutterS"},
        {&JournalPrintSettings::category, "Bau", "MutterV"},
        {&JournalPrintSettings::supplier, "Lief", "MutterS"},
        {&JournalPrintSettings::costCentre, "K1", "MutterS"},
        {&JournalPrintSettings::customer, "Meie", ""},
    };
    for (const auto &f : filters) {
        JournalPrintSettings one;
        one.*(f.filter) = s(f.value);
        EXPECT_EQ(printed(one), s(f.expected)) << f.value;
    }
}

TEST_F(Print, TitleRowOnEveryPageKindsAsWordsAndTotalsPerRate)
{
    std::vector<JournalRecord> records;
    // 60 priced records, alternating S and V, with rate 19 for the first 40 and rate 7 for the
    // last 20.
    for (int i = 0; i < 60; ++i)
        records.push_back(record(i % 2 ? "V" : "S", "Schraube", "01.12.2026",
                                 {{JPrice, "10,00"}, {JBuyingPrice, "4,00"}, {JProfit, "6,00"},
                                  {JVat, "0,64"}, {JVat2, "1,60"}, {JVatRate, i < 40 ? "19" : "7"}}));
    // A - record whose price is no number.
    records.push_back(record("-", "Ohne Preis", "01.12.2026", {{JPrice, "x"}, {JVatRate, "19"}}));
    JournalPrintSettings settings;
    settings.columns.fill(false);
    for (int f : {JKind, JArticle, JPrice, JBuyingPrice, JProfit, JVat, JVat2})
        settings.columns[std::size_t(f)] = true;
    settings.spaltebuch.swap(0, 1);  // Article before Kind
    settings.from = QDate(2026, 12, 1);
    settings.to = QDate(2026, 12, 31);

    // The two-argument canvas is a preview; a 600-dot-high page at 100 dpi holds few rows, so 61
    // records need at least three pages.
    RecordingCanvas counter({1000, 600}, 100);
    const int pages = printJournal(counter, settings, records, translator, format, 1, false);
    ASSERT_GE(pages, 3);
    EXPECT_EQ(counter.opsOf(RecordingCanvas::Kind::NewPage).size(), 0u) << "the preview draws one page";

    RecordingCanvas printer({1000, 600}, 100, true);
    EXPECT_EQ(printJournal(printer, settings, records, translator, format, 1, true), pages);
    // Printing returns the same count and starts a new page between pages.
    EXPECT_EQ(printer.opsOf(RecordingCanvas::Kind::NewPage).size(), std::size_t(pages - 1));
    const QStringList all = texts(printer);
    EXPECT_EQ(all.front(), s("Buchungen vom 01.12.2026 bis 31.12.2026"));
    EXPECT_EQ(all.count(s("Artikel")), pages) << "the title row on every page";
    // After the swap, the Artikel title is drawn directly before the kind's title.
    EXPECT_EQ(all.indexOf(s("Artikel")) + 1, all.indexOf(s("Art"))) << "print order from spaltebuch";
    EXPECT_EQ(all.count(s("Verkauf")), 30);
    EXPECT_EQ(all.count(s("Storno")), 30);
    EXPECT_TRUE(all.contains(s("-")));
    // 60 × 10,00 = 600,00; purchase prices 60 × 4,00 = 240,00; profit 60 × 6,00 = 360,00.
    EXPECT_TRUE(all.contains(s("Gesamtbetrag: 600,00"))) << "a price that is no number adds nothing";
    EXPECT_TRUE(all.contains(s("Gesamtbetrag EK-Preise: 240,00")));
    EXPECT_TRUE(all.contains(s("Gesamter Gewinn: 360,00")));
    EXPECT_TRUE(all.contains(s("Gesamte MwSt.")));
    // The per-rate sums use JVat2 for Umstatzsteuer and JVat for Vorsteuer: 40 × 1,60 = 64,00 and
    // 40 × 0,64 = 25,60 at 19 %, and 20 × 1,60 = 32,00 and 20 × 0,64 = 12,80 at 7 %.
    EXPECT_TRUE(all.contains(s("Umstatzsteuer 19%: 64,00")));
    EXPECT_TRUE(all.contains(s("Vorsteuer 19%: 25,60")));
    EXPECT_TRUE(all.contains(s("Umstatzsteuer 7%: 32,00")));
    EXPECT_TRUE(all.contains(s("Vorsteuer 7%: 12,80")));

    // The preview of the last page holds the title row and the totals only there.
    RecordingCanvas last({1000, 600}, 100);
    printJournal(last, settings, records, translator, format, pages, false);
    EXPECT_TRUE(texts(last).contains(s("Artikel")));
    EXPECT_TRUE(texts(last).contains(s("Gesamte MwSt.")));
    // The dated heading is printed on page one only.
    EXPECT_FALSE(texts(last).contains(s("Buchungen vom 01.12.2026 bis 31.12.2026")));

    // Every printed text lies inside the margins.
    const int left = printing::mmToDots(15, 100), right = 1000 - left;
    for (const auto &op : printer.opsOf(RecordingCanvas::Kind::TextOut)) {
        EXPECT_GE(op.points[0].x, left);
        // Widths are measured with the recording canvas's own text measure.
        EXPECT_LE(op.points[0].x + printer.textWidth(op.text), right) << op.text.toStdString();
    }
}

TEST_F(Print, TotalsFollowTheirColumnsAndSwitches)
{
    const std::vector<JournalRecord> records = {record("-", "a", "01.12.2026", {{JPrice, "1,00"}})};
    // With the default columns, no totals line of any kind is printed.
    JournalPrintSettings settings;  // the default columns have no money column
    RecordingCanvas canvas;
    printJournal(canvas, settings, records, translator, format, 1, false);
    for (const QString &t : texts(canvas))
        EXPECT_FALSE(t.startsWith(s("Gesamt"))) << t.toStdString();
    settings.columns[JPrice] = true;
    // The price column is shown but its total is switched off.
    settings.totalPrice = false;
    // clear drops the recorded operations so each run is checked alone.
    canvas.clear();
    printJournal(canvas, settings, records, translator, format, 1, false);
    EXPECT_FALSE(texts(canvas).contains(s("Gesamtbetrag: 1,00")));
    settings.totalPrice = true;
    settings.gridLines = true;
    canvas.clear();
    printJournal(canvas, settings, records, translator, format, 1, false);
    EXPECT_TRUE(texts(canvas).contains(s("Gesamtbetrag: 1,00")));
    // Grid lines add rectangles to the recording.
    EXPECT_FALSE(canvas.opsOf(RecordingCanvas::Kind::Rectangle).empty());
}

TEST_F(Print, PdfReadsBackWithAnIndependentReader)
{
    // The PDF is read back by pdftotext; -layout keeps the columns and "-" sends the text to
    // standard output.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(tool.isEmpty()) << "install with: apt-get install -y poppler-utils";
    std::vector<JournalRecord> records;
    // 90 records need at least two pages; the first one carries umlauts to check that they survive
    // the PDF encoding.
    for (int i = 0; i < 90; ++i)
        records.push_back(record(i == 0 ? "V" : "-", i == 0 ? "Größe Ä" : "Schraube", "01.12.2026",
                                 {{JAmount, "2,00"}}));
    JournalPrintSettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.pdf"));
    printing::PdfCanvas pdf;
    ASSERT_TRUE(pdf.beginDoc(path));
    const int pages = printJournal(pdf, settings, records, translator, format, 1, true);
    ASSERT_TRUE(pdf.endDoc());
    EXPECT_GE(pages, 2);
    QProcess run;
    run.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits up to 30 seconds for the reader to finish.
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(text.contains(s("Buchungen"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("Größe Ä")));
    EXPECT_TRUE(text.contains(s("Verkauf")));
    // pdftotext ends each page with a form feed, so both counts must equal the page count.
    EXPECT_EQ(text.count(s("Artikel Nr.")), pages);
    EXPECT_EQ(text.count(u'\f'), pages);
}

TEST_F(Print, PreviewAndPrinterBreakPagesAtTheSameRowsAtEveryResolution)
{
    std::vector<JournalRecord> records;
    for (int i = 0; i < 230; ++i)
        records.push_back(record(i % 3 ? "-" : "+", QByteArray("Posten ").append(QByteArray::number(i)).constData(),
                                 "01.12.2026", {{JPrice, "1,25"}}));
    JournalPrintSettings settings;
    settings.columns[JPrice] = true;

    // Letter paper, whose size in dots is exact at every resolution.
    auto pagesOf = [&](int dpi, bool printing, int page) {
        // 8.5 inches gives a whole number of dots at 72, 300 and 600 dpi, for example 612 × 792 at
        // 72 dpi.
        RecordingCanvas canvas({int(8.5 * dpi), 11 * dpi}, dpi, printing);
        const int count = printJournal(canvas, settings, records, translator, format, page, printing);
        // Splits the "Posten" texts into one list per page at each NewPage; a preview yields a
        // single list.
        std::vector<QStringList> pages(1);
        for (const auto &op : canvas.ops()) {
            if (op.kind == RecordingCanvas::Kind::NewPage)
                pages.emplace_back();
            else if (op.kind == RecordingCanvas::Kind::TextOut && op.text.startsWith(s("Posten ")))
                pages.back() << op.text;
        }
        EXPECT_EQ(int(pages.size()), printing ? count : 1) << dpi;
        return std::make_pair(count, pages);
    };
    // Sizes whose line heights round differently at each resolution.
    for (double points : {7.0, 8.5, 10.0, 11.0, 13.0}) {
        SCOPED_TRACE(points);
        settings.font.pointSize = points;
        // The 300 dpi print is the reference every other resolution and each preview page is
        // compared with.
        const auto [count, printed] = pagesOf(300, true, 1);
        ASSERT_GE(count, 3);
        for (int dpi : {72, 300, 600}) {
            const auto [n, pages] = pagesOf(dpi, true, 1);
            EXPECT_EQ(n, count) << dpi;
            EXPECT_EQ(pages, printed) << dpi;
            for (int p = 1; p <= count; ++p)
                EXPECT_EQ(pagesOf(dpi, false, p).second.front(), printed[std::size_t(p - 1)]) << dpi << " page " << p;
        }
    }
}

TEST_F(Print, TheMarginIsTheSharedOneOnEverySide)
{
    const std::vector<JournalRecord> records = {record("-", "a", "01.12.2026")};
    JournalPrintSettings settings;
    // One inch is 100 dots on this 850 × 1100 page at 100 dpi.
    settings.margin = 25.4;  // one inch
    RecordingCanvas canvas({850, 1100}, 100);
    printJournal(canvas, settings, records, translator, format, 1, false);
    const auto ops = canvas.opsOf(RecordingCanvas::Kind::TextOut);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().points[0], (printing::Point{100, 100})) << "the heading at the margin's corner";
    const auto lines = canvas.opsOf(RecordingCanvas::Kind::LineTo);
    ASSERT_FALSE(lines.empty());
    // 850 - 100 = 750, the margin measured from the right edge.
    EXPECT_EQ(lines.front().points[0].x, 750) << "the title row's rule ends at the right margin";
}

TEST_F(Print, TotalsKeepTheDecimalsOfThePricesTheyAdd)
{
    JournalPrintSettings settings;
    for (int f : {JPrice, JBuyingPrice, JProfit, JVat2})
        settings.columns[std::size_t(f)] = true;
    auto totals = [&](std::initializer_list<std::pair<int, const char *>> one,
                      std::initializer_list<std::pair<int, const char *>> two) {
        const std::vector<JournalRecord> records = {record("-", "a", "01.12.2026", one),
                                                    record("-", "b", "01.12.2026", two)};
        RecordingCanvas canvas;
        printJournal(canvas, settings, records, translator, format, 1, false);
        QStringList found;
        for (const QString &t : texts(canvas))
            if (t.startsWith(s("Gesamt")) || t.startsWith(s("Umstatzsteuer")))
                found << t;
        return found.join(u'|');
    };
    // Prices booked with three decimals; the VAT is always booked with two.
    EXPECT_EQ(totals({{JPrice, "1,234"}, {JBuyingPrice, "0,500"}, {JProfit, "0,734"}, {JVat2, "0,20"}, {JVatRate, "19"}},
                     {{JPrice, "2,001"}, {JBuyingPrice, "1,000"}, {JProfit, "1,001"}, {JVat2, "0,32"}, {JVatRate, "19"}}),
              s("Gesamtbetrag: 3,235|Gesamtbetrag EK-Preise: 1,500|Gesamter Gewinn: 1,735|Gesamte MwSt."
                "|Umstatzsteuer 19%: 0,52"));
    // Two decimals, whole numbers and a mix show at least two.
    EXPECT_EQ(totals({{JPrice, "1"}}, {{JPrice, "2,5"}}).section(u'|', 0, 0), s("Gesamtbetrag: 3,50"));
    // 1,10 - 0,125 = 0,975 keeps the third decimal.
    EXPECT_EQ(totals({{JPrice, "1,10"}}, {{JPrice, "-0,125"}}).section(u'|', 0, 0), s("Gesamtbetrag: 0,975"));
}

TEST(JournalFilterValues, DistinctNonEmptyValuesOfEachListSorted)
{
    std::vector<JournalRecord> records(4);
    const char *customers[] = {"Zeta", "", "Äpfel AG", "Zeta"};
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i][JCustomer] = s(customers[i]);
        // Cost centres 10, 9, 8 and 7 are all distinct and non-empty.
        records[i][JCostcenter] = QString::number(10 - int(i));
    }
    records[2][JArticle] = s("Schraube");
    // List 0 holds customers, list 1 articles and list 4 cost centres; each is distinct, non-empty
    // and sorted by the collation locale.
    const auto lists = journalFilterValues(sourceOf(records), base::FormatSettings::german().collationLocale);
    // Under German collation "Äpfel AG" sorts before "Zeta", and the duplicate Zeta and the empty
    // name drop out.
    EXPECT_EQ(lists[0], (QStringList{s("Äpfel AG"), s("Zeta")}));
    EXPECT_EQ(lists[1], QStringList{s("Schraube")});
    EXPECT_TRUE(lists[2].isEmpty());
    EXPECT_TRUE(lists[3].isEmpty());
    EXPECT_EQ(lists[4].size(), 4);
    // No records give empty lists.
    EXPECT_TRUE(journalFilterValues({}, QLocale::c())[0].isEmpty());
}
