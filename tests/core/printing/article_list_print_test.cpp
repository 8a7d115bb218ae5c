// The article list printout on the recording canvas.
#include "core/articles/column_titles.h"
#include "core/printing/article_list_print.h"
#include "core/printing/recording_canvas.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <map>

using namespace morvane;
using namespace morvane::printing;
using articles::Article;
using test::s;
namespace F = morvane::articles;

namespace {

// Builds an article with its name, number, barcode and quantity set, plus any further field and
// value pairs.
Article article(const char *name, const char *number, const char *barcode = "", const char *quantity = "1",
                std::initializer_list<std::pair<int, const char *>> more = {})
{
    Article a;
    a.name = s(name);
    a.setField(F::ArtikelNr, s(number));
    a.setField(F::Barcode, s(barcode));
    a.setField(F::Menge, s(quantity));
    for (const auto &[f, v] : more)
        a.setField(f, s(v));
    return a;
}

struct ListPrint : ::testing::Test {
    // Gives every print column its standard list title, points the input at the fixture's rows,
    // and fixes today's date so the heading text is predictable.
    ListPrint()
    {
        for (int k = 0; k < kPrintColumnCount; ++k)
            input.titles[std::size_t(k)] = articles::listColumnTitles()[std::size_t(k)];
        input.articles = &rows;
        input.today = QDate(2026, 12, 13);
    }

    // page chooses the page to draw, and printing false draws as a preview; the tests use the
    // return value as the page count.
    int print(RecordingCanvas &canvas, int page = 1, bool printing = true)
    {
        return printArticleList(canvas, settings, input, print_, translator, format, page, printing);
    }

    // The texts drawn, page by page.
    static std::vector<QStringList> pagesOf(const RecordingCanvas &canvas)
    {
        // Starts with one page and opens another at each NewPage op, so texts before the first
        // break land on page one.
        std::vector<QStringList> pages(1);
        for (const auto &op : canvas.ops()) {
            if (op.kind == RecordingCanvas::Kind::NewPage)
                pages.emplace_back();
            else if (op.kind == RecordingCanvas::Kind::TextOut)
                pages.back() << op.text;
        }
        return pages;
    }
    static QStringList texts(const RecordingCanvas &canvas)
    {
        QStringList all;
        for (const QStringList &page : pagesOf(canvas))
            all << page;
        return all;
    }
    // Returns the first text op with exactly this text, or nothing if there is none.
    static std::optional<RecordingCanvas::Op> textOp(const RecordingCanvas &canvas, const QString &text)
    {
        for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
            if (op.text == text)
                return op;
        return std::nullopt;
    }

    articles::ArticleList rows;
    ArticleListSettings settings;
    ArticleListInput input;
    PrintSettings print_;
    i18n::Dictionary dictionary;
    // The translator refers to the fixture's empty dictionary, and the tests expect the captions
    // in German.
    i18n::Translator translator{dictionary};
    // German formatting gives the comma decimals and dot thousands seen in the expected sums.
    base::FormatSettings format = base::FormatSettings::german();
};

// A4 at 300 dpi.
constexpr Size kA4{2480, 3508};

}  // namespace

TEST_F(ListPrint, DefaultsPrintTheHeadingBoldTitlesAndEan13PicturesOfTheirSize)
{
    // Both rows carry the same barcode so that the bar rectangles of the first row can be measured
    // against the second row's position.
    rows = {article("Schraube", "1", "4006381333931"), article("Mutter", "2", "4006381333931")};
    RecordingCanvas canvas(kA4, 300, true);
    EXPECT_EQ(print(canvas), 1);

    const QStringList all = texts(canvas);
    ASSERT_GE(all.size(), 5);
    // The heading is the list title followed by today's date in German format.
    EXPECT_EQ(all[0], s("Artikelliste 13.12.2026"));
    const QStringList titles = {s("Artikelbezeichnung"), s("Artikel Nr."), s("Menge")};
    for (const QString &title : titles) {
        const auto op = textOp(canvas, title);
        ASSERT_TRUE(op) << title.toStdString();
        EXPECT_TRUE(op->font.bold) << title.toStdString();
    }
    EXPECT_FALSE(all.contains(s("4006381333931"))) << "the barcode prints as a picture, not as text";
    EXPECT_TRUE(all.contains(s("Barcode")));

    // Both rows carry a barcode 35 x 15 mm one millimetre under the row's top.
    const auto first = textOp(canvas, s("Schraube")), second = textOp(canvas, s("Mutter"));
    ASSERT_TRUE(first && second);
    // 200 dots at 300 dpi is about 17 mm.
    EXPECT_GE(second->points[0].y - first->points[0].y, 200) << "a row is at least 17 mm high";
    const auto barsX = textOp(canvas, s("Barcode"))->points[0].x;
    // Starts as an inverted rectangle so that the first filled rectangle sets every edge.
    Rect bars{1 << 30, 1 << 30, -1, -1};
    for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::FillRect)) {
        // Only rectangles starting no lower than the second row's text, which belong to the first
        // row's barcode, are gathered.
        if (op.rect.top > second->points[0].y)
            continue;
        bars.left = std::min(bars.left, op.rect.left);
        bars.top = std::min(bars.top, op.rect.top);
        bars.right = std::max(bars.right, op.rect.right);
        bars.bottom = std::max(bars.bottom, op.rect.bottom);
    }
    EXPECT_EQ(bars.left, barsX);
    // The bars begin exactly at the barcode column's left edge and one millimetre below the row's
    // text top.
    EXPECT_EQ(bars.top, first->points[0].y + mmToDots(1, 300));
    EXPECT_LE(bars.right, barsX + mmToDots(35, 300));
    EXPECT_LE(bars.bottom, bars.top + mmToDots(15, 300));
    // The bars must also take up more than 30 of their 35 mm.
    EXPECT_GT(bars.width(), mmToDots(30, 300)) << "the bars fill the width they were given";
}

TEST_F(ListPrint, AnEmptyListPrintsHeadingTitlesAndASumOfZero)
{
    settings.stockValueSum = true;
    RecordingCanvas canvas(kA4, 300, true);
    EXPECT_EQ(print(canvas), 1);
    // Only the heading, the default column titles and the sum appear, with zero formatted as
    // currency.
    EXPECT_EQ(texts(canvas), (QStringList{s("Artikelliste 13.12.2026"), s("Artikelbezeichnung"), s("Artikel Nr."),
                                          s("Barcode"), s("Menge"), s("Wert des Bestandes: 0,00 €")}));
}

TEST_F(ListPrint, RowFiltersAndMarkedRows)
{
    // Row d's number holds a line break, so only its first line, "2", takes part in the number
    // comparison.
    rows = {article("a", "10", "B1", "1", {{F::Lagerplatz, "Halle"}, {F::Kategorie, "Holz"}}),
            article("b", "9", "B2", "1", {{F::Lagerplatz, "Keller"}, {F::Kategorie, "Holz"}}),
            article("c", "", "", "1", {{F::Lagerplatz, "Halle"}, {F::Kategorie, "Metall"}}),
            article("d", "2\r\n95", "B3")};
    struct Case {
        const char *what;
        std::function<void(ArticleListSettings &, std::vector<bool> &)> set;
        QStringList printed;
        QStringList filterLines;
    };
    // Number bounds compare as texts: from "1" to "5" lets "10" and "2" through but not "9" or the
    // empty number. A place filter overrides both the category and the number range, and marks
    // apply before the category.
    const Case cases[] = {
        {"nothing chosen", [](auto &, auto &) {}, {"a", "b", "c", "d"}, {}},
        {"both number bounds empty", [](auto &t, auto &) { t.numberFilter = true; }, {"a", "b", "c", "d"}, {}},
        {"an empty upper bound lets only empty keys through",
         [](auto &t, auto &) { t.numberFilter = true, t.numberFrom = s("1"); }, {}, {}},
        {"only the lower bound empty", [](auto &t, auto &) { t.numberFilter = true, t.numberTo = s("2"); },
         {"a", "c", "d"}, {}},
        {"texts compare code unit by code unit, first number line only",
         [](auto &t, auto &) { t.numberFilter = true, t.numberFrom = s("1"), t.numberTo = s("5"); }, {"a", "d"}, {}},
        {"barcode instead of number",
         [](auto &t, auto &) { t.numberFilter = true, t.filterByBarcode = true, t.numberFrom = s("B2"),
                                t.numberTo = s("B3"); },
         {"b", "d"}, {}},
        {"category", [](auto &t, auto &) { t.categoryFilter = true, t.category = s("Holz"); }, {"a", "b"},
         {"Kategorie: Holz"}},
        {"place and category: only the place filters, both lines print",
         [](auto &t, auto &) { t.placeFilter = true, t.place = s("Halle"), t.categoryFilter = true,
                                t.category = s("Holz"); },
         {"a", "c"}, {"Lagerplatz: Halle", "Kategorie: Holz"}},
        {"place before the number range",
         [](auto &t, auto &) { t.placeFilter = true, t.place = s("Keller"), t.numberFilter = true,
                                t.numberFrom = s("x"); },
         {"b"}, {"Lagerplatz: Keller"}},
        {"marked rows only, then the filter",
         [](auto &t, auto &m) { t.markedOnly = true, m = {true, true, false, true}, t.categoryFilter = true,
                                 t.category = s("Holz"); },
         {"a", "b"}, {"Kategorie: Holz"}},
    };
    // Each case starts from default settings with only the name column, so the texts are the
    // filter lines, the one title and the chosen names.
    for (const Case &c : cases) {
        settings = {};
        settings.columns.fill(false);
        settings.columns[0] = true;
        input.marked.clear();
        c.set(settings, input.marked);
        RecordingCanvas canvas(kA4, 300, true);
        print(canvas);
        QStringList got = texts(canvas);
        got.removeFirst();  // the heading
        QStringList expected = c.filterLines;
        expected << s("Artikelbezeichnung") << c.printed;
        EXPECT_EQ(got, expected) << c.what;
    }
}

TEST_F(ListPrint, StockValueSumIsExactOverAllRowsWhateverIsPrinted)
{
    // The sum covers every row: 0,10 + 0,20 + 1234,005 = 1234,305, which prints as 1.234,31.
    rows = {article("a", "1", "", "1", {{F::Wert, "0,10"}, {F::Kategorie, "x"}}),
            article("b", "2", "", "1", {{F::Wert, "0,20"}}),
            article("c", "3", "", "1", {{F::Wert, "1.234,5"}}),  // not a number: adds nothing, prints empty
            article("d", "4", "", "1", {{F::Wert, "1234,005"}})};
    settings.columns.fill(false);
    settings.columns[printColumnOf(F::Wert)] = true;
    settings.stockValueSum = true;
    settings.categoryFilter = true;
    settings.category = s("y");
    RecordingCanvas canvas(kA4, 300, true);
    print(canvas);
    // The category "y" matches no row, so no row prints, yet the sum still covers all four.
    EXPECT_EQ(texts(canvas).last(), s("Wert des Bestandes: 1.234,31 €"));

    settings.categoryFilter = false;
    canvas.clear();
    print(canvas);
    const QStringList all = texts(canvas);
    // Each value prints rounded to cents, so 1234,005 becomes 1.234,01.
    for (const char *value : {"0,10 €", "0,20 €", "1.234,01 €"})
        EXPECT_TRUE(all.contains(s(value))) << value;
    EXPECT_FALSE(all.contains(s("1.234,5")));
}

TEST_F(ListPrint, CurrencyFollowsTheFormat)
{
    struct Case { const char *value; int form; const char *expect; };
    // Forms 0 and 2 put the euro sign before the number and 1 and 3 after it, with 2 and 3 adding
    // a blank. The rounding goes half away from zero: -…,125 becomes ,13, and 999,995 carries to
    // 1.000,00.
    const Case cases[] = {
        {"0", 3, "0,00 €"},           {"-1234567,125", 3, "-1.234.567,13 €"}, {"999,995", 0, "€1.000,00"},
        {"12,5", 1, "12,50€"},        {"100", 2, "€ 100,00"},
    };
    for (const Case &c : cases) {
        format.currencyFormat = c.form;
        // The text is parsed with a comma as the decimal separator, and the dereference relies on
        // every case text parsing.
        EXPECT_EQ(currencyText(*base::Decimal::parse(s(c.value), u','), format), s(c.expect)) << c.value;
    }
}

TEST_F(ListPrint, NarrowColumnsWrapCharacterByCharacter)
{
    // The picture column alone is wider than the page, so the name column
    // gets a negative width: an empty first line, then one character each.
    rows = {article("abc", "1", "", "1", {{F::Bild, "/no/such/picture.png"}})};
    settings.columns.fill(false);
    settings.columns[0] = true;
    settings.columns[printColumnOf(F::Bild)] = true;
    print_.pictureWidth = 300;
    RecordingCanvas canvas(kA4, 300, true);
    print(canvas);
    std::vector<RecordingCanvas::Op> name;
    // The body font and the y bound together keep only the row's name lines, leaving out the
    // heading and titles.
    for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
        if (op.font == print_.bodyFont && op.points[0].y > 400)
            name.push_back(op);
    // An empty first line, then one line for each character of "abc".
    ASSERT_EQ(name.size(), 4u);
    EXPECT_EQ(name[0].text, QString());
    EXPECT_EQ(name[1].text, s("a"));
    EXPECT_EQ(name[3].text, s("c"));
    EXPECT_GT(name[1].points[0].y, name[0].points[0].y);
    EXPECT_TRUE(canvas.opsOf(RecordingCanvas::Kind::StretchDraw).empty()) << "a missing picture leaves its cell empty";

    // A text wider than its limited column wraps where the next character
    // would cross the column's edge.
    rows = {article("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "1")};
    settings.columns[printColumnOf(F::Bild)] = false;
    print_.maxColumnWidthOn = true;
    print_.maxColumnWidth = 21.5;  // ten characters of 12 pt on the recording canvas
    canvas.clear();
    print(canvas);
    const QStringList all = texts(canvas);
    // Thirty characters at ten per line give three full lines.
    EXPECT_EQ(all.count(s("aaaaaaaaaa")), 3) << all.join(u'|').toStdString();
}

TEST_F(ListPrint, PicturesKeepTheirAspectWithinBothMaxima)
{
    // A 400 by 100 picture of zero bytes, three bytes per pixel.
    Image wide{400, 100, std::vector<std::uint8_t>(400 * 100 * 3, 0)};
    // Only "wide.png" loads; any other path yields an empty image, and row q has no picture at
    // all.
    input.loadPicture = [&](const QString &path) { return path == s("wide.png") ? wide : Image{}; };
    // Only the first line of the picture field is used as the path.
    rows = {article("p", "1", "", "1", {{F::Bild, "wide.png\r\nsecond line"}}), article("q", "2")};
    settings.columns.fill(false);
    settings.columns[0] = true;
    settings.columns[printColumnOf(F::Bild)] = true;
    RecordingCanvas canvas(kA4, 300, true);
    print(canvas);
    const auto pictures = canvas.opsOf(RecordingCanvas::Kind::StretchDraw);
    ASSERT_EQ(pictures.size(), 1u);
    const Rect r = pictures[0].rect;
    // The width limit of 25 mm applies, and the height follows the 4:1 shape, 100 × width / 400.
    EXPECT_EQ(r.width(), mmToDots(25, 300));
    EXPECT_EQ(r.height(), 100 * r.width() / 400);
    const int rowTop = textOp(canvas, s("p"))->points[0].y;
    EXPECT_EQ(r.top, rowTop + mmToDots(1, 300));
    // The row height follows the picture limit rather than the scaled picture: at least 27 mm,
    // allowing one dot for rounding.
    EXPECT_GE(textOp(canvas, s("q"))->points[0].y - rowTop, mmToDots(27, 300) - 1)
        << "a row with a picture is as high as the picture size and 2 mm";
}

TEST_F(ListPrint, ARowTallerThanThePageIsDrawnWhereItStarts)
{
    rows = {article("first", "1"), article("tall", "2"), article("after", "3")};
    settings.columns.fill(false);
    settings.columns[0] = true;
    settings.columns[printColumnOf(F::Bild)] = true;
    rows[1].setField(F::Bild, s("x"));
    // Row two reserves a picture height of 500 on a page only 1200 dots high, yet it still prints
    // on page one where it starts, and page two begins with the titles and the next row.
    print_.pictureHeight = 500;
    RecordingCanvas canvas({2480, 1200}, 300, true);
    EXPECT_EQ(print(canvas), 2);
    const auto pages = pagesOf(canvas);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].contains(s("first")) && pages[0].contains(s("tall")));
    EXPECT_EQ(pages[1], (QStringList{s("Artikelbezeichnung"), s("Bild"), s("after")}));
}

TEST_F(ListPrint, PreviewAndPrinterBreakPagesAtTheSameRowsAtEveryResolution)
{
    // Every seventh quantity, counting from i = 0, is a longer text that wraps in the limited
    // column.
    for (int i = 0; i < 150; ++i)
        rows.push_back(article(QByteArray("Posten ").append(QByteArray::number(i)).constData(),
                               QByteArray::number(1000 + i).constData(), "", i % 7 ? "3" : "wrapped text here"));
    settings.columns[printColumnOf(F::Barcode)] = false;
    settings.stockValueSum = true;
    print_.maxColumnWidthOn = true;
    print_.maxColumnWidth = 12;
    // Draws on a canvas 8.5 by 11 inches at the given resolution and returns the page count with
    // the texts of each page; previews are read by their first page.
    auto run = [&](int dpi, int page, bool printing) {
        RecordingCanvas canvas({int(8.5 * dpi), 11 * dpi}, dpi, printing);
        const int count = print(canvas, page, printing);
        return std::make_pair(count, pagesOf(canvas));
    };
    // Each body font size changes the row heights, so the page breaks must agree across
    // resolutions for every size.
    for (double points : {7.0, 8.5, 11.0, 13.0}) {
        SCOPED_TRACE(points);
        print_.bodyFont.pointSize = points;
        // The 300-dpi printout is the reference for the other resolutions and for the previews.
        const auto [count, printed] = run(300, 1, true);
        ASSERT_GE(count, 3);
        for (int dpi : {72, 300, 600}) {
            const auto [n, pages] = run(dpi, 1, true);
            EXPECT_EQ(n, count) << dpi;
            EXPECT_EQ(pages, printed) << dpi;
            for (int p = 1; p <= count; ++p)
                EXPECT_EQ(run(dpi, p, false).second.front(), printed[std::size_t(p - 1)]) << dpi << " page " << p;
        }
        EXPECT_TRUE(run(300, count + 1, false).second.front().isEmpty()) << "a page after the last is white";
    }
}

TEST_F(ListPrint, GridLinesFrameEveryPrintedCell)
{
    rows = {article("a", "1")};
    settings.columns.fill(false);
    // Two cells in one row: the name and the number.
    settings.columns[0] = settings.columns[printColumnOf(F::ArtikelNr)] = true;
    settings.gridLines = true;
    RecordingCanvas canvas(kA4, 300, true);
    print(canvas);
    const auto lines = canvas.opsOf(RecordingCanvas::Kind::LineTo);
    ASSERT_EQ(lines.size(), 8u) << "four sides of each of two cells";
    EXPECT_EQ(lines[0].pen.width, mmToDots(0.25, 300));
    // Lines come four per cell, and the third line of the first cell starts where the first line
    // of the second cell does.
    EXPECT_EQ(lines[2].points[0], lines[4].points[0]) << "neighbouring cells share their vertical line";
}

TEST_F(ListPrint, StockOfDayShowsTheTracedQuantityAndItsValues)
{
    rows = {article("a", "1", "", "10", {{F::EkPreis, "2,5"}, {F::VkPreis, "4"}}),
            article("b", "2", "", "viele", {{F::EkPreis, "1"}}),
            article("c", "3", "", "5", {{F::EkPreis, "3"}})};
    // The traced quantities replace the stored ones for the chosen day: 7 instead of 10 for a,
    // none for b, and 5 for c.
    input.traced = {base::Decimal::fromInt(7), std::nullopt, base::Decimal::fromInt(5)};
    settings.columns.fill(false);
    settings.columns[0] = true;
    for (int f : {F::Menge, F::Wert, F::GesamtVk})
        settings.columns[printColumnOf(f)] = true;
    settings.stockValueSum = true;
    settings.stockOfDay = true;
    settings.day = QDate(2026, 12, 1);
    RecordingCanvas canvas(kA4, 300, true);
    print(canvas);
    QStringList all = texts(canvas);
    const qsizetype a = all.indexOf(s("a")), b = all.indexOf(s("b"));
    ASSERT_GE(a, 0);
    // For a: quantity 7, value 7 × 2,5 = 17,50 and sales total 7 × 4 = 28,00.
    EXPECT_EQ(all.mid(a, 4), (QStringList{s("a"), s("7"), s("17,50 €"), s("28,00 €")}));
    // A quantity that is not a number prints empty and adds nothing, instead
    // of taking the row before's stock.
    EXPECT_EQ(all.mid(b, 2), (QStringList{s("b"), s("c")}));
    // The sum is 17,50 for a plus 5 × 3 = 15,00 for c, with nothing added for b.
    EXPECT_EQ(all.last(), s("Wert des Bestandes: 32,50 €"));
}
