/*
 * Tests the inventory printout by checking which texts and shapes it records on a recording
 * canvas. The cases cover the heading, the user line, the chosen column titles and cell values,
 * page breaks in print and preview, shrinking a table that is slightly too wide, and keeping an
 * all-column table inside the margins. The fixture builds rows from generated articles through
 * buildInventory using German number formats. It then prints them through printInventory with a
 * fixed user and date, so each test can compare the recorded text operations in draw order against
 * exact strings.
 */
#include "core/booking/inventory_print.h"

#include "core/printing/recording_canvas.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using printing::RecordingCanvas;
using test::makeArticle;
using test::s;

namespace {

// Wide enough at 300 dpi for the default columns at the default font.
constexpr printing::Size kA3Landscape{4961, 3508};

struct InventoryPrint : ::testing::Test {
    // German formats make decimals use a comma and dates use dots, which is why the expected cells
    // read "3,00" and the heading reads "Inventur 13.12.2026".
    InventoryPrint() { ws().format = base::FormatSettings::german(); }
    app::Workspace &ws() { return *t.ws; }

    // Article i gets the name plus its index, article number 100 + i, stock 5 and maker Acme; for
    // example rowsOf(2) yields Schraube0/100 and Schraube1/101.
    std::vector<InventoryRow> rowsOf(int n, const QString &name = s("Schraube"))
    {
        ArticleList list;
        for (int i = 0; i < n; ++i)
            list.push_back(makeArticle(name + QString::number(i),
                                       {{ArtikelNr, QString::number(100 + i)}, {Menge, s("5")}, {Hersteller, s("Acme")}}));
        return buildInventory(list, ws().format);
    }
    // Fixes the user to "Petra" and the date to 13.12.2026 so headings are predictable; page and
    // printing choose between a full print and the preview of one page, and the result is the
    // total page count.
    int print(RecordingCanvas &canvas, const InventoryPrintSettings &settings, const std::vector<InventoryRow> &rows,
              int page = 1, bool printing = true, const printing::PrintSettings &paper = {})
    {
        return printInventory(canvas, settings, rows, s("Petra"), QDate(2026, 12, 13), paper, ws().translator,
                              ws().format, page, printing);
    }
    // Only TextOut operations are kept, in recorded order, so the index positions used in the
    // assertions follow the drawing order.
    static QStringList texts(const RecordingCanvas &canvas)
    {
        QStringList all;
        for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut))
            all << op.text;
        return all;
    }

    test::TempWorkspace t;
};

TEST_F(InventoryPrint, HeadingUserLineAndTheChosenColumns)
{
    std::vector<InventoryRow> rows = rowsOf(1);
    CountRequest request;
    request.quantity = test::dec("3");
    // Counting row 0 as 3 against its stock of 5 gives the Ist cell "3,00" and the difference 3 -
    // 5 = "-2,00".
    countInventoryRow(rows, 0, request, {}, ws().format);

    InventoryPrintSettings settings;
    settings.withUser = true;
    RecordingCanvas canvas(kA3Landscape, 300, true);
    ASSERT_EQ(print(canvas, settings, rows), 1);
    const QStringList all = texts(canvas);
    // Two heading lines (date heading and user line), then ten column titles, then the ten cells
    // of the single row.
    ASSERT_EQ(all.size(), 2 + 10 + 10);
    EXPECT_EQ(all[0], s("Inventur 13.12.2026"));
    // The user line is the translator's message 255 followed by a blank and the user name.
    EXPECT_EQ(all[1], ws().translator.message(255) + s(" Petra"));
    EXPECT_EQ(all.mid(2, 10), (QStringList{s("Artikelbezeichnung"), s("Artikel Nr."), s("Barcode"), s("Soll Bestand"),
                                           s("Ist Bestand"), s("EK Preis"), s("Summe"), s("Lagerplatz"),
                                           s("Mindestbestand"), s("Differenz")}));
    EXPECT_EQ(all.mid(12, 10), (QStringList{s("Schraube0"), s("100"), s(""), s("5"), s("3,00"), s(""), s("0"), s(""),
                                            s(""), s("-2,00")}));

    // Without the date and the user, with only the maker's column.
    settings = {};
    settings.heading = s("Lager A");
    settings.addDate = false;
    settings.columns.fill(false);
    // Column flags sit one place after the field constants, with slot 0 holding the name column,
    // as the next test shows when columns[0] brings up "Artikelbezeichnung".
    settings.columns[IMaker + 1] = true;
    RecordingCanvas plain(kA3Landscape, 300, true);
    print(plain, settings, rows);
    // With addDate off, the heading is the custom text alone, and without withUser there is no
    // user line.
    EXPECT_EQ(texts(plain), (QStringList{s("Lager A"), s("Hersteller"), s("Acme")}));
}

TEST_F(InventoryPrint, ALongCountRunsOverPagesAndThePreviewShowsTheSamePages)
{
    // 150 rows must need at least three A3 landscape pages at 300 dpi for the page checks below to
    // mean anything.
    const std::vector<InventoryRow> rows = rowsOf(150);
    const InventoryPrintSettings settings;
    RecordingCanvas canvas(kA3Landscape, 300, true);
    const int pages = print(canvas, settings, rows);
    ASSERT_GE(pages, 3);
    const QStringList all = texts(canvas);
    EXPECT_EQ(all.count(s("Soll Bestand")), pages);  // the title row on every page
    // A new page comes only between pages, never before the first one, hence pages - 1.
    EXPECT_EQ(int(canvas.opsOf(RecordingCanvas::Kind::NewPage).size()), pages - 1);
    EXPECT_TRUE(all.contains(s("Schraube149")));

    // A canvas built with false is a preview: asked for the last page it must still report the
    // total count while drawing only that page.
    RecordingCanvas preview(kA3Landscape, 300, false);
    EXPECT_EQ(print(preview, settings, rows, pages, false), pages);
    const QStringList last = texts(preview);
    ASSERT_FALSE(last.isEmpty());
    // The preview of a later page starts with the title row, because the dated heading appears
    // only on page one.
    EXPECT_EQ(last.first(), s("Artikelbezeichnung"));
    // Each row of the default columns draws ten texts, so the last row's name sits ten texts from
    // the end.
    EXPECT_EQ(last.mid(last.size() - 10, 1), QStringList{s("Schraube149")});
    EXPECT_TRUE(preview.opsOf(RecordingCanvas::Kind::NewPage).empty());
}

// A table a little too wide for the page is set smaller, not cut.
TEST_F(InventoryPrint, ATableALittleTooWideIsSetSmallerNotCut)
{
    const std::vector<InventoryRow> rows = rowsOf(2, QString(70, u'x'));
    InventoryPrintSettings settings;
    settings.columns.fill(false);
    settings.columns[0] = settings.columns[IArtNo + 1] = settings.columns[IBarcode + 1] = true;
    // The same width at 300 dpi as the 2480-dot page; 70-character names do not fit at the default
    // size.
    RecordingCanvas canvas({2480, 3508}, 300, true);  // A4 portrait
    print(canvas, settings, rows);
    const auto ops = canvas.opsOf(RecordingCanvas::Kind::TextOut);
    const QStringList all = texts(canvas);
    EXPECT_TRUE(all.contains(rows[1].name));
    EXPECT_TRUE(all.contains(s("Artikelbezeichnung")));
    const auto cell = std::find_if(ops.begin(), ops.end(), [&](const auto &op) { return op.text == rows[1].name; });
    ASSERT_NE(cell, ops.end());
    // The name cell must be drawn smaller than the default 12 points but not below 70 % of it,
    // that is at least 8.4 points.
    EXPECT_LT(cell->font.pointSize, 12);
    EXPECT_GE(cell->font.pointSize, 12 * 0.7);
}

// Every column on a narrow page: the table keeps inside the margins, a long
// name is cut to its column, titles wrap, and the grid draws one box per cell.
TEST_F(InventoryPrint, AWideTableStaysOnThePageWithItsGrid)
{
    const std::vector<InventoryRow> rows = rowsOf(3, s("Sechskantschraube mit sehr langer Bezeichnung "));
    InventoryPrintSettings settings;
    settings.columns.fill(true);
    settings.gridLines = true;
    const int width = 1240, dpi = 150;  // A4 portrait at 150 dpi
    RecordingCanvas canvas({width, 1754}, dpi, true);
    printing::PrintSettings paper;
    ASSERT_EQ(print(canvas, settings, rows, 1, true, paper), 1);
    // The right edge of the printable area in dots, taken from the default paper margins.
    const int right = width - paper.marginDots(dpi);
    for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::TextOut)) {
        // The date heading is skipped, since only the table is required to fit.
        if (op.text.startsWith(u"Inventur"))
            continue;
        // The recording canvas measures half an em per character.
        const int drawn = int(std::lround(op.text.size() * op.font.pointSize * dpi / 72.0 / 2));
        // One extra dot allows for the rounding of the estimate.
        EXPECT_LE(op.points[0].x + drawn, right + 1) << op.text.toStdString();
    }
    for (const auto &op : canvas.opsOf(RecordingCanvas::Kind::Rectangle))
        EXPECT_LE(op.rect.right, right + 1);
    // One title row plus three data rows, each drawing one box per column.
    EXPECT_EQ(canvas.opsOf(RecordingCanvas::Kind::Rectangle).size(), std::size_t(4 * InventoryPrintSettings::kColumns));
    const QStringList all = texts(canvas);
    // A squeezed title is broken at its blank rather than cut.
    EXPECT_TRUE(all.contains(s("Soll")));
    EXPECT_FALSE(all.contains(s("Soll Bestand")));
    // The narrow columns keep their texts; the long name gives way.
    for (const char *kept : {"101", "0", "5", "Acme"})
        EXPECT_TRUE(all.contains(s(kept))) << kept;
    // The full long name must not appear, yet a non-empty leading part of it must, which shows the
    // cell was cut to its column.
    EXPECT_FALSE(all.contains(rows[0].name));
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const QString &t) {
        return !t.isEmpty() && rows[0].name.startsWith(t);
    }));
}

}  // namespace
