/*
 * Tests AddressPrinting's label lines and how they reach a RecordingCanvas, which keeps the
 * drawing operations for inspection. Labels are padded to a column, the printable area sits half
 * an inch inside the page, and printAll prints only the records that match the current search.
 */
#include "address_fixture.h"

#include "core/addresses/address_printing.h"
#include "core/printing/recording_canvas.h"

using namespace morvane;
using namespace morvane::addresses;
using namespace morvane::addresses::test;
using printing::RecordingCanvas;

namespace {

using AddressPrintingTest = AddressFixture;

TEST_F(AddressPrintingTest, RecordAndCountLinesPadNamesToTwentyCharacters)
{
    add(customers, {"Alpha", "Meier"});
    add(customers, {"Beta"});
    customers.table().first();
    // There is one line per field, 15 in all. Each is a label padded to 20 characters, then a tab
    // and the value.
    const QStringList lines = AddressPrinting::recordLines(customers.table());
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], "FIRMA:              \tAlpha");
    EXPECT_EQ(lines[1], "NAME:               \tMeier");
    // For each field the count shows how many records fill it here: FIRMA 2, NAME 1 (only Alpha
    // has "Meier"), KOSTENST 0.
    const QStringList counts = AddressPrinting::countLines(customers.table());
    EXPECT_EQ(counts[0], "FIRMA:              \t2");
    EXPECT_EQ(counts[1], "NAME:               \t1");
    EXPECT_EQ(counts[14], "KOSTENST:           \t0");
}

TEST(AddressPrinting, PrintsHalfAnInchInsideThePageInCourier)
{
    RecordingCanvas canvas({600, 300}, 72);
    // At 72 dots per inch half an inch is 36 dots, so the 600 by 300 page gives 36,36 to 564,264.
    EXPECT_EQ(AddressPrinting::pageRect(canvas), (printing::Rect{36, 36, 564, 264}));
    AddressPrinting::printLines(canvas, {"FIRMA:\tAlpha"});
    const auto texts = canvas.opsOf(RecordingCanvas::Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].points[0], (printing::Point{36, 36}));
    // The tab comes out as spaces: after the six characters of "FIRMA:" two spaces reach column 8.
    EXPECT_EQ(texts[0].text, "FIRMA:  Alpha");
    EXPECT_EQ(texts[0].font.family, "Courier New");
}

TEST_F(AddressPrintingTest, PrintAllPutsEachRecordOnAPageOfItsOwn)
{
    add(customers, {"Alpha"});
    add(customers, {"Beta"});
    add(customers, {"Gamma"});
    // "a" matches all three names, so three pages are printed with two NewPage operations between
    // them.
    customers.setSearchText("a");
    RecordingCanvas canvas({2480, 3508}, 300, true);
    EXPECT_EQ(AddressPrinting::printAll(canvas, customers.table()), 3);
    EXPECT_EQ(canvas.opsOf(RecordingCanvas::Kind::NewPage).size(), 2u);
    customers.setSearchText("gam");
    canvas.clear();
    // A font handed to printAll replaces the default for every line printed.
    printing::Font receipt = printing::PlainTextPrinter::defaultFont();
    receipt.family = QStringLiteral("Arial");
    receipt.pointSize = 11;
    EXPECT_EQ(AddressPrinting::printAll(canvas, customers.table(), receipt), 1);
    const auto texts = canvas.opsOf(RecordingCanvas::Kind::TextOut);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].font.family, "Arial") << "the till receipt's font, as the user set it";
    EXPECT_EQ(texts[0].font.pointSize, 11);
}

}  // namespace
