#include "core/printing/plain_text_printer.h"
#include "core/printing/recording_canvas.h"

#include <gtest/gtest.h>

using namespace morvane::printing;

namespace {

using Kind = RecordingCanvas::Kind;

// At 72 dpi the recording canvas makes an 8 pt character 4 dots wide and a
// line 10 dots high; 16 pt doubles both (8 wide, 19 high).
Font courier(double points)
{
    Font f = PlainTextPrinter::defaultFont();
    f.pointSize = points;
    return f;
}

struct Drawn {
    int page;
    int y;
    QString text;
};

std::vector<Drawn> drawn(const RecordingCanvas &canvas)
{
    std::vector<Drawn> out;
    int page = 1;
    for (const auto &op : canvas.ops()) {
        if (op.kind == Kind::NewPage)
            ++page;
        else if (op.kind == Kind::TextOut)
            out.push_back({page, op.points[0].y, op.text});
    }
    return out;
}

TEST(PlainTextPrinter, WrapsAtTheLastBlankAndDropsTheBlankThatWouldStartALine)
{
    RecordingCanvas canvas({400, 400}, 72);
    canvas.setFont(courier(8));
    struct Case {
        const char *line;
        int width;
        QStringList pieces;
    };
    const Case cases[] = {
        {"short", 40, {"short"}},
        {"aaaa bbbb cccc", 32, {"aaaa ", "bbbb ", "cccc"}},
        // No blank to cut at: the cut comes before the character that no longer fits.
        {"abcdefghijkl", 20, {"abcde", "fghij", "kl"}},
        {"abcd  efgh", 20, {"abcd ", "efgh"}},
        {"ab   ", 8, {"ab", ""}},
        // Narrower than one character: each still gets a line of its own.
        {"abc", 1, {"a", "b", "c"}},
        {"", 20, {""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlainTextPrinter::wrap(canvas, c.line, c.width), c.pieces) << c.line;
}

TEST(PlainTextPrinter, KeepsAWrappedLineTogetherAndStartsANewPageWhenItNoLongerFits)
{
    // 40 dots high from y = 10: room for four lines of 10 dots.
    RecordingCanvas canvas({200, 100}, 72, true);
    const Rect rect{10, 10, 50, 50};  // 41 dots to wrap in: ten characters
    const QStringList lines{"one", "", "two", "aaaa bbbb cccc", "last"};
    EXPECT_EQ(PlainTextPrinter::print(canvas, lines, rect, courier(8)), 2);
    const auto d = drawn(canvas);
    ASSERT_EQ(d.size(), 6u) << "the empty line draws an empty text";
    EXPECT_EQ(d[0].y, 10);
    EXPECT_EQ(d[1].y, 20) << "an empty line still takes one line";
    EXPECT_EQ(d[2].y, 30);
    // The wrapped line is 20 dots high and would end at 60: it moves whole.
    EXPECT_EQ(d[3].page, 2);
    EXPECT_EQ(d[3].text, "aaaa bbbb ");
    EXPECT_EQ(d[3].y, 10);
    EXPECT_EQ(d[4].text, "cccc");
    EXPECT_EQ(d[4].y, 20);
    EXPECT_EQ(d[5].y, 30);
    for (const auto &op : canvas.opsOf(Kind::TextOut))
        EXPECT_EQ(op.points[0].x, 10);
}

TEST(PlainTextPrinter, TheFontDecidesWidthsHeightsAndPages)
{
    const QStringList lines(12, QStringLiteral("word word word"));
    const Rect rect{0, 0, 80, 120};
    RecordingCanvas small({200, 200}, 72), big({200, 200}, 72);
    EXPECT_EQ(PlainTextPrinter::print(small, lines, rect, courier(8)), 1);
    EXPECT_EQ(PlainTextPrinter::print(big, lines, rect, courier(16)), 4)
        << "16 pt: each line wraps into two of 19 dots, three lines to a page";
    for (const auto &op : big.opsOf(Kind::TextOut))
        EXPECT_EQ(op.font, courier(16));
}

TEST(PlainTextPrinter, ALineTallerThanTheRectangleIsDrawnWhereItStarts)
{
    RecordingCanvas canvas({200, 200}, 72, true);
    EXPECT_EQ(PlainTextPrinter::print(canvas, {"aaaa bbbb cccc dddd"}, {0, 0, 20, 15}, courier(8)), 1);
    EXPECT_EQ(canvas.opsOf(Kind::TextOut).size(), 4u);
    EXPECT_TRUE(canvas.opsOf(Kind::NewPage).empty());
}

}  // namespace
