/*
 * Tests stock transfers with transferStock, article copies with copyArticles, switching the shown
 * warehouse, and the per-warehouse file names. The Transfer fixture seeds warehouses 1 and 3 with
 * a matching "Schraube" article and opens warehouse 1 as the current one. Its helpers reopen
 * another warehouse's files from disk to read stock and journal. A transfer books the request in
 * the current warehouse and the opposite direction in the target. The tests cover a missing target
 * article, a failed second half that books the first back, a busy target, and refused or
 * same-warehouse requests. Every prompt follows the script of the test prompter.
 */
#include "core/warehouses/warehouse_transfer.h"

#include "core/articles/article_io.h"
#include "core/booking/journal.h"
#include "core/warehouses/warehouse_switch.h"

#include "core/booking/hooked_prompter.h"
#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::warehouses;
using booking::Direction;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

// Fixture whose constructor leaves warehouse 1 (stock 10) current and warehouse 3 with "Mutter" at
// row 0 and "Schraube" (stock 2) at row 1.
struct Transfer : ::testing::Test {
    Transfer()
    {
        // German format writes decimals with a comma, which is why stock() parses quantities with
        // u','.
        ws().format = base::FormatSettings::german();
        // The source article number holds "7\r\n70" while the target's is "70"; they share barcode
        // 400.
        store(1, {makeArticle(s("Schraube"), {{ArtikelNr, s("7\r\n70")}, {Barcode, s("400")}, {Menge, s("10")}})});
        // Another article in front: the target is found by identity, not by row.
        store(3, {makeArticle(s("Mutter"), {{ArtikelNr, s("8")}, {Menge, s("1")}}),
                  makeArticle(s("Schraube"), {{ArtikelNr, s("70")}, {Barcode, s("400")}, {Menge, s("2")}})});
        // Warehouse 1 becomes the current warehouse that every request books from.
        EXPECT_EQ(OpenFile(ws()), ReadResult::Read);
    }
    app::Workspace &ws() { return *t.ws; }

    // Saves the list into another warehouse's files through its own workspace, leaving the current
    // articles untouched.
    void store(int warehouse, const ArticleList &list)
    {
        auto other = otherWarehouse(ws(), warehouse);
        other->articles = list;
        ASSERT_EQ(SaveFile(*other), SaveResult::Saved);
    }
    // Reads the files again on each call, so checks see what was saved rather than anything held
    // in memory.
    ArticleList stored(int warehouse)
    {
        auto other = otherWarehouse(ws(), warehouse);
        OpenFile(*other);
        return other->articles;
    }
    // Returns the stock of the first article with that name; when none exists, the test fails and
    // a default Decimal comes back.
    base::Decimal stock(int warehouse, const QString &name)
    {
        for (const Article &a : stored(warehouse))
            if (a.name == name)
                return *base::Decimal::parse(a.field(Menge), u',');
        ADD_FAILURE() << "no " << name.toStdString() << " in warehouse " << warehouse;
        return {};
    }
    std::vector<booking::JournalRecord> journal(int warehouse)
    {
        return booking::readJournal(*otherWarehouse(ws(), warehouse));
    }

    // Always books the article at row 0 of the current warehouse ("Schraube"); the target defaults
    // to warehouse 3.
    TransferRequest request(const char *quantity, Direction direction, int target = 3)
    {
        TransferRequest r;
        r.booking.article = ArticleIdentity::of(ws().articles, 0);
        r.booking.quantity = dec(quantity);
        r.booking.direction = direction;
        r.target = target;
        return r;
    }
    void expectScriptFollowed()
    {
        // Any deviation from the prompt script is listed in failures(), and finished() requires
        // that every expected prompt was used.
        EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
        EXPECT_TRUE(t.prompter.finished());
    }

    test::TempWorkspace t;
    settings::Session session;
};

TEST(WarehouseFiles, EachWarehouseHasItsOwnFiles)
{
    // Every number but 1 appends the number to each base name; warehouse 1 uses the plain names,
    // as buchungen.dbf shows.
    const WarehouseFiles twelve = WarehouseFiles::forWarehouse(12);
    const QStringList names{twelve.lagerdat, twelve.templagerdat, twelve.lagerschreibedat, twelve.buchungendbf,
                            twelve.bestellungendbf, twelve.linksdbf, twelve.protokolltxt};
    EXPECT_EQ(names, QStringList({"lager12.dat", "templager12.dat", "lagerschreibe12.dat", "buchungen12.dbf",
                                  "bestellungen12.dbf", "links12.dbf", "protokoll12.txt"}));
    EXPECT_EQ(WarehouseFiles::forWarehouse(1).buchungendbf, QStringLiteral("buchungen.dbf"));
    EXPECT_EQ(WarehouseFiles::forWarehouse(20).lagerdat, QStringLiteral("lager20.dat"));
}

TEST_F(Transfer, SwitchingReadsTheWarehousesOwnFiles)
{
    // Warehouse 12 is stored before the switch, so switchWarehouse finds a file to read.
    store(12, {makeArticle(s("Zwölf"), {{Menge, s("12")}})});
    ASSERT_EQ(switchWarehouse(ws(), 12), ReadResult::Read);
    ASSERT_EQ(ws().articles.size(), 1u);
    EXPECT_EQ(ws().articles[0].name, s("Zwölf"));
    EXPECT_EQ(ws().files.buchungendbf, QStringLiteral("buchungen12.dbf"));

    // A booking there goes into that warehouse's journal and protocol only.
    booking::BookingRequest r;
    r.article = ArticleIdentity::of(ws().articles, 0);
    r.quantity = dec("1");
    ASSERT_EQ(booking::bookChosenArticle(ws(), session, r).result, booking::BookingResult::Booked);
    EXPECT_EQ(journal(12).size(), 1u);
    EXPECT_TRUE(journal(1).empty());
    // Warehouse 1 has no protocol file because nothing was booked there.
    EXPECT_FALSE(QFile::exists(t.path(s("protokoll.txt"))));
    EXPECT_TRUE(QFile::exists(t.path(s("protokoll12.txt"))));

    // A warehouse without files yet starts empty, whatever was shown before.
    EXPECT_EQ(switchWarehouse(ws(), 5), ReadResult::Missing);
    EXPECT_TRUE(ws().articles.empty());
    EXPECT_TRUE(ws().readProtocol().isEmpty());
}

TEST_F(Transfer, BooksHereAndTheOppositeThereWithOneRecordInEachJournal)
{
    struct Case {
        Direction direction;
        const char *source, *target;
    };
    // Issue 5: here 10 - 5 = 5, there 2 + 5 = 7; the following receipt 5 restores 10 and 2. Both
    // cases run in turn on the same files.
    const Case cases[] = {
        {Direction::Issue, "5", "7"},
        {Direction::Receipt, "10", "2"},  // back again
    };
    for (const Case &c : cases) {
        const TransferOutcome out = transferStock(ws(), session, request("5", c.direction));
        ASSERT_EQ(out.result, TransferResult::Transferred) << int(c.direction);
        EXPECT_EQ(stock(1, s("Schraube")), dec(c.source));
        EXPECT_EQ(stock(3, s("Schraube")), dec(c.target));
        // The unrelated row 0 in the target keeps its stock of 1.
        EXPECT_EQ(stock(3, s("Mutter")), dec("1"));
        // The outcome points at row 1 of the target, behind "Mutter".
        EXPECT_EQ(out.targetArticle.find(stored(3)), 1);
    }
    const auto here = journal(1), there = journal(3);
    ASSERT_EQ(here.size(), 2u);
    ASSERT_EQ(there.size(), 2u);
    // An issue is journaled as "-" and a receipt as "+", so each pair of records has opposite
    // kinds.
    EXPECT_EQ(here[0][booking::JKind], QStringLiteral("-"));
    EXPECT_EQ(there[0][booking::JKind], QStringLiteral("+"));
    EXPECT_EQ(here[1][booking::JKind], QStringLiteral("+"));
    EXPECT_EQ(there[1][booking::JKind], QStringLiteral("-"));
    // The current warehouse is still 1 after both transfers.
    EXPECT_EQ(ws().files.alagernr, 1);
    expectScriptFollowed();
}

TEST_F(Transfer, MissingInTheTargetIsAskedBeforeAnythingIsBooked)
{
    // The target now holds only "Mutter", so "Schraube" is missing there.
    store(3, {makeArticle(s("Mutter"), {{Menge, s("1")}})});
    for (const base::Answer answer : {base::Answer::No, base::Answer::Cancel}) {
        const auto before = t.folderBytes();
        // Question 265 asks whether to create the article in the target; No and Cancel both leave
        // every byte of the folder unchanged.
        t.prompter.expectAsk(265, answer);
        EXPECT_EQ(transferStock(ws(), session, request("5", Direction::Issue)).result, TransferResult::NotCreated);
        EXPECT_EQ(t.folderBytes(), before);
    }
    // "Ja" copies it there with all its fields and no stock, then books.
    t.prompter.expectAsk(265, base::Answer::Yes);
    ASSERT_EQ(transferStock(ws(), session, request("5", Direction::Issue)).result, TransferResult::Transferred);
    const ArticleList there = stored(3);
    // The copy is appended behind "Mutter" with the source's full article number and barcode; its
    // stock comes only from the booking of 5.
    ASSERT_EQ(there.size(), 2u);
    EXPECT_EQ(there[1].field(ArtikelNr), s("7\r\n70"));
    EXPECT_EQ(there[1].field(Barcode), s("400"));
    EXPECT_EQ(stock(3, s("Schraube")), dec("5"));
    EXPECT_EQ(stock(1, s("Schraube")), dec("5"));
    expectScriptFollowed();
}

TEST_F(Transfer, FailedSecondHalfBooksTheFirstBack)
{
    struct Case {
        const char *why;
        Direction direction;
        bool notBelowZero;
        bool saveFails;
        int message;  // of the failed second half
    };
    // Issue case: renaming onto lager3.dat fails, giving message 12. Receipt case: the target
    // would go from 2 to 2 - 5 = -3, giving message 85.
    const Case cases[] = {
        {"target article file cannot be written", Direction::Issue, false, true, 12},
        {"target stock would go below zero", Direction::Receipt, true, false, 85},
    };
    for (const Case &c : cases) {
        // The target's article file is kept as bytes to prove that the booking back leaves it
        // unchanged.
        const QByteArray targetFile = test::readAll(t.path(s("lager3.dat")));
        const std::size_t recordsThere = journal(3).size();
        TransferRequest r = request("5", c.direction);
        r.booking.options.notBelowZero = c.notBelowZero;
        std::optional<test::SimulatedFault> fault;
        if (c.saveFails)
            fault.emplace(test::SimulatedFault::Call::Rename, "/lager3.dat", EIO);
        // Message 0 follows the failure message of the second half.
        t.prompter.expectInform(c.message).expectInform(0);
        EXPECT_EQ(transferStock(ws(), session, r).result, TransferResult::TakenBack) << c.why;
        // The fault ends before the next case, so that case books without it.
        fault.reset();
        expectScriptFollowed();
        EXPECT_EQ(stock(1, s("Schraube")), dec("10")) << c.why;
        EXPECT_EQ(stock(3, s("Schraube")), dec("2")) << c.why;
        EXPECT_EQ(test::readAll(t.path(s("lager3.dat"))), targetFile) << c.why;
        EXPECT_EQ(journal(3).size(), recordsThere) << c.why;
        // Neither warehouse keeps a write-phase file after the booking back.
        EXPECT_FALSE(QFile::exists(t.path(s("lagerschreibe.dat"))));
        EXPECT_FALSE(QFile::exists(t.path(s("lagerschreibe3.dat"))));
    }
    // Each failure left its issue and the booking back here.
    EXPECT_EQ(journal(1).size(), 4u);
}

// Another workstation takes the target's write phase while the user answers
// a prompt of the first half. The question about it comes while this
// workstation holds no phase anywhere; the caller may wait and try again.
TEST_F(Transfer, BusyTargetIsWaitedForOrTheFirstHalfBookedBack)
{
    struct Case {
        bool waits;
        TransferResult result;
        const char *source, *target;
    };
    const Case cases[] = {
        {true, TransferResult::Transferred, "5", "7"},
        {false, TransferResult::TakenBack, "10", "2"},
    };
    for (const Case &c : cases) {
        // Both warehouses are re-stored each round because the waiting case changes their stock.
        store(1, {makeArticle(s("Schraube"), {{ArtikelNr, s("7\r\n70")}, {Barcode, s("400")}, {Menge, s("10")}})});
        store(3, {makeArticle(s("Schraube"), {{ArtikelNr, s("70")}, {Barcode, s("400")}, {Menge, s("2")}})});
        ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
        const QString busy = t.path(s("lagerschreibe3.dat"));
        test::HookedPrompter hooked(t.prompter);
        // Answering the free-text prompt creates warehouse 3's write-phase file, standing in for
        // another workstation.
        hooked.onValue = [&] { test::writeAll(busy, "x"); };
        // When question 42 is asked, this warehouse's own write-phase file must not exist.
        hooked.onAsk = [&](const base::Message &) {
            EXPECT_FALSE(QFile::exists(t.path(s("lagerschreibe.dat"))));
        };
        ws().prompter = &hooked;
        base::ValueAnswer text;
        text.text = s("Umlagerung");
        // Question 42 is answered with Cancel; retryWhenBusy then removes the busy file and
        // decides by c.waits whether the transfer goes on.
        t.prompter.expectValue(booking::PromptFreeText, text).expectAsk(42, base::Answer::Cancel);
        if (!c.waits)
            t.prompter.expectInform(0);
        TransferRequest r = request("5", Direction::Issue);
        // The free-text prompt is enabled for issues, so it appears during the first half.
        r.booking.switches.onIssue[booking::PromptFreeText] = true;
        r.retryWhenBusy = [&] {
            QFile::remove(busy);
            return c.waits;
        };
        EXPECT_EQ(transferStock(ws(), session, r).result, c.result) << c.waits;
        // The fixture's prompter is restored before the hooked one goes out of scope.
        ws().prompter = &t.prompter;
        expectScriptFollowed();
        EXPECT_EQ(stock(1, s("Schraube")), dec(c.source)) << c.waits;
        EXPECT_EQ(stock(3, s("Schraube")), dec(c.target)) << c.waits;
    }
}

// When neither the second half nor the booking back can be written, the
// user is told that the stock here needs a correction by hand.
TEST_F(Transfer, FailedBookingBackIsReported)
{
    std::optional<test::SimulatedFault> diskFails;
    test::HookedPrompter hooked(t.prompter);
    // Once the free-text prompt is answered, every rename onto a path containing "/lager" fails,
    // in this warehouse and in the target.
    hooked.onValue = [&] { diskFails.emplace(test::SimulatedFault::Call::Rename, "/lager", EIO); };
    ws().prompter = &hooked;
    base::ValueAnswer text;
    text.text = s("Umlagerung");
    // Message 12 appears for the second half and again for the booking back, then message 0.
    t.prompter.expectValue(booking::PromptFreeText, text).expectInform(12).expectInform(12).expectInform(0);
    TransferRequest r = request("5", Direction::Issue);
    // The free-text prompt is enabled for receipts, so it comes in the target's half, after the
    // issue here is already saved.
    r.booking.switches.onReceipt[booking::PromptFreeText] = true;
    EXPECT_EQ(transferStock(ws(), session, r).result, TransferResult::TakeBackFailed);
    diskFails.reset();
    ws().prompter = &t.prompter;
    expectScriptFollowed();
    ASSERT_FALSE(t.prompter.shown().isEmpty());
    EXPECT_TRUE(t.prompter.shown().last().text.contains(s("Schraube")));
    // The issue here stays booked (10 - 5 = 5) with its single journal record, while the target
    // keeps its stock of 2.
    EXPECT_EQ(stock(1, s("Schraube")), dec("5"));
    EXPECT_EQ(stock(3, s("Schraube")), dec("2"));
    EXPECT_EQ(journal(1).size(), 1u);
    EXPECT_TRUE(journal(3).empty());
}

// A refused first half must not book the second (stock from nothing).
TEST_F(Transfer, RefusedFirstHalfBooksNothingThere)
{
    const auto before = t.folderBytes();
    // Issuing 50 of 10 with notBelowZero would give -40, so message 85 refuses the first half.
    TransferRequest r = request("50", Direction::Issue);
    r.booking.options.notBelowZero = true;
    t.prompter.expectInform(85);
    const TransferOutcome out = transferStock(ws(), session, r);
    EXPECT_EQ(out.result, TransferResult::Refused);
    EXPECT_EQ(out.source.result, booking::BookingResult::Refused);
    EXPECT_EQ(t.folderBytes(), before);
    expectScriptFollowed();
}

TEST_F(Transfer, TheCurrentWarehouseIsNoTarget)
{
    const auto before = t.folderBytes();
    // Message 251 is shown once by each call below.
    t.prompter.expectInform(251).expectInform(251);
    EXPECT_EQ(transferStock(ws(), session, request("5", Direction::Issue, 1)).result, TransferResult::SameWarehouse);
    EXPECT_EQ(copyArticles(ws(), ws().articles, 1), CopyResult::SameWarehouse);
    EXPECT_EQ(t.folderBytes(), before);
    expectScriptFollowed();
}

TEST_F(Transfer, CopyingTwiceAppendsEveryArticleEachTime)
{
    // Warehouse 1 is replaced with two articles, B with an extra free column, to check that every
    // field is copied.
    store(1, {makeArticle(s("A"), {{ArtikelNr, s("1")}, {Menge, s("3")}}),
              makeArticle(s("B"), {{ArtikelNr, s("2")}, {Menge, s("4")}, {FreieSpalte1, s("frei")}})});
    ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    const ArticleList marked = ws().articles;
    const QByteArray here = test::readAll(t.path(s("lager.dat")));
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(copyArticles(ws(), marked, 2), CopyResult::Copied);
    const ArticleList there = stored(2);
    // Each copy appends both articles in order, so two rounds give A, B, A, B.
    ASSERT_EQ(there.size(), 4u);
    EXPECT_EQ(there, ArticleList({marked[0], marked[1], marked[0], marked[1]}));
    // Copying does not rewrite the source article file.
    EXPECT_EQ(test::readAll(t.path(s("lager.dat"))), here);
    EXPECT_EQ(ws().files.alagernr, 1);
}

}  // namespace
