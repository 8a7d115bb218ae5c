/*
 * Tests that booking out a sales document changes warehouse stock per position, writes a journal
 * record for each booked position and reports a status for every position, and that journal
 * records of one customer become the positions of a new stored document. The fixture saves three
 * articles to a temporary workspace; each test builds a document from those rows, calls
 * bookOutDocument and then reads stock and the journal back from the workspace. German format
 * settings make every amount a comma decimal.
 */
#include "core/sales/document_booking.h"

#include "core/articles/article_io.h"
#include "core/sales/document_editing.h"
#include "core/sales/document_takeover.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::sales;
using test::makeArticle;
using test::s;

namespace {

// Article row 1 carries two article numbers parted by CRLF, "2" and "2b", which lets a hand-made
// position find it by its second number.
struct BookOut : ::testing::Test {
    BookOut()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {
            makeArticle(s("Schraube"), {{ArtikelNr, s("1")}, {Menge, s("10")}, {VkPreis, s("0,50")}}),
            makeArticle(s("Mutter"), {{ArtikelNr, s("2\r\n2b")}, {Menge, s("20")}, {Barcode, s("400")}}),
            makeArticle(s("Scheibe"), {{ArtikelNr, s("3")}, {Menge, s("30")}}),
        };
        // Booking starts from stored articles; EXPECT rather than ASSERT lets the test body still
        // run if the save fails.
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }

    // Fills only what a position taken from an article holds: quantity, name and the article's row
    // identity from articleRowOf. Negative or extreme quantities pass through unchecked, so tests
    // can feed them to booking.
    Position fromArticle(int row, double quantity)
    {
        Position p;
        p.quantity = quantity;
        p.description = ws().articles[std::size_t(row)].name;
        p.articleRow = articleRowOf(ws().articles[std::size_t(row)]);
        return p;
    }
    // Reads the Menge field in German format, so "28,5" becomes the Decimal 28.5 and compares
    // exactly.
    base::Decimal stock(int row) { return test::dec(ws().articles[std::size_t(row)].field(Menge).toUtf8().constData()); }
    std::vector<booking::JournalRecord> journal() { return booking::readJournal(ws()); }

    test::TempWorkspace t;
    settings::Session session;
};

TEST_F(BookOut, EveryPositionIsBookedEvenAfterEachBookingChangedItsArticle)
{
    Document d;
    d.positions = {fromArticle(0, 2), fromArticle(1, 3), fromArticle(2, 1.5)};
    // The stock, the last user and the values changed since the positions
    // were made: the identity still finds the articles.
    ws().articles[1].setField(Menge, s("21"));
    ws().articles[1].setField(LetzterBenutzer, s("Jemand"));
    ws().articles[1].setField(Wert, s("99"));
    // Saved so that booking meets the changed values rather than those the positions were made
    // from.
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);

    BookOutRequest request;
    request.asSale = true;
    // asSale makes every journal record of kind "V", checked below.
    const auto results = bookOutDocument(ws(), session, d, request);
    ASSERT_EQ(results.size(), 3u);
    for (const PositionBooking &r : results)
        EXPECT_EQ(r.status, PositionBooking::Status::Booked);
    // Worked stock: 10 - 2 = 8, 21 - 3 = 18 (row 1 starts from the changed 21, not 20), 30 - 1.5 =
    // 28.5.
    EXPECT_EQ(stock(0), test::dec("8"));
    EXPECT_EQ(stock(1), test::dec("18"));
    EXPECT_EQ(stock(2), test::dec("28,5"));
    const auto records = journal();
    ASSERT_EQ(records.size(), 3u);
    for (const auto &r : records)
        EXPECT_EQ(r[booking::JKind], s("V"));
    // Index 1 is printed as position "2.", and the new stock is shown with two decimals.
    EXPECT_EQ(describeBooking(ws(), d, 1, results[1]).toStdString(), "2.  Mutter: abgebucht, neuer Bestand: 18,00");
}

TEST_F(BookOut, EachPositionSaysWhyItWasNotBooked)
{
    Document d;
    Position byNumber;  // made by hand: name and one of the numbers
    byNumber.description = s("Mutter");
    byNumber.articleNumber = s("2b");
    byNumber.quantity = 1;
    Position credit = fromArticle(0, -4);  // a credit line comes back into stock
    Position unknown;
    unknown.description = s("Nagel");
    Position tiny = fromArticle(2, 0.001);
    Position huge = fromArticle(2, 2e9);
    d.positions = {byNumber, credit, unknown, tiny, huge};

    // A default request, so this is not booked as a sale.
    const auto results = bookOutDocument(ws(), session, d, BookOutRequest());
    using S = PositionBooking::Status;
    // 0.001 and 2e9 are both refused as quantities; "Nagel" matches no article.
    const S expected[] = {S::Booked, S::Booked, S::NoArticle, S::QuantityOutOfRange, S::QuantityOutOfRange};
    ASSERT_EQ(results.size(), std::size(expected));
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].status, expected[i]) << i;
    EXPECT_EQ(results[1].direction, booking::Direction::Receipt);
    // Worked: 10 - (-4) = 14, 20 - 1 = 19, and row 2 stays at 30 because both of its quantities
    // were refused; only the two booked positions reach the journal.
    EXPECT_EQ(stock(0), test::dec("14"));
    EXPECT_EQ(stock(1), test::dec("19"));
    EXPECT_EQ(stock(2), test::dec("30"));
    EXPECT_EQ(journal().size(), 2u);
    EXPECT_TRUE(describeBooking(ws(), d, 2, results[2]).contains(s("kein passender Artikel")));
}

TEST_F(BookOut, JournalRecordsOfOneCustomerBecomeOneDocument)
{
    auto record = [](const char *customer, const char *article, const char *price, const char *rate) {
        booking::JournalRecord r;
        r[booking::JCustomer] = s(customer);
        r[booking::JArticle] = s(article);
        r[booking::JArtNo] = s("N-") + s(article);
        r[booking::JPrice] = s(price);
        r[booking::JVat] = s("1,90");  // the VAT amount, not the rate
        r[booking::JVatRate] = s(rate);
        return r;
    };
    const std::vector<booking::JournalRecord> records = {
        record("Anna", "a", "1", "19"),   record("Bert", "b", "2,50", "19"), record("Bert", "c", "x", "7"),
        record("Bert", "d", "4", "19"),   record("Anna", "e", "5", "19"),    record("", "f", "6", "0"),
    };
    // Row 2 is Bert's first record, so Bert's three records b, c, d become positions in journal
    // order; Anna's records are left out.
    const auto positions = positionsFromJournal(records, 2, s("Stück"), u',');
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[0].description, s("b"));
    EXPECT_EQ(positions[0].articleNumber, s("N-b"));
    EXPECT_EQ(positions[0].price, 2.5);
    EXPECT_EQ(positions[0].vatRate, 19);
    // Price "x" is not a number and gives 0.
    EXPECT_EQ(positions[1].price, 0);  // no number
    EXPECT_EQ(positions[1].vatRate, 7);
    for (const Position &p : positions) {
        EXPECT_EQ(p.quantity, 1);
        EXPECT_EQ(p.unit, s("Stück"));
    }
    // Row 5 has no customer, so it is not grouped with the other empty customers: it yields one
    // position.
    EXPECT_EQ(positionsFromJournal(records, 5, s("Stück"), u',').size(), 1u);  // no customer: that record alone
    // Walked as the journal window shows it, the same positions for every row.
    for (int row = 0; row < int(records.size()); ++row)
        EXPECT_EQ(positionsFromJournal(booking::sourceOf(records), row, s("Stück"), u','),
                  positionsFromJournal(records, row, s("Stück"), u',')) << row;

    DocumentStore store(ws());
    store.load();
    int index = -1;
    // takeOverPositions stores a new document and reports its index in the file.
    ASSERT_EQ(takeOverPositions(store, t.clock.now(), positions, &index), DocumentStore::Change::Saved);
    // A second store loads from disk, so the check proves the positions were saved and not just
    // kept in memory.
    DocumentStore other(ws());
    other.load();
    ASSERT_EQ(index, 0);
    EXPECT_EQ(other.file().documents[0].positions, positions);
    EXPECT_EQ(other.file().documents[0].number, s("6300000"));
}

}  // namespace
