/*
 * Tests the order journal view and the printed order list. filteredOrders keeps stored order
 * records by text and date range and can sort them by article, and ordersCsv exports them.
 * printOrderList draws the articles to order onto a RecordingCanvas, whose recorded text
 * operations and page breaks are checked for positions, repeated headers and page count.
 */
#include "core/purchasing/order_journal_view.h"
#include "core/purchasing/order_list_print.h"

#include "core/printing/recording_canvas.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::purchasing;
using test::s;

namespace {

StoredOrder order(const char *kind, const char *article, const char *date)
{
    StoredOrder o;
    // Every record gets the same barcode, number, amounts, time and user, so only kind, article
    // and date tell them apart.
    o.record = {s(kind), s(article), s("4001"), s("N-1"), s("5"), s("5,00"), s(date), s("12:00:00"), s("Erika")};
    return o;
}

TEST(OrderJournalView, TextAndDateFiltersAndSorting)
{
    const std::vector<StoredOrder> all{order("B", "Schraube", "10.12.2026"), order("B", "Mutter", "01.12.2026"),
                                       order("S", "Schraube", "kein Datum"), order("B", "anker", "11.12.2026")};
    const base::FormatSettings format = base::FormatSettings::german();
    // Turns a result into 'article/kind' strings, so both order and membership are compared in one
    // go.
    auto names = [](const std::vector<StoredOrder> &orders) {
        QStringList out;
        for (const StoredOrder &o : orders)
            out << o.record[OArticle] + u'/' + o.record[OKind];
        return out;
    };
    struct Case {
        OrderJournalFilter filter;
        QStringList expect;
    };
    // The filter fields are, in order: the search text, whether the date range applies, its first
    // and last day, and whether to sort by article. When sorted, 'anker' comes after the
    // capitalised names.
    const Case cases[] = {
        {{}, {s("Schraube/B"), s("Mutter/B"), s("Schraube/S"), s("anker/B")}},
        // any field, case-sensitive
        {{s("Schraube")}, {s("Schraube/B"), s("Schraube/S")}},
        {{s("schraube")}, {}},
        {{s("S")}, {s("Schraube/B"), s("Schraube/S")}},
        // both limits inclusive; a date that cannot be read is hidden
        {{{}, true, QDate(2026, 12, 1), QDate(2026, 12, 10)}, {s("Schraube/B"), s("Mutter/B")}},
        {{s("Schraube"), true, QDate(2026, 12, 1), QDate(2026, 12, 31)}, {s("Schraube/B")}},
        // by article, stable within one article
        {{{}, false, {}, {}, true}, {s("Mutter/B"), s("Schraube/B"), s("Schraube/S"), s("anker/B")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(filteredOrders(all, c.filter, format)), c.expect) << c.filter.text.toStdString();
}

TEST(OrderJournalView, CsvQuotesAndEscapes)
{
    StoredOrder tricky = order("B", "Rohr 1/2\"", "10.12.2026");
    // The article holds a double quote and the user a CR LF, to test both escapes.
    tricky.record[OUser] = s("Anna\r\nB");
    // With a header every field is quoted, inner quotes are doubled, and a CR LF inside a field
    // becomes its backslash sequence, so each record stays on one line ending in CR LF.
    EXPECT_EQ(ordersCsv({tricky}, u',', true),
              QByteArray("\"Kind\",\"Article\",\"Barcode\",\"Art.no.\",\"Amount\",\"New amount\",\"Date\",\"Time\",\"User\"\r\n"
                         "\"B\",\"Rohr 1/2\"\"\",\"4001\",\"N-1\",\"5\",\"5,00\",\"10.12.2026\",\"12:00:00\",\"Anna\\r\\nB\"\r\n"));
    // No records and no header give empty output.
    EXPECT_EQ(ordersCsv({}, u';', false), QByteArray());
}

TEST(OrderListPrint, ColumnsStartThreeMillimetresApartAndPagesRepeatTheHeader)
{
    test::TempWorkspace t;
    app::Workspace &ws = *t.ws;
    ws.format = base::FormatSettings::german();
    // Thirty articles with stock 3. Odd indexes have minimum 10 and need ordering, even ones have
    // minimum 1 and do not, which leaves 15 list lines.
    for (int i = 0; i < 30; ++i)
        ws.articles.push_back(test::makeArticle(
            s("Artikel %1").arg(i), {{articles::Menge, s("3")}, {articles::Mindestbestand, s(i % 2 ? "10" : "1")},
                                     {articles::Bestellmenge, s("12")}, {articles::LieferantenEmail, s("l@x.de")},
                                     {articles::Hersteller, s("ACME")}}));
    OrderListSettings settings;
    // The manufacturer column replaces the supplier column, and the barcode column is switched
    // off.
    settings.manufacturerInsteadOfSupplier = true;
    settings.columns[OrderListSettings::Barcode] = false;
    printing::PrintSettings print;
    // 15 list lines: a page that holds the title, the header and ten of them.
    printing::RecordingCanvas canvas({2000, 0}, 300);
    // The first canvas only measures one line height at 300 dpi; the real canvas is then made
    // exactly as tall as both margins plus 14 lines.
    const int lineHeight = canvas.textHeight(s("L"));
    canvas = printing::RecordingCanvas({2000, 2 * print.marginDots(300) + 14 * lineHeight}, 300);
    // Page 0 with the last argument true draws every page; the result is the page count.
    const int pages = printOrderList(canvas, ws, settings, print, 0, true);
    EXPECT_EQ(pages, 2);
    QStringList texts;
    std::vector<int> xs;
    for (const auto &op : canvas.opsOf(printing::RecordingCanvas::Kind::TextOut)) {
        texts << op.text;
        xs.push_back(op.points[0].x);
    }
    EXPECT_EQ(texts.value(0), s("Bestellliste 11.12.2026"));
    EXPECT_EQ(texts.count(s("Bestellmenge")), 2);  // once per page
    EXPECT_EQ(texts.count(s("Hersteller")), 2);
    // '12' is the fixed order quantity of each of the 15 listed articles.
    EXPECT_EQ(texts.count(s("12")), 15);
    // Supplier addresses are not printed, since the manufacturer column replaces them.
    EXPECT_EQ(texts.count(s("l@x.de")), 0);
    // Two pages need exactly one page break.
    EXPECT_EQ(canvas.opsOf(printing::RecordingCanvas::Kind::NewPage).size(), 1u);
    // The second column starts after the widest name plus 3 mm.
    const int m = print.marginDots(300);
    const int nameWidth = canvas.textWidth(s("Artikel 29"));
    // Text op 0 is the title, and ops 1 and 2 are the first two header cells. 3 mm at 300 dpi is
    // lround(900 / 25.39995) = 35 dots.
    EXPECT_EQ(xs.at(1), m);
    EXPECT_EQ(xs.at(2), m + nameWidth + int(std::lround(300 * 3 / 25.39995)));
    // The preview draws one page alone; together they are the printout.
    std::size_t previewed = 0;
    for (int page : {1, 2}) {
        // Each preview canvas is as tall as one printed page.
        printing::RecordingCanvas preview({2000, 2 * m + 14 * lineHeight}, 300);
        // Drawing a single page still returns the total page count of 2 and never starts a new
        // page.
        EXPECT_EQ(printOrderList(preview, ws, settings, print, page, false), 2);
        EXPECT_TRUE(preview.opsOf(printing::RecordingCanvas::Kind::NewPage).empty());
        const auto ops = preview.opsOf(printing::RecordingCanvas::Kind::TextOut);
        // On page 1 the title comes first, so the first header cell is op 1; page 2 begins with
        // the repeated header.
        EXPECT_EQ(ops.at(page == 1 ? 1 : 0).text, s("Artikel")) << page;
        previewed += ops.size();
    }
    // The two previews together draw exactly as many texts as the full printout.
    EXPECT_EQ(previewed, std::size_t(texts.size()));
}

}  // namespace
