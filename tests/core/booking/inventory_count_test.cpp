/*
 * Tests inventory counting: building one row per article, counting receipts and issues into the
 * counted, sum and difference columns, spreading set counts onto components, taking counts over as
 * bookings, removing empty articles and exporting rows as CSV. The Inventory fixture saves three
 * articles with stock 5, 5 and 7, two of them in storage place A. Tests change rows in memory, and
 * only the takeover and clean-up calls change the saved file.
 */
#include "core/booking/inventory_count.h"

#include "core/articles/article_io.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

struct Inventory : ::testing::Test {
    Inventory()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {
            makeArticle(s("Schraube"), {{ArtikelNr, s("1")}, {Menge, s("5")}, {EkPreis, s("0,50")}, {Lagerplatz, s("A")}}),
            makeArticle(s("Mutter"), {{ArtikelNr, s("2")}, {Barcode, s("400")}, {Menge, s("5")}, {Lagerplatz, s("B")}}),
            makeArticle(s("Dübel"), {{ArtikelNr, s("3")}, {Menge, s("7")}, {Lagerplatz, s("A")}}),
        };
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }
    // Returns the stock of the first article with this name, or gone when no article has it.
    QString stock(const char *name)
    {
        for (const Article &a : ws().articles)
            if (a.name == s(name))
                return a.field(Menge);
        return s("gone");
    }
    // Counts the quantity into one row; the set links let the count reach that article's
    // components.
    void count(std::vector<InventoryRow> &rows, int row, const char *q, Direction d = Direction::Receipt,
               const std::vector<SetLink> &links = {})
    {
        CountRequest c;
        c.quantity = dec(q);
        c.direction = d;
        countInventoryRow(rows, row, c, links, ws().format);
    }

    test::TempWorkspace t;
    settings::Session session;
};

TEST_F(Inventory, CountingFillsIstSummeAndDifferenz)
{
    std::vector<InventoryRow> rows = buildInventory(ws().articles, ws().format);
    ASSERT_EQ(rows.size(), 3u);
    // Nothing counted yet: the whole stock is missing.
    EXPECT_EQ(rows[1].columns[IDifference], s("-5,00"));
    EXPECT_EQ(rows[1].columns[ISumme], s("0"));
    count(rows, 0, "4");
    count(rows, 0, "1", Direction::Issue);
    // 4 received and then 1 issued leaves a count of 3.
    EXPECT_EQ(rows[0].columns[IIst], s("3,00"));
    // The sum is the count of 3 times the purchase price of 0,50.
    EXPECT_EQ(rows[0].columns[ISumme], s("1,50"));
    // The difference is the count of 3 less the 5 held.
    EXPECT_EQ(rows[0].columns[IDifference], s("-2,00"));
    // A storage place's count holds its articles only; codes are found in any case.
    const QString place = s("A");
    // Place A holds the first and third articles.
    EXPECT_EQ(buildInventory(ws().articles, ws().format, &place).size(), 2u);
    EXPECT_EQ(inventoryPlaces(ws().articles), (QStringList{s("A"), s("B")}));
    // Barcode 400 finds the second row, and article number 3 finds the third.
    EXPECT_EQ(findInventoryRows(rows, s("400")), std::vector<int>{1});
    EXPECT_EQ(findInventoryRows(rows, s("3")), std::vector<int>{2});
}

TEST_F(Inventory, ASetCountsItsComponentsOnTheirFirstRowOnly)
{
    // The set "1" holds three of "400" (barcode) per piece, and "400" one "3".
    const std::vector<SetLink> links = {{s("1"), s("400"), s("3"), s("")}, {s("400"), s("3"), s("x"), s("")},
                                        {s("1"), s("3"), s("5"), s("1")}};
    std::vector<InventoryRow> rows = buildInventory(ws().articles, ws().format);
    rows.push_back(rows[1]);  // "400" twice in the list
    count(rows, 0, "2", Direction::Receipt, links);
    EXPECT_EQ(rows[0].columns[IIst], s("2,00"));
    // Two sets at three each give 6,00 on the first row holding 400.
    EXPECT_EQ(rows[1].columns[IIst], s("6,00"));
    // The duplicate row stays uncounted.
    EXPECT_EQ(rows[3].columns[IIst], s("0"));
    EXPECT_EQ(rows[2].columns[IIst], s("6,00"));  // ratio no number: the quantity that reached it
}

TEST_F(Inventory, TakeoverBooksTheDifferencesWithCustomerInventur)
{
    std::vector<InventoryRow> rows = buildInventory(ws().articles, ws().format);
    count(rows, 0, "3");   // 5 held: an issue of 2
    count(rows, 1, "5");   // as held: nothing
    count(rows, 2, "9");   // not checked after all: nothing
    // Row 2 gets the text of message 192, and its earlier count of 9 is then not booked.
    markNotChecked(rows, {2}, ws().translator.message(192));
    EXPECT_EQ(rows[0].columns[IDifference], s("-2,00"));  // the other rows keep their difference
    const TakeoverReport r = takeOverCounts(ws(), session, rows, s("Anna"), {});
    // One booking for the first row; the row matching its stock and the unchecked row count as
    // unchanged.
    EXPECT_EQ(r.booked, 1);
    EXPECT_EQ(r.unchanged, 2);
    EXPECT_EQ(stock("Schraube"), s("3,00"));
    EXPECT_EQ(stock("Mutter"), s("5"));
    EXPECT_EQ(stock("Dübel"), s("7"));
    const auto journal = readJournal(ws());
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0][JKind], s("-"));
    EXPECT_EQ(journal[0][JAmount], s("2,00"));
    // The journal's customer is Inventur, not the name passed in.
    EXPECT_EQ(journal[0][JCustomer], s("Inventur"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(Inventory, TakeoverAfterAnotherSaveBooksTheRightArticles)
{
    std::vector<InventoryRow> rows = buildInventory(ws().articles, ws().format);
    // Row 0 is left out of the takeover.
    markNotChecked(rows, {0}, ws().translator.message(192));
    count(rows, 1, "8");  // Mutter: 5 held, 8 counted
    count(rows, 2, "4");  // Dübel: 7 held, 4 counted

    // Another workstation inserts an article at the top and books Dübel.
    app::Workspace other(ws().folders, t.clock, t.prompter);
    other.format = ws().format;
    ASSERT_NE(OpenFile(other), ReadResult::Refused);
    // Inserting at the front shifts each stored article down one index, so the rows' old positions
    // no longer match the file.
    other.articles.insert(other.articles.begin(), makeArticle(s("Neu"), {{ArtikelNr, s("9")}, {Menge, s("1")}}));
    // Index 3 now holds the third original article, whose stock goes from 7 to 6.
    other.articles[3].setField(Menge, s("6"));
    ASSERT_EQ(SaveFile(other), SaveResult::Saved);

    // Booked 2 covers the second article going from 5 to 8 and the third going from the new 6 to
    // 4.
    const TakeoverReport r = takeOverCounts(ws(), session, rows, {}, {});
    EXPECT_EQ(r.booked, 2);
    EXPECT_EQ(stock("Neu"), s("1"));
    EXPECT_EQ(stock("Mutter"), s("8,00"));
    EXPECT_EQ(stock("Dübel"), s("4,00"));  // the difference to the stock as it is now
}

TEST_F(Inventory, SollAsIstBooksNothing)
{
    std::vector<InventoryRow> rows = buildInventory(ws().articles, ws().format);
    // Copies each held stock into the counted column, so every difference is zero.
    takeSollAsIst(rows, {}, ws().format);
    // The held text is copied as it stands, without reformatting.
    EXPECT_EQ(rows[0].columns[IIst], s("5"));
    EXPECT_EQ(rows[0].columns[IDifference], s("0,00"));
    EXPECT_EQ(takeOverCounts(ws(), session, rows, {}, {}).booked, 0);
    EXPECT_TRUE(readJournal(ws()).empty());
}

TEST_F(Inventory, CleanUpsRemoveOnlyEmptyArticlesAndSave)
{
    ws().articles = {
        makeArticle(s("a"), {{Menge, s("0,00")}, {Mindestbestand, s("0")}}),
        makeArticle(s("b"), {{Menge, s("0")}, {Mindestbestand, s("2")}}),
        makeArticle(s("c"), {{Menge, s("")}, {Mindestbestand, s("0")}}),
        makeArticle(s("d"), {{Menge, s("3")}, {Mindestbestand, s("0")}}),
    };
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);

    // Refusing the confirmation cancels and keeps all four articles.
    t.prompter.expectAsk(164, base::Answer::No);
    EXPECT_EQ(removeArticlesWithoutStockAndMinimum(ws()), CleanUpResult::Cancelled);
    EXPECT_EQ(ws().articles.size(), 4u);

    t.prompter.expectAsk(164, base::Answer::Yes);
    int removed = 0;
    // Only a goes: it has stock 0,00 and minimum 0, while b has a minimum and c's stock is empty
    // rather than zero.
    EXPECT_EQ(removeArticlesWithoutStockAndMinimum(ws(), &removed), CleanUpResult::Removed);
    EXPECT_EQ(removed, 1);
    // Reading the file back shows the removal was saved.
    app::Workspace reread(ws().folders, t.clock, t.prompter);
    reread.format = ws().format;
    ASSERT_NE(OpenFile(reread), ReadResult::Refused);
    ASSERT_EQ(reread.articles.size(), 3u);
    EXPECT_EQ(reread.articles[0].name, s("b"));

    // This clean-up asks nothing and ignores the minimum, so it removes b; c, with empty stock,
    // stays again.
    EXPECT_EQ(removeArticlesWithoutStock(ws(), &removed), CleanUpResult::Removed);
    EXPECT_EQ(removed, 1);
    ASSERT_NE(OpenFile(reread), ReadResult::Refused);
    ASSERT_EQ(reread.articles.size(), 2u);
    EXPECT_EQ(reread.articles[0].name, s("c"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(Inventory, ExportWritesEveryRowQuotedAndNamesAFileItCannotWrite)
{
    std::vector<InventoryRow> rows = buildInventory(ws().articles, ws().format);
    rows.resize(1);
    // The quotes in the name must appear doubled in the CSV.
    rows[0].name = s("Schraube \"M4\"");
    const QString path = t.path(s("inventur.csv"));
    ASSERT_TRUE(exportInventoryCsv(ws(), rows, inventoryTitles(), path, u';', true));
    const QByteArray bytes = test::readAll(path);
    EXPECT_TRUE(bytes.startsWith("\"Artikelbezeichnung\";\"Artikel Nr.\";")) << bytes.constData();
    // Every field is quoted and separated by semicolons, and the row follows a CRLF.
    EXPECT_TRUE(bytes.contains("\r\n\"Schraube \"\"M4\"\"\";\"1\";\"\";\"5\";\"0\";\"0,50\";")) << bytes.constData();
    // Two CRLF breaks for the header and the single row.
    EXPECT_EQ(bytes.count("\r\n"), 2);

    // A path in a missing folder brings an informing message and a false result.
    t.prompter.expectInform(12);
    EXPECT_FALSE(exportInventoryCsv(ws(), rows, inventoryTitles(), t.path(s("no/such/dir/x.csv")), u';', false));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

}  // namespace
