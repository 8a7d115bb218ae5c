/*
 * Reads scanner files and books their lines. parseScannerFile decodes the raw bytes and splits
 * each line into code and quantity columns as a ScannerFileFormat says. sumScannerLines merges
 * lines with equal codes. readScannerFileAndBook ties these to the scan operation of a ScanContext
 * and returns a BatchReport with one entry per line. scanSeveralCodes books a list of typed codes
 * the same way. The fixture saves two articles with a stock of 100 each, and journalAmounts also
 * checks that every record names the file it came from.
 */
#include "core/booking/scan_batch.h"

#include "core/articles/article_io.h"
#include "core/booking/journal.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

TEST(ScannerFile, LinesAreSplitIntoColumnsByTheFormat)
{
    ScannerFileFormat format;
    // CP1252 "Ä", CR LF and LF, an empty line, a short line, a final line break.
    const QByteArray bytes = "4711,x,2\r\n\xc4" "1,y,3\n\r\n9\n";
    ScannerFileContent c = parseScannerFile(bytes, format);
    ASSERT_TRUE(c.error.isEmpty());
    ASSERT_EQ(c.lines.size(), 4u);
    EXPECT_EQ(c.lines[0].code, s("4711"));
    EXPECT_EQ(c.lines[0].quantity, s("2"));
    EXPECT_EQ(c.lines[1].code, s("Ä1"));
    EXPECT_EQ(c.lines[1].quantity, s("3"));
    EXPECT_EQ(c.lines[2].code, QString());
    EXPECT_EQ(c.lines[3].code, s("9"));
    EXPECT_EQ(c.lines[3].quantity, QString());
    EXPECT_EQ(c.lines[3].lineNo, 4);

    // An empty separator means ";"; columns counted with empty ones.
    format.separator.clear();
    format.barcodeColumn = 3;
    format.quantityColumn = 1;
    c = parseScannerFile("5;;A1;", format);
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(c.lines[0].code, s("A1"));
    EXPECT_EQ(c.lines[0].quantity, s("5"));

    // With noQuantity the line carries no quantity at all, but once summing is switched on as well
    // each line counts as 1.
    format.noQuantity = true;
    EXPECT_FALSE(parseScannerFile("A1", format).lines[0].quantity);
    format.summing = true;
    EXPECT_EQ(parseScannerFile("A1", format).lines[0].quantity, s("1"));
}

// The three A lines add up to 2 + 3 + 0,5 = 5,5 and stay in A's first position, ahead of B.
TEST(ScannerFile, SummingAddsEqualCodesIntoTheirFirstLine)
{
    const base::FormatSettings format = base::FormatSettings::german();
    auto line = [](int n, const char *code, const char *q) { return ScannerLine{n, s(code), s(q)}; };
    const std::vector<ScannerLine> summed =
        sumScannerLines({line(1, "A", "2"), line(2, "B", "1"), line(3, "A", "3"), line(4, "A", "0,5")}, format);
    ASSERT_EQ(summed.size(), 2u);
    EXPECT_EQ(summed[0].quantity, s("5,5"));
    EXPECT_EQ(summed[1].code, s("B"));

    // A quantity that is no number ends the merging.
    const std::vector<ScannerLine> stopped =
        sumScannerLines({line(1, "A", "x"), line(2, "A", "1"), line(3, "B", "1"), line(4, "B", "1")}, format);
    EXPECT_EQ(stopped.size(), 4u);
}

struct ScannerFileBooking : ::testing::Test {
    ScannerFileBooking()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {makeArticle(s("Schraube"), {{ArtikelNr, s("1")}, {Barcode, s("4711")}, {Menge, s("100")}}),
                         makeArticle(s("Mutter"), {{ArtikelNr, s("2")}, {Barcode, s("4800")}, {Menge, s("100")}})};
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
        ctx.memory = &memory;
    }
    app::Workspace &ws() { return *t.ws; }
    // Every call writes to the same scan.txt, so a second call replaces the file's content.
    QString file(const QByteArray &bytes)
    {
        const QString path = t.path(s("scan.txt"));
        test::writeAll(path, bytes);
        return path;
    }
    // Apart from collecting the amounts, it expects every journal record's bar file field to be
    // the bare file name, without a folder.
    std::vector<QString> journalAmounts()
    {
        std::vector<QString> amounts;
        for (const JournalRecord &r : readJournal(ws())) {
            amounts.push_back(r[JAmount].trimmed());
            EXPECT_EQ(r[JBarFile].trimmed(), s("scan.txt"));
        }
        return amounts;
    }

    test::TempWorkspace t;
    settings::Session session;
    PromptMemory memory;
    ScanContext ctx{*t.ws, session};
};

// Without summing, the two 4711 lines book 2 and 3 separately. With summing, the rerun of the same
// file books one 5. The journal keeps all three records, and the stock ends at 100 - 2 - 3 - 5 =
// 90.
TEST_F(ScannerFileBooking, EqualCodesBookOnceWithSummingElseLineByLine)
{
    const QString path = file("4711,x,2\r\n4711,y,3\r\n");
    BatchReport report = readScannerFileAndBook(ctx, path);
    EXPECT_TRUE(report.allBooked());
    EXPECT_EQ(journalAmounts(), (std::vector<QString>{s("2,00"), s("3,00")}));

    ctx.settings.fileFormat.summing = true;
    report = readScannerFileAndBook(ctx, path);
    EXPECT_TRUE(report.allBooked());
    EXPECT_EQ(report.booked(), 1);
    EXPECT_EQ(journalAmounts(), (std::vector<QString>{s("2,00"), s("3,00"), s("5,00")}));
    EXPECT_EQ(*base::Decimal::parse(ws().articles[0].view(Menge), u','), dec("90"));
}

TEST_F(ScannerFileBooking, BadLinesFailByThemselvesAndTheBatchClearsItsState)
{
    ctx.settings.options.noNewArticle = true;
    t.prompter.expectInform(123).expectInform(107);
    // "4711,,2" still books because only columns 1 and 3 are read, and the empty middle column
    // does not matter.
    const BatchReport report = readScannerFileAndBook(ctx, file("4711,x,abc\r\n4800,x,1\r\nNIX,x,1\r\n4711,,2\r\n"));
    ASSERT_EQ(report.lines.size(), 4u);
    EXPECT_TRUE(report.lines[0].quantityRefused);
    EXPECT_TRUE(report.lines[1].booked());
    EXPECT_EQ(report.lines[2].scan.outcome, ScanOutcome::NotFound);
    EXPECT_TRUE(report.lines[3].booked());
    EXPECT_FALSE(report.allBooked());
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    // The summary names each line that booked nothing, and only those.
    EXPECT_TRUE(batchLineFailure(ws(), report.lines[0]).startsWith(s("Zeile 1: 4711 - ")));
    EXPECT_EQ(batchLineFailure(ws(), report.lines[2]), s("Zeile 3: NIX - Dieser Artikel konnte nicht gefunden werden."));
    EXPECT_TRUE(batchLineFailure(ws(), report.lines[1]).isEmpty());
    // After the batch, the once-per-series flags in memory and the context's file name are
    // cleared, so the next single scan starts fresh.
    EXPECT_FALSE(memory.showkundeonlyonce);
    EXPECT_FALSE(memory.showkostenonlyonce);
    EXPECT_TRUE(ctx.barcodefilename.isEmpty());

    // Stopped between lines: what was booked stays, nothing more is.
    const BatchReport stopped =
        readScannerFileAndBook(ctx, file("4711,x,1\r\n4711,x,1\r\n4711,x,1\r\n"), [](int done, int) { return done < 2; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.booked(), 2);
    EXPECT_FALSE(stopped.allBooked());
}

TEST_F(ScannerFileBooking, UnreadableFileIsReported)
{
    // A missing file raises message 13 once, marks the report unreadable and writes no journal
    // record.
    t.prompter.expectInform(13);
    const BatchReport report = readScannerFileAndBook(ctx, t.path(s("missing.txt")));
    EXPECT_TRUE(report.unreadable);
    EXPECT_FALSE(report.allBooked());
    EXPECT_TRUE(readJournal(ws()).empty());
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(ctx.barcodefilename.isEmpty());
}

TEST_F(ScannerFileBooking, SeveralCodesCarryTheirCommaQuantities)
{
    // "4711,3" sets the quantity to 3, which stays in the field for the codes that follow. So 4800
    // issues 3 (100 - 3 = 97), and "4711\r" issues 3 more: 100 - 3 - 3 = 94.
    const BatchReport report = scanSeveralCodes(ctx, {s("4711,3"), s("4800"), s("4711\r")}, true, false);
    EXPECT_TRUE(report.allBooked());
    EXPECT_EQ(*base::Decimal::parse(ws().articles[0].view(Menge), u','), dec("94"));
    EXPECT_EQ(*base::Decimal::parse(ws().articles[1].view(Menge), u','), dec("97"));
    EXPECT_FALSE(memory.showkundeonlyonce);
}

TEST_F(ScannerFileBooking, CustomerIsAskedOnceForTheWholeFile)
{
    // Only one customer answer is scripted, so a second question during the file would show up as
    // a failure. Both records still carry "Meier".
    ctx.switches.onIssue[PromptCustomer] = true;
    base::ValueAnswer meier;
    meier.text = s("Meier");
    meier.issue = true;
    t.prompter.expectValue(PromptCustomer, meier);
    const BatchReport report = readScannerFileAndBook(ctx, file("4711,x,1\r\n4800,x,1\r\n"));
    EXPECT_TRUE(report.allBooked());
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    for (const JournalRecord &r : readJournal(ws()))
        EXPECT_EQ(r[JCustomer].trimmed(), s("Meier"));

    // The series ends with the file: the next booking asks again.
    t.prompter.expectValue(PromptCustomer, meier);
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("4711")).outcome, ScanOutcome::Booked);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

}  // namespace
