/*
 * Checks the label sheet layout by letting outputbarcodes draw jobs onto a RecordingCanvas and
 * reading the recorded drawing operations back. sheet() and articlesNamed() build the settings and
 * the articles. landed() turns each printed article name into a page and a slot, using the fixed
 * 767 by 413 dot pitch of that sheet. The cases cover page breaks, skipped places, single-page
 * previews, stacked, wrapped, styled and freely placed texts, the on-screen centring guide,
 * unreadable pictures, and how labelItemOf fills a LabelItem from an article's fields.
 */
#include "core/printing/label_layout.h"
#include "core/printing/recording_canvas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace morvane::printing;

namespace {

using Kind = RecordingCanvas::Kind;

// A4 at 300 dpi, as a printer reports it.
constexpr Size kA4{2480, 3508};

// Labels 60 x 30 mm with 5 mm margins and gaps: at 300 dpi the first label
// starts at 59, 59 and the next ones follow 767 dots to the right and 413
// dots down (59 + 708 and 59 + 354).
LabelSettings sheet(int rows, int columns, int count, int skip)
{
    LabelSettings s;
    // Rows and columns per sheet. The cases below bear out that Anzahl is how many labels each
    // article gets and sprung how many places stay empty before the first label.
    s.problatt = rows;
    s.problattnebeneinander = columns;
    s.Anzahl = count;
    s.sprung = skip;
    s.randed = 5;
    s.randyed = 5;
    s.abstandx = 5;
    s.abstandy = 5;
    s.breited = 60;
    s.hoched = 30;
    s.typeIndex = 7;  // Code 128 takes any of the texts below
    // Only the name text is switched on, so the only TextOut ops starting with "Art" are the
    // article names that landed() looks for.
    s.texts[ltName].on = true;
    return s;
}

// Article i is named "Art<i>" and gets the barcode 1000 + i, so every label's name tells which
// article it came from.
LabelJob articlesNamed(int n)
{
    LabelJob job;
    for (int i = 0; i < n; ++i) {
        LabelItem item;
        item.name = QStringLiteral("Art%1").arg(i);
        item.barcode = QStringLiteral("%1").arg(1000 + i);
        job.items.push_back(item);
    }
    return job;
}

// Where a label landed: its page and its place counted row by row, found
// from the article name printed under its barcode.
struct Landed {
    QString name;
    int page;
    int slot;
    // Defaulted equality compares name, page and slot, so comparing vectors also checks the order
    // in which labels were drawn.
    friend bool operator==(const Landed &, const Landed &) = default;
};

std::ostream &operator<<(std::ostream &os, const Landed &l)
{
    return os << l.name.toStdString() << "@" << l.page << ":" << l.slot;
}

// Walks the ops in drawing order and counts NewPage ops from page 1. For each article name it
// takes away the first label's origin (59, 59) and, for y, the 354-dot barcode area; what remains
// must be whole pitches. Example with 3 columns: a name at (826, 826) gives x 767 and y 413, so
// row 1, column 1, slot 1 * 3 + 1 = 4.
std::vector<Landed> landed(const RecordingCanvas &canvas, int columns)
{
    std::vector<Landed> out;
    int page = 1;
    for (const auto &op : canvas.ops()) {
        if (op.kind == Kind::NewPage)
            ++page;
        if (op.kind != Kind::TextOut || !op.text.startsWith(QLatin1String("Art")))
            continue;
        const int x = op.points[0].x - 59;
        const int y = op.points[0].y - 59 - 354;  // the name sits under the barcode area
        // EXPECT, not ASSERT, so a name off the grid is reported and still listed, with its slot
        // taken from the truncating division.
        EXPECT_EQ(x % 767, 0) << op.text.toStdString();
        EXPECT_EQ(y % 413, 0) << op.text.toStdString();
        out.push_back({op.text, page, y / 413 * columns + x / 767});
    }
    return out;
}

TEST(LabelLayout, PlacesLabelsOnTheSheetAsTheWorkedLayoutsShow)
{
    struct Case {
        const char *what;
        int rows, columns, count, skip, articles;
        std::vector<Landed> expected;
        int pages;
    };
    std::vector<Landed> full;
    for (int i = 0; i < 24; ++i)
        full.push_back({QStringLiteral("Art%1").arg(i), 1, i});
    // Traced: a 2 x 3 sheet has 6 places, so skip 5 puts the first label in slot 5 and the second
    // wraps to slot 0 of page 2. A 1 x 2 sheet with skip 3 passes both places of page 1 and slot 0
    // of page 2, so page 1 stays blank. No articles still give one page.
    const Case cases[] = {
        {"3x8, 2 each, skip 5, two articles: one page", 8, 3, 2, 5, 2,
         {{"Art0", 1, 5}, {"Art0", 1, 6}, {"Art1", 1, 7}, {"Art1", 1, 8}}, 1},
        {"24 labels on 24 places: no empty page", 8, 3, 1, 0, 24, full, 1},
        {"6 per page, 2 of one article, skip 5: second label on page 2", 2, 3, 2, 5, 1,
         {{"Art0", 1, 5}, {"Art0", 2, 0}}, 2},
        {"one label per page (label printer)", 1, 1, 3, 0, 1, {{"Art0", 1, 0}, {"Art0", 2, 0}, {"Art0", 3, 0}}, 3},
        {"skipping past a whole page leaves it blank", 1, 2, 1, 3, 1, {{"Art0", 2, 1}}, 2},
        {"no articles: one empty page", 8, 3, 1, 0, 0, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The third argument says whether the canvas is a printer; the centring test flips it.
        RecordingCanvas canvas(kA4, 300, true);
        // Page 1 with the last argument true draws the whole job with NewPage between pages; the
        // return value is the page count.
        const int pages = outputbarcodes(canvas, articlesNamed(c.articles), sheet(c.rows, c.columns, c.count, c.skip),
                                         1, true);
        EXPECT_EQ(landed(canvas, c.columns), c.expected);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(int(canvas.opsOf(Kind::NewPage).size()), c.pages - 1);
    }
}

TEST(LabelLayout, PreviewOfAPageDrawsOnlyThatPage)
{
    // 6 places a page, skip 5, three labels: slot 5 of page 1, slots 0 and 1
    // of page 2.
    const LabelSettings s = sheet(2, 3, 3, 5);
    for (int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        RecordingCanvas canvas(kA4, 300, false);
        // With the last argument false only the requested page is drawn, with no NewPage. The
        // return is still the job's 2 pages, even for page 3, which lies past the end.
        EXPECT_EQ(outputbarcodes(canvas, articlesNamed(1), s, page, false), 2);
        EXPECT_TRUE(canvas.opsOf(Kind::NewPage).empty());
        std::vector<Landed> expected;
        if (page == 1)
            expected = {{"Art0", 1, 5}};
        if (page == 2)
            expected = {{"Art0", 1, 0}, {"Art0", 1, 1}};
        // landed() starts counting at page 1 on every canvas, so page 2's labels show as page 1
        // here.
        EXPECT_EQ(landed(canvas, 3), expected);
        // Nothing of another page shows: no bars either.
        EXPECT_EQ(canvas.opsOf(Kind::FillRect).empty(), page == 3);
    }
}

TEST(LabelLayout, EachStackedTextStepsByItsOwnHeight)
{
    // 9 pt at 300 dpi: a line is 44 dots high and a character about 19 wide,
    // so the 60 mm wide label takes 37 characters on a line.
    LabelSettings s = sheet(1, 2, 1, 0);
    s.texts[ltNumber].on = true;
    LabelJob job = articlesNamed(2);
    // "Art" plus 60 characters makes 63, more than the 37 a line takes, so the name wraps onto two
    // lines.
    job.items[0].name = QStringLiteral("Art") + QString(60, u'x');  // two lines
    job.items[0].number = QStringLiteral("N-0");
    job.items[1].number = QStringLiteral("N-1");
    RecordingCanvas canvas(kA4, 300, true);
    outputbarcodes(canvas, job, s, 1, true);

    std::map<QString, int> y;
    for (const auto &op : canvas.opsOf(Kind::TextOut))
        y[op.text] = op.points[0].y;
    const int top = 59 + 354;
    // N-0 sits below two name lines: 413 + 88 = 501.
    EXPECT_EQ(y[QStringLiteral("N-0")], top + 2 * 44);
    // The second label does not inherit the first one's two-line step.
    EXPECT_EQ(y[QStringLiteral("N-1")], top + 44);
}

TEST(LabelLayout, WrapsCharacterByCharacterOrCutsAfterTheFirstLine)
{
    // 12 pt at 300 dpi: 25 dots a character, so 100 dots hold 4.
    RecordingCanvas canvas(kA4, 300, true);
    canvas.setFont({QStringLiteral("Arial"), 12});
    struct Case {
        bool wrap, cut;
        QStringList lines;
    };
    // Wrapping breaks inside words at 4 characters, not at the space. Cutting keeps only the first
    // line, even with wrapping off, and with neither option the text stays whole.
    const Case cases[] = {
        {true, false, {"Ab C", "defg", "hi"}},
        {true, true, {"Ab C"}},
        {false, true, {"Ab C"}},
        {false, false, {"Ab Cdefghi"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.wrap << c.cut);
        EXPECT_EQ(labelTextLines(canvas, QStringLiteral("Ab Cdefghi"), 100, c.wrap, c.cut), c.lines);
    }
    // Narrower than one character: still one character a line, never a loop.
    EXPECT_EQ(labelTextLines(canvas, QStringLiteral("abc"), 0, true, false), QStringList({"a", "b", "c"}));
}

TEST(LabelLayout, TextsCarryTheirPrefixFreePositionAndStyle)
{
    LabelSettings s = sheet(1, 1, 1, 0);
    s.nameLarger = true;
    s.nameInverted = true;
    s.texts[ltPrice].on = true;
    s.texts[ltPrice].freePosition = true;
    // Free positions are millimetres from the label's corner. At 300 dpi, 10 mm is 118 dots and 2
    // mm is 23 (23.6 truncated), which with the origin gives (177, 82).
    s.texts[ltPrice].left = 10;
    s.texts[ltPrice].top = 2;
    // salesPrice picks the sales price 12,50, so the purchase price 7,00 is not printed.
    s.salesPrice = true;
    s.texts[ltFree1].on = true;
    // The prefix is joined to the free column's value with no space: "Farbe:rot".
    s.texts[ltFree1].prefix = QStringLiteral("Farbe:");
    s.texts[ltBookedQuantity].on = true;  // no booked quantity in this job: not printed
    LabelJob job = articlesNamed(1);
    job.items[0].salesPrice = QStringLiteral("12,50");
    job.items[0].purchasePrice = QStringLiteral("7,00");
    job.items[0].freeColumns[0] = QStringLiteral("rot");
    RecordingCanvas canvas(kA4, 300, true);
    outputbarcodes(canvas, job, s, 1, true);

    std::map<QString, RecordingCanvas::Op> ops;
    for (const auto &op : canvas.opsOf(Kind::TextOut))
        ops.emplace(op.text, op);
    ASSERT_TRUE(ops.count(QStringLiteral("12,50")));
    EXPECT_EQ(ops[QStringLiteral("12,50")].points[0], (Point{59 + 118, 59 + 23}));
    ASSERT_TRUE(ops.count(QStringLiteral("Farbe:rot")));
    EXPECT_FALSE(ops.count(QStringLiteral("Menge:")));

    const auto &name = ops[QStringLiteral("Art0")];
    EXPECT_EQ(name.font.pointSize, 13);  // 9 x 3 div 2
    // An inverted name is drawn as opaque text, white on a black brush.
    EXPECT_TRUE(name.textOpaque);
    EXPECT_EQ(name.brush.color, Color::black());
    EXPECT_EQ(name.font.color, Color::white());
    // The next text is back to the plain label font, below the larger name.
    const auto &next = ops[QStringLiteral("Farbe:rot")];
    EXPECT_EQ(next.font, s.labelFont);
    EXPECT_FALSE(next.textOpaque);
    // The next text starts more than one plain 44-dot line below the name, because the larger name
    // takes more height.
    EXPECT_GT(next.points[0].y, name.points[0].y + 44);
}

TEST(LabelLayout, CentringGuideLineShowsOnScreenOnly)
{
    LabelSettings s = sheet(1, 1, 1, 0);
    s.centred = true;
    for (bool printer : {true, false}) {
        SCOPED_TRACE(printer);
        RecordingCanvas canvas(kA4, 300, printer);
        outputbarcodes(canvas, articlesNamed(1), s, 1, true);
        bool red = false;
        for (const auto &op : canvas.opsOf(Kind::LineTo))
            red = red || op.pen.color == Color{255, 0, 0};
        EXPECT_EQ(red, !printer);
    }
}

TEST(LabelLayout, UnreadablePictureIsLeftOutAndNamedWhileTheRunGoesOn)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("kaputt.png"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and starts like a PNG but holds no image data, so it cannot be read.
    f.write("\x89PNG not really");
    f.close();
    LabelSettings s = sheet(1, 2, 1, 0);
    s.background = true;
    s.backgroundFile = broken;
    s.articlePicture = true;
    LabelJob job = articlesNamed(2);
    job.items[1].picture = dir.filePath(QStringLiteral("fehlt.jpg"));
    RecordingCanvas canvas(kA4, 300, true);
    LabelRunReport report;
    // The optional last argument collects the paths of pictures that could not be read; the run
    // still places both labels.
    outputbarcodes(canvas, job, s, 1, true, &report);
    EXPECT_EQ(landed(canvas, 2), (std::vector<Landed>{{"Art0", 1, 0}, {"Art1", 1, 1}}));
    // The background path is listed once although both labels use it, and it comes before the
    // article picture.
    EXPECT_EQ(report.unreadablePictures, QStringList({broken, job.items[1].picture}));
    EXPECT_TRUE(canvas.opsOf(Kind::StretchDraw).empty());
}

TEST(LabelLayout, ArticleFieldsFillTheLabelItem)
{
    morvane::articles::Article a;
    a.name = QStringLiteral("Schraube");
    // Multi-line fields give only their first line, CRLF included: the number is "A-1" and the
    // picture "bild1.png".
    a.setField(morvane::articles::ArtikelNr, QStringLiteral("A-1\r\nA-2"));
    a.setField(morvane::articles::Barcode, QStringLiteral("4006381333931"));
    a.setField(morvane::articles::Barcode2, QStringLiteral("B2"));
    a.setField(morvane::articles::LieferantenArtikelNr, QStringLiteral("L-9"));
    a.setField(morvane::articles::Bild, QStringLiteral("bild1.png\nbild2.png"));
    a.setField(morvane::articles::FreieSpalte5, QStringLiteral("f5"));
    struct Case {
        LabelBarcodeField field;
        const char *barcode;
    };
    // The chosen barcode field changes only item.barcode. Number takes the first line of the
    // article number, and every other field stays the same across the cases.
    for (const Case &c : {Case{LabelBarcodeField::Barcode, "4006381333931"}, Case{LabelBarcodeField::Barcode2, "B2"},
                          Case{LabelBarcodeField::Number, "A-1"}, Case{LabelBarcodeField::SupplierNumber, "L-9"}}) {
        const LabelItem item = labelItemOf(a, c.field);
        EXPECT_EQ(item.barcode, QString::fromLatin1(c.barcode));
        EXPECT_EQ(item.number, QStringLiteral("A-1"));
        EXPECT_EQ(item.picture, QStringLiteral("bild1.png"));
        EXPECT_EQ(item.freeColumns[4], QStringLiteral("f5"));
        EXPECT_TRUE(item.bookedQuantity.isEmpty());
    }
}

}  // namespace
