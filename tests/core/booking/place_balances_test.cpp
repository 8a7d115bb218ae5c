// Bins and pallets computed from the journal, the move between bins, and the
// checks for values used twice.
#include "core/booking/place_balances.h"
#include "core/booking/place_move.h"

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

// "Kind Article Amount Area Pallet", blanks between; "_" for an empty value.
JournalRecord record(const char *line)
{
    // The text splits on single blanks, so no value can hold one; missing trailing parts leave
    // their fields empty, and _ gives a null string.
    const QStringList parts = s(line).split(u' ');
    JournalRecord r;
    const int fields[] = {JKind, JArticle, JAmount, JArea, JPallet};
    for (int i = 0; i < 5 && i < parts.size(); ++i)
        r[std::size_t(fields[i])] = parts[i] == u"_" ? QString() : parts[i];
    // The article number follows from the name, so Wein and Käse keep distinct keys.
    r[JArtNo] = r[JArticle] == u"Wein" ? s("200") : s("300");
    return r;
}

std::vector<JournalRecord> records(std::initializer_list<const char *> lines)
{
    std::vector<JournalRecord> out;
    for (const char *l : lines)
        out.push_back(record(l));
    return out;
}

// Each row is flattened to key|entry=quantity with a decimal comma, so a whole table compares as a
// list.
QStringList shown(const Occupancy &table)
{
    QStringList rows;
    for (const OccupancyRow &row : table) {
        QString line = row.key;
        for (const OccupancyEntry &e : row.entries)
            line += u'|' + e.key + u'=' + e.quantity.toString(u',');
        rows << line;
    }
    return rows;
}

TEST(Places, OccupancyFollowsReceiptsAndIssuesInJournalOrder)
{
    const PlaceSummary p = summarisePlaces(records({
                                               "- Käse 1 A P9",      // never received: ignored, the row stays
                                               "+ Wein 5,00 A P1",
                                               "- Wein 2 A _",
                                               "+ Käse 1 B P1",
                                               "V Wein 3 A P1",      // a sale: the bin is empty again
                                               "S Käse x B _",       // no number: nothing
                                               "+ Käse 4 _ _",
                                           }),
                                           base::FormatSettings::german());
    // Bin A ends empty: +5, -2 and the sale V of 3 leave 0, and the empty entry is dropped while
    // the row stays. B holds the single Käse receipt, and entry keys carry both name and article
    // number.
    EXPECT_EQ(shown(p.bins), (QStringList{s("A"), s("B|Käse \\  \\ 300=1")}));
    // P1 gets 5 Wein and loses only the sale's 3, because the issue of 2 names no pallet; P9
    // remains from the ignored issue.
    EXPECT_EQ(shown(p.pallets), (QStringList{s("P9"), s("P1|Wein \\  \\ 200=2|Käse \\  \\ 300=1")}));
    // The receipt of 4 Käse without a pallet is listed under an empty pallet name.
    EXPECT_EQ(shown(p.palletsOfArticles), (QStringList{s("Käse|P1=1|=4"), s("Wein|P1=2")}));
    EXPECT_EQ(p.binNames, (QStringList{QString(), s("A"), s("B")}));
}

TEST(Places, BinOverviewShowsTheFirstAmountAsBookedThenSums)
{
    const PlaceSummary p = summarisePlaces(records({"+ Wein 2,00 A", "- Käse 1,50 A", "+ Wein 1 A", "+ Käse 1,5 A",
                                                    "+ Wein x B", "+ Wein 1 B"}),
                                           base::FormatSettings::german());
    auto rows = [&](const char *bin, bool hideZero) {
        QStringList out;
        for (const BinArticle &a : binContents(p, s(bin), hideZero))
            out << a.article + u'=' + a.quantity;
        return out;
    };
    // In A, Wein shows 2,00 plus 1 as 3, and Käse's issue of 1,50 and receipt of 1,5 net to 0,
    // which hideZero leaves out.
    EXPECT_EQ(rows("A", false), (QStringList{s("Wein=3"), s("Käse=0")}));
    EXPECT_EQ(rows("A", true), QStringList{s("Wein=3")});
    // In B the first amount x is no number and stays as booked; the later 1 does not replace it.
    // An unknown bin gives no rows.
    EXPECT_EQ(rows("B", false), QStringList{s("Wein=x")});
    EXPECT_TRUE(rows("C", false).isEmpty());
}

TEST(Places, SearchTakesTheExactEntryBeforeAPartOfOne)
{
    const QStringList entries{s("Regal 10"), s("regal 1"), s("Regal 1")};
    // The exact, case-sensitive match at index 2 wins over the earlier Regal 10 and regal 1; REGAL
    // finds index 0 as a part, ignoring case, and no match gives -1.
    EXPECT_EQ(searchEntry(entries, s("Regal 1")), 2);
    EXPECT_EQ(searchEntry(entries, s("REGAL")), 0);
    EXPECT_EQ(searchEntry(entries, s("Keller")), -1);
}

struct PlaceJournalTest : ::testing::Test {
    PlaceJournalTest()
    {
        // The German format gives the decimal comma seen in the expected texts. Wein carries two
        // article numbers in one field, K1 and k1 differ only in case, and the file is saved so
        // that bookings find the articles.
        ws().format = base::FormatSettings::german();
        ws().articles = {makeArticle(s("Wein"), {{ArtikelNr, s("200\r\n201")}, {Menge, s("0")}, {Lagerplatz, s("K1")}}),
                         makeArticle(s("Käse"), {{ArtikelNr, s("300")}, {Menge, s("0")}, {Lagerplatz, s("k1")}})};
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }

    BookingRequest request(int row, const char *quantity, Direction direction)
    {
        BookingRequest r;
        r.article = ArticleIdentity::of(ws().articles, row);
        r.quantity = dec(quantity);
        r.direction = direction;
        r.userName = s("Erika");
        return r;
    }

    base::ValueAnswer answer(const char *text)
    {
        base::ValueAnswer a;
        a.text = s(text);
        return a;
    }

    // A receipt onto a bin and a pallet.
    void receive(int row, const char *quantity, const char *bin, const char *pallet)
    {
        BookingRequest r = request(row, quantity, Direction::Receipt);
        // Both receipt prompts are switched on and answered from the script, so the booking
        // records a bin and a pallet.
        r.switches.onReceipt[PromptStoragePlace] = r.switches.onReceipt[PromptPallet] = true;
        t.prompter.expectValue(PromptPallet, answer(pallet)).expectValue(PromptStoragePlace, answer(bin));
        ASSERT_EQ(bookChosenArticle(ws(), session, r).result, BookingResult::Booked);
    }

    QStringList places(int row)
    {
        QStringList out;
        // S: marks a bin and P: a pallet, read from the cached summary.
        for (const ArticlePlace &p : placesOfArticle(journal.summary(ws()), ws().articles[std::size_t(row)]))
            out << (p.pallet ? s("P:") : s("S:")) + p.name + u'=' + p.quantity.toString(u',');
        return out;
    }

    void expectScriptFollowed()
    {
        EXPECT_TRUE(t.prompter.finished());
        EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    }

    test::TempWorkspace t;
    settings::Session session;
    PlaceJournal journal;
};

TEST_F(PlaceJournalTest, AMoveBooksTheIssueThenTheReceiptAndLeavesReceiptSelected)
{
    receive(0, "5", "A", "P1");
    EXPECT_EQ(places(0), (QStringList{s("S:A=5"), s("P:P1=5")}));
    // The first place prompt names the bin to issue from (A), and the second names the bin to
    // receive into (B).
    t.prompter.expectValue(PromptStoragePlace, answer("A")).expectValue(PromptStoragePlace, answer("B"));
    const PlaceMoveOutcome out = moveToOtherPlace(ws(), session, request(0, "2", Direction::Issue));
    ASSERT_TRUE(out.moved());
    EXPECT_EQ(out.fieldDirection, Direction::Receipt);
    // The summary was kept until the journal grew.
    EXPECT_EQ(places(0), (QStringList{s("S:A=3"), s("S:B=2"), s("P:P1=5")}));
    // The issue and the receipt of 2 cancel out, so the stock stays 5,00.
    EXPECT_EQ(ws().articles[0].field(Menge), s("5,00"));
    expectScriptFollowed();
}

TEST_F(PlaceJournalTest, ACancelledReceiptBooksTheIssueBackAndSaysSo)
{
    receive(0, "5", "A", "P1");
    const std::size_t before = readJournal(ws()).size();
    // Answering the second place prompt with nullopt cancels the receipt after the issue of 2 from
    // A has been booked.
    t.prompter.expectValue(PromptStoragePlace, answer("A")).expectValue(PromptStoragePlace, std::nullopt).expectInform(0);
    const PlaceMoveOutcome out = moveToOtherPlace(ws(), session, request(0, "2", Direction::Issue));
    EXPECT_FALSE(out.moved());
    EXPECT_TRUE(out.bookedBack);
    EXPECT_EQ(out.fieldDirection, Direction::Issue);
    const std::vector<JournalRecord> after = readJournal(ws());
    // The two new records are the issue and a + receipt of the same amount back onto A, so places
    // and stock end as before.
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_EQ(after.back()[JKind], s("+"));
    EXPECT_EQ(after.back()[JArea], s("A"));
    EXPECT_EQ(places(0), (QStringList{s("S:A=5"), s("P:P1=5")}));
    EXPECT_EQ(ws().articles[0].field(Menge), s("5,00"));

    // A first booking that does not go through books nothing further.
    t.prompter.expectValue(PromptStoragePlace, std::nullopt);
    // Cancelling the first prompt stops the move at once: its first booking reports Cancelled and
    // the journal keeps its size.
    EXPECT_EQ(moveToOtherPlace(ws(), session, request(0, "2", Direction::Issue)).first.result,
              BookingResult::Cancelled);
    EXPECT_EQ(readJournal(ws()).size(), before + 2);
    expectScriptFollowed();
}

TEST_F(PlaceJournalTest, PalletFoundByItsNewestReceipt)
{
    receive(1, "1", "A", "P7");
    receive(0, "2", "B", "P7");
    BookingRequest issue = request(1, "1", Direction::Issue);
    issue.switches.onIssue[PromptPallet] = true;
    t.prompter.expectValue(PromptPallet, answer("P8"));
    ASSERT_EQ(bookChosenArticle(ws(), session, issue).result, BookingResult::Booked);

    // Both receipts used P7. The search trims the blanks and takes the newer receipt, Wein in row
    // 0, whose text shows its first article number and bin B.
    const auto hit = findPallet(ws(), journal.summary(ws()), s(" P7 "));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->row, 0);
    EXPECT_EQ(hit->text, s("Wein /  / 200 / 2,00 / 2,00 / Stellplatz: B"));
    EXPECT_FALSE(findPallet(ws(), journal.summary(ws()), s("P8")));  // only an issue
    EXPECT_FALSE(findPallet(ws(), journal.summary(ws()), QString()));
    // Käse's bin bookings list only the receipt onto A, because its issue was asked only for a
    // pallet.
    EXPECT_EQ(binBookingsOf(ws(), ws().articles[1]).value, (QStringList{s("+;1,00 x A")}));
    expectScriptFollowed();
}

TEST_F(PlaceJournalTest, AJournalCutShortShowsNoPlaces)
{
    receive(0, "5", "A", "P1");
    receive(0, "2", "B", "P2");
    ASSERT_TRUE(journal.summary(ws()).read.ok());
    const QString path = ws().dataFile(ws().files.buchungendbf);
    QByteArray cut = test::readAll(path);
    cut.chop(50);  // the end mark and part of the last record
    test::writeAll(path, cut);

    // The file changed, so summary() reads it again; the damaged journal is flagged Unreadable,
    // and every place list is empty rather than partly filled.
    const PlaceSummary &summary = journal.summary(ws());
    EXPECT_EQ(summary.read.status, JournalRead::Status::Unreadable);
    EXPECT_TRUE(summary.bins.empty() && summary.pallets.empty() && summary.placesByArticleKey.isEmpty());
    EXPECT_FALSE(binBookingsOf(ws(), ws().articles[0]).ok());
    expectScriptFollowed();
}

TEST_F(PlaceJournalTest, ValuesUsedTwiceAreReportedPerGroup)
{
    ws().articles.push_back(makeArticle(s("Wein"), {{ArtikelNr, s("202")}, {Lagerplatz, s("K1")}}));
    ws().articles.push_back(makeArticle(s("Brot"), {{ArtikelNr, s("400")}}));
    // K1 is shared by the two Wein articles, each listed with its article number. Käse on k1 is
    // not counted, so locations compare case-sensitively.
    EXPECT_EQ(duplicateReport(ws(), DuplicateCheck::StorageLocation),
              (QStringList{s("Mehrfacher Lagerplatz: K1"), s("Artikel: Wein 200"), s("Artikel: Wein 202")}));
    EXPECT_EQ(duplicateReport(ws(), DuplicateCheck::ArticleName),
              (QStringList{s("Mehrfache Artikelbezeichnung: Wein"), s("Artikel: Wein 200"), s("Artikel: Wein 202")}));
    EXPECT_TRUE(duplicateReport(ws(), DuplicateCheck::SupplierNumber).isEmpty());
    // storageLocations lists each distinct value once, including Brot's empty one; rowsOnLocation
    // matches K1 exactly, giving rows 0 and 2.
    EXPECT_EQ(storageLocations(ws().articles), (QStringList{QString(), s("K1"), s("k1")}));
    EXPECT_EQ(rowsOnLocation(ws().articles, s("K1")), (std::vector<int>{0, 2}));
}

}  // namespace
