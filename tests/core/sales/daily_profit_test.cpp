/*
 * Covers the day's sale list. Codes are looked up by barcode or article number. Each count changes
 * a row's quantity and profit and returns protocol lines that end in the running total. The list
 * can be exported to a CSV file or booked into stock and the journal. The fixture saves three
 * articles with German number formatting, so amounts carry a decimal comma.
 */
#include "core/sales/daily_profit.h"

#include "core/articles/article_io.h"
#include "core/base/cp1252.h"
#include "core/booking/journal.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::sales;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

struct DailyProfitTest : ::testing::Test {
    DailyProfitTest()
    {
        // German formatting gives every expected amount its decimal comma, as in "9,00".
        ws().format = base::FormatSettings::german();
        ws().articles = {
            makeArticle(s("Apfel"), {{ArtikelNr, s("A1")}, {Barcode, s("4001")}, {Menge, s("10")},
                                     {EkPreis, s("2")}, {VkPreis, s("5")}}),
            makeArticle(s("Brot"), {{ArtikelNr, s("B2")}, {Menge, s("5")}, {EkPreis, s("1,50")},
                                    {VkPreis, s("3")}}),
            makeArticle(s("Kerze"), {{ArtikelNr, s("K3")}, {EkPreis, s("?")}, {VkPreis, s("4")}}),
        };
        // The articles are saved to disk first, because the booking test reopens the file to read
        // back the stock it changed.
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }
    // The quantity is passed twice, as a decimal for the arithmetic and as text for the protocol
    // line ("Menge 1"). A code that finds no row fails the expectation instead of counting row -1
    // unnoticed.
    QStringList scanAndCount(const char *code, ProfitCount direction = ProfitCount::Decrease, const char *q = "1")
    {
        const int row = list.scan(ws().articles, s(code));
        EXPECT_GE(row, 0) << code;
        return list.count(row, dec(q), s(q), direction, ws().translator, ws().format, at);
    }

    test::TempWorkspace t;
    DailyProfit list;
    // A fixed time keeps the date and time in each protocol line predictable.
    QDateTime at{QDate(2026, 3, 4), QTime(17, 5, 9)};
};

TEST_F(DailyProfitTest, ThreeSalesOfOneArticleCountDownAndEarn)
{
    scanAndCount("4001");
    scanAndCount("a1");  // the number, in any case, finds the same row
    const QStringList protocol = scanAndCount("4001");
    ASSERT_EQ(list.rows().size(), 1u);
    // Apfel sells at 5 and costs 2, so each sale earns 3. Three sales give quantity -3,00 and
    // profit 9,00 on the single row.
    EXPECT_EQ(list.rows()[0].quantity, s("-3,00"));
    EXPECT_EQ(list.rows()[0].profit, s("9,00"));
    // The returned protocol holds only the last count's line, followed by the running total.
    EXPECT_EQ(protocol, (QStringList{s("Menge 1 wird von Artikelbestand Apfel (A1, 4001) abgezogen. Neue Menge: -3,00"
                                       " - Datum/Zeit: 04.03.2026 / 17:05:09"),
                                     s("= 9,00")}));
}

TEST_F(DailyProfitTest, TheTotalLineSumsEveryRow)
{
    for (int i = 0; i < 3; ++i)
        scanAndCount("A1");
    // Three Apfel earn 9,00. Three Brot at 3 less 1,50 each earn 4,50, so the total reads 13,50.
    const QStringList protocol = scanAndCount("B2", ProfitCount::Decrease, "3");
    EXPECT_EQ(list.rows()[1].profit, s("4,50"));
    EXPECT_EQ(protocol.last(), s("= 13,50"));

    // A receipt counts back; the line names no barcode where there is none.
    const QStringList back = scanAndCount("B2", ProfitCount::Increase, "1");
    // Brot stood at -3,00, and the receipt of 1 brings it to -2,00. It also takes 1,50 off Brot's
    // profit, so the total falls from 13,50 to 12,00.
    EXPECT_EQ(back.first(), s("Menge 1 wird auf Artikelbestand Brot (B2) hinzugerechnet. Neue Menge: -2,00"
                              " - Datum/Zeit: 04.03.2026 / 17:05:09"));
    EXPECT_EQ(back.last(), s("= 12,00"));

    // A price that is no number earns "0" and leaves the total as it was.
    EXPECT_EQ(scanAndCount("K3").last(), s("= 12,00"));
    // Kerze becomes the third row; its unreadable purchase price yields the text "0", not an
    // amount.
    EXPECT_EQ(list.rows()[2].profit, s("0"));
}

TEST_F(DailyProfitTest, AnUnknownCodeAddsNothing)
{
    // Codes that match nothing, the empty one included, return -1 and add no row.
    EXPECT_EQ(list.scan(ws().articles, s("X9")), -1);
    EXPECT_EQ(list.scan(ws().articles, s("")), -1);
    EXPECT_TRUE(list.rows().empty());
    // Counting a row the empty list does not have returns no protocol lines rather than failing.
    EXPECT_TRUE(list.count(0, dec("1"), s("1"), ProfitCount::Decrease, ws().translator, ws().format, at).isEmpty());
}

TEST_F(DailyProfitTest, TheExportQuotesEveryValue)
{
    // The list ends with Apfel counted once and Brot only scanned. So the second export shows Brot
    // with quantity 0, profit 0 and an empty barcode column.
    scanAndCount("A1");
    list.scan(ws().articles, s("B2"));
    // Renaming after the scan leaves the list's own export at "Apfel", so a row keeps the name it
    // was scanned with. Only the new list odd sees the renamed article.
    ws().articles[0].name = s("Apfel \"Boskoop\"\r\nrot");
    DailyProfit odd;
    odd.scan(ws().articles, s("A1"));
    const QString path = t.path(s("tag.csv"));
    ASSERT_TRUE(exportDailyProfit(path, odd, nullptr));
    // The inner quotes are doubled, and CR LF is written as two-character escapes so the record
    // stays on one line. The fields are name, number, barcode, quantity, purchase price, sale
    // price and profit.
    EXPECT_EQ(test::readAll(path),
              QByteArray("\"Apfel \"\"Boskoop\"\"\\r\\nrot\";\"A1\";\"4001\";\"0\";\"2\";\"5\";\"0\"\r\n"));

    ASSERT_TRUE(exportDailyProfit(path, list, nullptr));
    EXPECT_EQ(test::readAll(path), QByteArray("\"Apfel\";\"A1\";\"4001\";\"-1,00\";\"2\";\"5\";\"3,00\"\r\n"
                                              "\"Brot\";\"B2\";\"\";\"0\";\"1,50\";\"3\";\"0\"\r\n"));

    // A folder that is not there: refused and said so, nothing half-written.
    QString error;
    // The error text is filled whenever the export is refused.
    EXPECT_FALSE(exportDailyProfit(t.path(s("fehlt/tag.csv")), list, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DailyProfitTest, BookingTheDayIssuesSalesAndReceivesReturns)
{
    for (int i = 0; i < 3; ++i)
        scanAndCount("A1");
    // The rows end as Apfel -3 (an issue), Brot +2 (a receipt) and Kerze +1 then -1, which is
    // zero.
    scanAndCount("B2", ProfitCount::Increase, "2");
    scanAndCount("K3", ProfitCount::Increase, "1");
    scanAndCount("K3", ProfitCount::Decrease, "1");  // back to 0: nothing to book

    settings::Session session;
    booking::BookingRequest request;
    request.autobooking = true;
    const auto results = bookDailyProfit(ws(), session, list, request);
    // There is one result per list row, in row order, including the row that was not booked.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].status, DailyProfitBooking::Status::Booked);
    EXPECT_EQ(results[1].status, DailyProfitBooking::Status::Booked);
    EXPECT_EQ(results[2].status, DailyProfitBooking::Status::ZeroQuantity);
    const auto journal = booking::readJournal(ws());
    // Only booked rows reach the journal: Apfel as an issue of 3,00 and Brot as a receipt of 2,00.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0][booking::JArticle], s("Apfel"));
    EXPECT_EQ(journal[0][booking::JKind], s("-"));
    EXPECT_EQ(journal[0][booking::JAmount], s("3,00"));
    EXPECT_EQ(journal[1][booking::JArticle], s("Brot"));
    EXPECT_EQ(journal[1][booking::JKind], s("+"));
    EXPECT_EQ(journal[1][booking::JAmount], s("2,00"));
    // Reopening reads the stock back from disk: Apfel 10 - 3 = 7,00 and Brot 5 + 2 = 7,00. This
    // proves the booking saved the article file.
    ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    EXPECT_EQ(ws().articles[0].field(Menge), s("7,00"));
    EXPECT_EQ(ws().articles[1].field(Menge), s("7,00"));

    // The article of a row renamed meanwhile: that row is reported, not booked.
    ws().articles[0].name = s("Birne");
    // The new name is saved, so the article file no longer holds an article called Apfel.
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    const auto again = bookDailyProfit(ws(), session, list, request);
    EXPECT_EQ(again[0].status, DailyProfitBooking::Status::NoArticle);
}

}  // namespace
