/*
 * Tests bookings of stock movements: each test saves an article list into a temporary workspace,
 * books through bookAskingFirst, buche or UndoLastBooking, and then reads back lager.dat, the
 * buchungen journal table, protokoll.txt and the messages the scripted prompter saw. The fixture's
 * book helper takes an ArticleIdentity from the in-memory list, so a booking has to find its
 * article again even after the file on disk has changed. Prompts are scripted in the order they
 * must come, with expectInform and expectAsk, and failures() and finished() confirm that every one
 * matched and was used. Several tests compare the bytes of the whole folder to show that a refused
 * or failed booking leaves every file as it was and releases the write marker lagerschreibe.dat.
 */
#include "core/booking/booking.h"

#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "core/base/cp1252.h"
#include "core/base/marker_file.h"
#include "core/dbase/table.h"

#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

// Fixture with a German-formatted workspace, so numbers carry a decimal comma such as "3,00", and
// a session for Erika; most tests store a list, book it through book() and check the files on
// disk.
struct Booking : ::testing::Test {
    Booking()
    {
        ws().format = base::FormatSettings::german();
        session.userName = s("Erika");
    }

    app::Workspace &ws() { return *t.ws; }

    void store(ArticleList list)
    {
        ws().articles = std::move(list);
        ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    }

    // Books through bookAskingFirst with default options unless some are given; row indexes the
    // in-memory list as it stands at the time of the call, not the file.
    BookingOutcome book(int row, const char *quantity, Direction direction, const BookingOptions &options = {})
    {
        BookingContext c;
        c.article = ArticleIdentity::of(ws().articles, row);
        c.quantity = dec(quantity);
        c.direction = direction;
        c.userName = s("Erika");
        return bookAskingFirst(ws(), session, options, c);
    }

    ArticleList onDisk() const
    {
        return ArticleFile::parse(test::readAll(t.path(s("lager.dat"))), ArticleFileSettings()).articles;
    }

    // Decodes protokoll.txt as Windows-1252 and splits it on CRLF, dropping empty pieces, so each
    // element is one protocol line.
    QStringList protocol() const
    {
        return base::Cp1252::decode(test::readAll(t.path(s("protokoll.txt"))))
            .split(s("\r\n"), Qt::SkipEmptyParts);
    }

    QMap<QString, QByteArray> folderBytes() const { return t.folderBytes(); }

    // lagerschreibe.dat is the write marker; its absence after a booking shows that the marker was
    // released whatever the outcome.
    bool markerGone() const { return !QFile::exists(t.path(s("lagerschreibe.dat"))); }

    test::TempWorkspace t;
    settings::Session session;
};

// A single Schraube row with number 7 and the given stock; the minimum defaults to 0, so a stock
// that goes below 0 also falls under the minimum.
Article stocked(const char *stock, const char *minimum = "0")
{
    return makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Menge, s(stock)}, {Mindestbestand, s(minimum)}});
}

// ---------------------------------------------------------------------------
// Quantity rules

struct RuleCase {
    const char *name;
    const char *stock;
    Direction direction;
    const char *quantity;
    // Copied one to one into BookingOptions; autoDirection maps to autoDirectionByStock.
    bool notBelowZero, notAboveOne, autoDirection, wholePieces;
    BookingResult result;
    const char *newStock;  // nullptr: nothing booked
    // The expected JKind of the single journal record: "-" for an issue and "+" for a receipt.
    const char *kind;
    int message;           // the message shown, 0 none
};

// Worked rows: "issue below zero allowed" books 5 − 6 = -1,00 and shows message 9, the minimum
// warning, because -1 is below the minimum 0; "auto: stock 1 issues" ignores the requested receipt
// and books 1 − 1 = 0,00; "whole pieces" stores "3" without decimals.
const RuleCase kRuleCases[] = {
    {"issue", "5", Direction::Issue, "2", false, false, false, false, BookingResult::Booked, "3,00", "-", 0},
    {"issue below zero allowed", "5", Direction::Issue, "6", false, false, false, false, BookingResult::Booked, "-1,00", "-", 9},
    {"issue below zero refused", "5", Direction::Issue, "6", true, false, false, false, BookingResult::Refused, nullptr, nullptr, 85},
    {"issue to exactly zero", "5", Direction::Issue, "5", true, false, false, false, BookingResult::Booked, "0,00", "-", 0},
    {"receipt up to one", "0", Direction::Receipt, "1", false, true, false, false, BookingResult::Booked, "1,00", "+", 0},
    {"receipt above one refused", "1", Direction::Receipt, "1", false, true, false, false, BookingResult::Refused, nullptr, nullptr, 176},
    {"auto: stock 0 receives", "0", Direction::Issue, "1", false, false, true, false, BookingResult::Booked, "1,00", "+", 0},
    {"auto: stock 1 issues", "1", Direction::Receipt, "1", false, false, true, false, BookingResult::Booked, "0,00", "-", 0},
    {"auto: any other stock issues", "3", Direction::Receipt, "1", false, false, true, false, BookingResult::Booked, "2,00", "-", 0},
    {"stock not a number counts 0", "abc", Direction::Receipt, "2", false, false, false, false, BookingResult::Booked, "2,00", "+", 0},
    {"decimal quantity", "5", Direction::Receipt, "0,25", false, false, false, false, BookingResult::Booked, "5,25", "+", 0},
    {"whole pieces", "5", Direction::Issue, "2", false, false, false, true, BookingResult::Booked, "3", "-", 0},
    {"whole pieces refuse a fraction", "5", Direction::Issue, "2,5", false, false, false, true, BookingResult::Invalid, nullptr, nullptr, 86},
    {"zero quantity", "5", Direction::Issue, "0", false, false, false, false, BookingResult::Invalid, nullptr, nullptr, 123},
    {"negative quantity", "5", Direction::Receipt, "-1", false, false, false, false, BookingResult::Invalid, nullptr, nullptr, 123},
    {"quantity too large", "5", Direction::Receipt, "1000000001", false, false, false, false, BookingResult::Invalid, nullptr, nullptr, -1},
    {"three decimals", "5", Direction::Receipt, "0,005", false, false, false, false, BookingResult::Invalid, nullptr, nullptr, -1},
};

TEST_F(Booking, QuantityRules)
{
    for (const RuleCase &c : kRuleCases) {
        SCOPED_TRACE(c.name);
        // A fresh workspace for each case, so files left by an earlier case cannot change the
        // outcome or the byte comparison.
        test::TempWorkspace fresh;
        app::Workspace &w = *fresh.ws;
        w.format = base::FormatSettings::german();
        w.articles = {stocked(c.stock)};
        ASSERT_EQ(SaveFile(w), SaveResult::Saved);
        const QByteArray before = test::readAll(fresh.path(s("lager.dat")));
        // A positive number expects exactly that inform, a negative one expects an inform
        // registered as expectInform(0), and zero expects none; failures() and finished() check
        // this below.
        if (c.message > 0)
            fresh.prompter.expectInform(c.message);
        else if (c.message < 0)
            fresh.prompter.expectInform(0);

        BookingOptions options;
        options.notBelowZero = c.notBelowZero;
        options.notAboveOne = c.notAboveOne;
        options.autoDirectionByStock = c.autoDirection;
        options.wholePieces = c.wholePieces;
        BookingContext context;
        context.article = ArticleIdentity::of(w.articles, 0);
        context.quantity = dec(c.quantity);
        context.direction = c.direction;
        context.userName = s("Erika");
        const BookingOutcome out = buche(w, session, options, context);

        EXPECT_EQ(out.result, c.result);
        EXPECT_TRUE(fresh.prompter.failures().isEmpty()) << fresh.prompter.failures().join(u'\n').toStdString();
        EXPECT_TRUE(fresh.prompter.finished());
        // The write marker must be gone after every case, booked, refused or invalid.
        EXPECT_FALSE(QFile::exists(fresh.path(s("lagerschreibe.dat"))));
        const ArticleList disk =
            ArticleFile::parse(test::readAll(fresh.path(s("lager.dat"))), ArticleFileSettings()).articles;
        const std::vector<JournalRecord> journal = readJournal(w);
        // A booked case must agree in memory, on disk and in its one journal record; any other
        // case must leave lager.dat byte for byte as before and write neither a journal nor a
        // protocol.
        if (c.newStock) {
            EXPECT_EQ(w.articles[0].field(Menge), s(c.newStock));
            ASSERT_EQ(disk.size(), 1u);
            EXPECT_EQ(disk[0].field(Menge), s(c.newStock));
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0][JKind], s(c.kind));
            EXPECT_EQ(journal[0][JNewAmount], s(c.newStock));
        } else {
            EXPECT_EQ(w.articles[0], stocked(c.stock));
            EXPECT_EQ(test::readAll(fresh.path(s("lager.dat"))), before);
            EXPECT_TRUE(journal.empty());
            EXPECT_FALSE(QFile::exists(fresh.path(s("protokoll.txt"))));
        }
    }
}

// ---------------------------------------------------------------------------
// The journal record

TEST_F(Booking, JournalRecordFields)
{
    // The article number has two lines; the journal keeps only the first, "7".
    Article a = makeArticle(s("Schraube M4"), {{ArtikelNr, s("7\r\n12a")},
                                               {Barcode, s("4006381333931")},
                                               {Menge, s("10")},
                                               {EkPreis, s("1,50")},
                                               {VkPreis, s("2,99")},
                                               {MwstSatz, s("19")},
                                               {Kategorie, s("Kleinteile")},
                                               {Chargennr, s("L-4")},
                                               {Haltbarkeitsdatum, s("01.02.2027")}});
    store({a});
    const BookingOutcome out = book(0, "2", Direction::Issue);
    ASSERT_EQ(out.result, BookingResult::Booked);

    const std::vector<JournalRecord> journal = readJournal(ws());
    ASSERT_EQ(journal.size(), 1u);
    // Worked: issuing 2 from 10 gives amount 2,00 and new amount 8,00; price 2 × 2,99 = 5,98,
    // buying price 2 × 1,50 = 3,00, profit 5,98 − 3,00 = 2,98.
    JournalRecord expected;
    expected[JKind] = s("-");
    expected[JArticle] = s("Schraube M4");
    expected[JBarcode] = s("4006381333931");
    expected[JArtNo] = s("7");
    expected[JAmount] = s("2,00");
    expected[JNewAmount] = s("8,00");
    // The workspace clock is pinned, so date and time are the same in every run.
    expected[JDate] = s("11.12.2026");
    expected[JTime] = s("12:00:00");
    expected[JUser] = s("Erika");
    expected[JBatchNo] = s("L-4");
    expected[JGooduntil] = s("01.02.2027");
    expected[JPrice] = s("5,98");
    expected[JVat] = s("0,48");       // 3,00 × 19 / 119
    expected[JCategory] = s("Kleinteile");
    expected[JBuyingPrice] = s("3,00");
    expected[JProfit] = s("2,98");
    expected[JVat2] = s("0,95");      // 5,98 × 19 / 119
    expected[JVatRate] = s("19,00");
    EXPECT_EQ(journal[0], expected);
    // The outcome carries the same record that was appended to the journal.
    EXPECT_EQ(out.record, expected);

    // The file has the 29 character fields under their stored names.
    dbase::Table table;
    // Opening the table directly checks the layout as it is stored, independent of readJournal.
    table.setFolder(t.dir.path());
    table.setFileName(s("buchungen.dbf"));
    table.open();
    ASSERT_EQ(table.fieldCount(), kJournalFieldCount);
    EXPECT_EQ(table.field(3).name, s("ART.NO."));
    EXPECT_EQ(table.field(20).name, s("BUYINGPRIC"));
    EXPECT_EQ(table.field(28).name, s("VAT RATE"));
    EXPECT_EQ(table.field(22).length, 100);
}

TEST_F(Booking, KindsAndPricesBySaleAndOptions)
{
    struct Case {
        const char *name;
        Direction direction;
        bool asSale, cashRegister, threeDecimals;
        const char *discount;
        const char *kind, *price, *buying, *profit, *payment;
    } cases[] = {
        {"sale issue", Direction::Issue, true, false, false, "0", "V", "5,98", "3,00", "2,98", ""},
        {"sale receipt", Direction::Receipt, true, false, false, "0", "S", "5,98", "3,00", "", ""},
        {"till with discount", Direction::Issue, false, true, false, "10", "V", "5,38", "3,00", "2,38", "Bar"},
        {"three decimals", Direction::Issue, false, false, true, "0", "-", "5,980", "3,000", "2,980", ""},
        {"receipt has no profit", Direction::Receipt, false, false, false, "0", "+", "5,98", "3,00", "", ""},
    };
    // Worked for "till with discount": 2 × 2,99 = 5,98, less 10 % is 5,382, stored as 5,38, so the
    // profit is 5,38 − 3,00 = 2,38; paymentKind is set in every case but is recorded only where
    // the cash register is visible.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row is stored again and the journal removed each round, so every case starts at
        // stock 10 and reads exactly one record.
        store({makeArticle(s("Mutter"), {{Menge, s("10")}, {EkPreis, s("1,50")}, {VkPreis, s("2,99")}})});
        QFile::remove(t.path(s("buchungen.dbf")));
        BookingOptions options;
        options.threePriceDecimals = c.threeDecimals;
        BookingContext context;
        context.article = ArticleIdentity::of(ws().articles, 0);
        context.quantity = dec("2");
        context.direction = c.direction;
        context.alsverkauf = c.asSale;
        context.cashRegisterVisible = c.cashRegister;
        context.paymentKind = s("Bar");
        context.discountPercent = dec(c.discount);
        ASSERT_EQ(buche(ws(), session, options, context).result, BookingResult::Booked);
        const auto journal = readJournal(ws());
        ASSERT_EQ(journal.size(), 1u);
        // Sale bookings use "V" for an issue and "S" for a receipt, other bookings "-" and "+";
        // receipts leave the profit empty.
        EXPECT_EQ(journal[0][JKind], s(c.kind));
        EXPECT_EQ(journal[0][JPrice], s(c.price));
        EXPECT_EQ(journal[0][JBuyingPrice], s(c.buying));
        EXPECT_EQ(journal[0][JProfit], s(c.profit));
        EXPECT_EQ(journal[0][JPayment], s(c.payment));
        EXPECT_EQ(journal[0][JVatRate], s("0,00"));  // "MwSt Satz" empty counts 0
    }
}

TEST_F(Booking, PriceColumnsThatAreNoNumbersLeaveMoneyFieldsEmpty)
{
    // Neither price parses as a number: "billig" not at all, "3abc" only in part.
    store({makeArticle(s("Mutter"), {{Menge, s("10")}, {EkPreis, s("billig")}, {VkPreis, s("3abc")}})});
    const BookingOutcome out = book(0, "1", Direction::Issue);
    ASSERT_EQ(out.result, BookingResult::Booked);
    // Every money field of the record is left empty rather than set to zero.
    for (int f : {JPrice, JVat, JBuyingPrice, JProfit, JVat2})
        EXPECT_TRUE(out.record[std::size_t(f)].isEmpty()) << f;
    // The value columns of the row fall back to "0".
    EXPECT_EQ(ws().articles[0].field(Wert), s("0"));
    EXPECT_EQ(ws().articles[0].field(GesamtVk), s("0"));
}

// ---------------------------------------------------------------------------
// The row

TEST_F(Booking, RowColumnsAfterReceipt)
{
    store({makeArticle(s("Mutter"), {{Menge, s("1")},
                                     {BestellteMenge, s("2")},
                                     {EkPreis, s("0,50")},
                                     {VkPreis, s("1,25")},
                                     {LetzterBenutzer, s("Max")}})});
    // Worked: a receipt of 3 on stock 1 gives 4,00; the ordered quantity 2 − 3 is held at 0,00;
    // Wert is 4 × 0,50 = 2,00 and GesamtVk 4 × 1,25 = 5,00; LetzterBenutzer becomes the booking
    // user.
    ASSERT_EQ(book(0, "3", Direction::Receipt).result, BookingResult::Booked);
    const Article a = onDisk()[0];
    EXPECT_EQ(a.field(Menge), s("4,00"));
    EXPECT_EQ(a.field(BestellteMenge), s("0,00"));  // not -1
    EXPECT_EQ(a.field(LetzterBenutzer), s("Erika"));
    EXPECT_EQ(a.field(Wert), s("2,00"));
    EXPECT_EQ(a.field(GesamtVk), s("5,00"));
    // The row in memory equals the row that was saved.
    EXPECT_EQ(a, ws().articles[0]);
}

TEST_F(Booking, DateOfLastBookingByOption)
{
    struct Case {
        LastBookingDate when;
        bool withTime;
        Direction direction;
        const char *expected;
    } cases[] = {
        {LastBookingDate::OnIssueOnly, true, Direction::Issue, "11.12.2026 12:00:00"},
        {LastBookingDate::OnIssueOnly, true, Direction::Receipt, ""},
        {LastBookingDate::OnReceiptOnly, false, Direction::Receipt, "11.12.2026"},
        {LastBookingDate::OnReceiptOnly, false, Direction::Issue, ""},
        {LastBookingDate::OnBoth, false, Direction::Issue, "11.12.2026"},
        {LastBookingDate::OnBoth, true, Direction::Receipt, "11.12.2026 12:00:00"},
    };
    for (const Case &c : cases) {
        // The row is stored again with an old date each round, so an empty expectation shows the
        // date was cleared, not kept.
        store({makeArticle(s("Mutter"), {{Menge, s("5")}, {DatumLetzteBuchung, s("01.01.2020")}})});
        BookingOptions options;
        options.lastBookingDate = c.when;
        options.lastBookingWithTime = c.withTime;
        ASSERT_EQ(book(0, "1", c.direction, options).result, BookingResult::Booked);
        EXPECT_EQ(onDisk()[0].field(DatumLetzteBuchung), s(c.expected)) << int(c.when) << " " << int(c.direction);
    }
}

TEST_F(Booking, BatchAndExpiryGeneration)
{
    // Pinned to 11 December 2026.
    store({makeArticle(s("Milch"), {{ArtikelNr, s("55\n66")}, {Menge, s("0")}, {Haltbarkeit, s("30")}}),
           makeArticle(s("Käse"), {{ArtikelNr, s("9")}, {Menge, s("0")}, {Haltbarkeit, s("abc")},
                                   {Haltbarkeitsdatum, s("01.01.2027")}})});
    BookingOptions options;
    options.batchOnReceipt = true;
    options.expiryOnReceipt = true;
    // Worked: Milch's batch number is the pinned day as two-digit year, month and day followed by
    // 55, the first line of its number, and its expiry lies 30 days after that day; Käse's
    // Haltbarkeit "abc" is no number, and its stored expiry ends up empty.
    ASSERT_EQ(book(0, "1", Direction::Receipt, options).result, BookingResult::Booked);
    ASSERT_EQ(book(1, "1", Direction::Receipt, options).result, BookingResult::Booked);
    const ArticleList disk = onDisk();
    EXPECT_EQ(disk[0].field(Chargennr), s("26121155"));
    EXPECT_EQ(disk[0].field(Haltbarkeitsdatum), s("10.01.2027"));
    EXPECT_EQ(disk[1].field(Haltbarkeitsdatum), s(""));
    const auto journal = readJournal(ws());
    EXPECT_EQ(journal[0][JBatchNo], s("26121155"));
    EXPECT_EQ(journal[0][JGooduntil], s("10.01.2027"));
    // An issue with only the receipt options on leaves both alone.
    ASSERT_EQ(book(0, "1", Direction::Issue, options).result, BookingResult::Booked);
    // The batch number stays as the receipt set it.
    EXPECT_EQ(onDisk()[0].field(Chargennr), s("26121155"));
}

// ---------------------------------------------------------------------------
// Protocol and minimum stock

TEST_F(Booking, ProtocolLinesAndMinimumWarning)
{
    store({makeArticle(s("Schraube"), {{ArtikelNr, s("7\r\n8")}, {Barcode, s("123")}, {Menge, s("5")},
                                       {Mindestbestand, s("4")}, {FreieSpalte2, s("Regal 3")}}),
           makeArticle(s("Mutter"), {{ArtikelNr, s("9")}, {Menge, s("1")}, {Mindestbestand, s("2,5")}})});
    // Message 9 is the minimum warning whose text, title and icon are checked below.
    t.prompter.expectInform(9);
    BookingOptions options;
    // Index 1 selects FreieSpalte2, so "Regal 3" becomes a protocol line of its own right after
    // the booking line.
    options.freeColumnInProtocol[1] = true;
    ASSERT_EQ(book(0, "2", Direction::Issue, options).result, BookingResult::Booked);
    ASSERT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    ASSERT_EQ(t.prompter.shown().size(), 1);
    EXPECT_EQ(t.prompter.shown()[0].text, s("ACHTUNG: Mindestmenge von 4 wurde unterschritten!!! Neue Menge: 3,00"));
    EXPECT_EQ(t.prompter.shown()[0].title, s("Mindestmenge unterschritten!"));
    EXPECT_EQ(t.prompter.shown()[0].icon, base::Icon::Information);

    // A receipt that stays below the minimum; the warning switched off.
    options.noMinimumWarning = true;
    // Mutter goes from 1 to 2,00, still under its minimum of 2,5: noMinimumWarning keeps the popup
    // away, but minimumUndercut is set and the protocol still records the warning.
    const BookingOutcome out = book(1, "1", Direction::Receipt, options);
    ASSERT_EQ(out.result, BookingResult::Booked);
    EXPECT_TRUE(out.minimumUndercut);
    EXPECT_TRUE(t.prompter.failures().isEmpty());

    // The article shows only the first line of its number, followed by the barcode when there is
    // one; the minimum appears as stored, "4" and "2,5".
    EXPECT_EQ(protocol(), QStringList({
        s("Menge 2,00 wird von Artikelbestand Schraube (7, 123) abgezogen. Neue Menge: 3,00 - Datum/Zeit: 11.12.2026 / 12:00:00"),
        s("Regal 3"),
        s("ACHTUNG: Mindestmenge von 4 wurde unterschritten!!! Neue Menge: 3,00"),
        s("Menge 1,00 wird auf Artikelbestand Mutter (9) hinzugerechnet. Neue Menge: 2,00 - Datum/Zeit: 11.12.2026 / 12:00:00"),
        s("ACHTUNG: Mindestmenge von 2,5 wurde unterschritten!!! Neue Menge: 2,00"),
    }));
}

TEST_F(Booking, MinimumThresholdAndOrderMail)
{
    struct Case {
        const char *stock, *minimum, *orderQuantity, *ordered;
        bool undercut, orderMail;
    } cases[] = {
        {"5", "4", "", "0", false, false},   // new stock 4 equals the minimum
        {"4", "4", "", "0", true, true},     // 3 is below
        {"4", "4", "2", "2", true, false},   // enough on order already
        {"4", "4", "3", "2", true, true},
    };
    // Each case issues 1; undercut holds only when the new stock is strictly below the minimum.
    // With Bestellmenge empty a mail is wanted, with 2 already ordered against Bestellmenge 2 none
    // is, against 3 one is.
    for (const Case &c : cases) {
        store({makeArticle(s("Mutter"), {{Menge, s(c.stock)}, {Mindestbestand, s(c.minimum)},
                                         {Bestellmenge, s(c.orderQuantity)}, {BestellteMenge, s(c.ordered)}})});
        BookingOptions options;
        options.noMinimumWarning = true;
        options.orderMailOnMinimum = true;
        const BookingOutcome out = book(0, "1", Direction::Issue, options);
        ASSERT_EQ(out.result, BookingResult::Booked);
        EXPECT_EQ(out.minimumUndercut, c.undercut) << c.stock << " " << c.orderQuantity;
        EXPECT_EQ(out.orderMailWanted, c.orderMail) << c.stock << " " << c.orderQuantity;
    }
    // With noMinimumWarning no booking showed any message.
    EXPECT_TRUE(t.prompter.shown().isEmpty());
}

// ---------------------------------------------------------------------------
// Refusals change nothing

TEST_F(Booking, RefusalsLeaveEveryFileAsItWas)
{
    store({stocked("5")});
    // This booking makes the journal and the protocol exist, so the folder comparison below covers
    // them too.
    ASSERT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Booked);  // a journal and a protocol exist
    const QMap<QString, QByteArray> before = folderBytes();
    const Article row = ws().articles[0];

    // Another workstation holds the write phase: the question is answered Cancel.
    ASSERT_TRUE(base::MarkerFile(t.path(s("lagerschreibe.dat"))).tryCreate());
    const QByteArray marker = test::readAll(t.path(s("lagerschreibe.dat")));
    t.prompter.expectAsk(42, base::Answer::Cancel);
    EXPECT_EQ(book(0, "1", Direction::Issue).result, BookingResult::AccessRefused);
    EXPECT_TRUE(QFile::exists(t.path(s("lagerschreibe.dat"))));  // not ours to remove
    // Removed by the test so that the next refusals get past the marker and reach their own
    // checks.
    QFile::remove(t.path(s("lagerschreibe.dat")));

    // The user may not issue.
    session.aktusercheck[settings::RightMengeVerringern] = false;
    t.prompter.expectInform(50);
    EXPECT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Refused);
    session.aktusercheck[settings::RightMengeVerringern] = true;

    // A quantity rule.
    BookingOptions options;
    options.notBelowZero = true;
    // 5 − 9 would go below zero, which notBelowZero refuses with message 85.
    t.prompter.expectInform(85);
    EXPECT_EQ(book(0, "9", Direction::Issue, options).result, BookingResult::Refused);

    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(t.prompter.finished());
    // After all three refusals every file in the folder has the same bytes as before, and the row
    // in memory is unchanged.
    EXPECT_EQ(folderBytes(), before);
    EXPECT_EQ(ws().articles[0], row);
    EXPECT_TRUE(markerGone());
}

TEST_F(Booking, RightsFollowTheDirectionActuallyBooked)
{
    store({stocked("0")});
    session.aktusercheck[settings::RightMengeErhoehen] = false;
    BookingOptions options;
    options.autoDirectionByStock = true;  // stock 0 turns the issue into a receipt
    t.prompter.expectInform(50);
    // The missing RightMengeErhoehen refuses the booking although an issue was requested, because
    // the right checked belongs to the receipt actually booked.
    EXPECT_EQ(book(0, "1", Direction::Issue, options).result, BookingResult::Refused);
    EXPECT_TRUE(readJournal(ws()).empty());
    session.isloggedin = true;  // the administrator may do everything
    EXPECT_EQ(book(0, "1", Direction::Issue, options).result, BookingResult::Booked);
}

TEST_F(Booking, JournalThatCannotBeWrittenLeavesTheRow)
{
    store({stocked("5")});
    const QByteArray before = test::readAll(t.path(s("lager.dat")));
    // A directory under the journal's name means the table cannot be written there.
    ASSERT_TRUE(QDir(t.dir.path()).mkdir(s("buchungen.dbf")));  // no table can live there
    t.prompter.expectInform(0);
    // The booking ends with IoError and stops before the row and the protocol change, as
    // lager.dat, the row in memory and the missing protocol show.
    EXPECT_EQ(book(0, "1", Direction::Issue).result, BookingResult::IoError);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(test::readAll(t.path(s("lager.dat"))), before);
    EXPECT_EQ(ws().articles[0], stocked("5"));
    EXPECT_FALSE(QFile::exists(t.path(s("protokoll.txt"))));
    EXPECT_TRUE(markerGone());
}

TEST_F(Booking, ArticleFileThatCannotBeWrittenTakesTheRecordBack)
{
    store({stocked("5")});
    ASSERT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Booked);
    const QByteArray before = test::readAll(t.path(s("lager.dat")));
    // Renames onto lager.dat fail with EIO while saveFails lives, so the save of the second
    // booking fails.
    const test::SimulatedFault saveFails(test::SimulatedFault::Call::Rename, "/lager.dat", EIO);
    t.prompter.expectInform(12);
    EXPECT_EQ(book(0, "1", Direction::Issue).result, BookingResult::IoError);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(t.prompter.finished());
    EXPECT_EQ(test::readAll(t.path(s("lager.dat"))), before);
    // Memory is back at 4,00, the stock after the first booking, not 3,00.
    EXPECT_EQ(ws().articles[0].field(Menge), s("4,00"));
    EXPECT_EQ(readJournal(ws()).size(), 1u);  // the second record is withdrawn
    // Only the first booking's protocol line remains.
    EXPECT_EQ(protocol().size(), 1);
    EXPECT_TRUE(markerGone());
}

TEST_F(Booking, BooksTheSameArticleAfterAnotherWorkstationSaved)
{
    store({stocked("5"), makeArticle(s("Mutter"), {{ArtikelNr, s("8")}, {Menge, s("1")}})});
    // Another workstation inserts an article in front and books the screw.
    test::TempWorkspace other;
    app::Workspace &o = *other.ws;
    // The second workspace shares the folders, so its save replaces the lager.dat that ws() read.
    o.folders = ws().folders;
    o.format = base::FormatSettings::german();
    ASSERT_EQ(OpenFile(o), ReadResult::Read);
    o.articles.insert(o.articles.begin(), makeArticle(s("Bolzen"), {{ArtikelNr, s("1")}}));
    o.articles[1].field(Menge) = s("7,00");
    ASSERT_EQ(SaveFile(o), SaveResult::Saved);

    // Row 0 is the screw in ws()'s old list; the booking finds it at row 1 in the saved list and
    // books from 7,00: 7 − 2 = 5,00.
    const BookingOutcome out = book(0, "2", Direction::Issue);
    ASSERT_EQ(out.result, BookingResult::Booked);
    EXPECT_EQ(out.row, 1);
    EXPECT_EQ(out.newStock, s("5,00"));  // from the newer 7, not the 5 seen before
    EXPECT_EQ(onDisk().size(), 3u);
}

// ---------------------------------------------------------------------------
// Journal layout and the article rule

TEST_F(Booking, ShortJournalIsUpgradedBeforeTheAppend)
{
    // A journal holding only the first 14 fields and one record whose fields are "0" to "13".
    dbase::FieldList old = journalFields().mid(0, 14);
    dbase::Table table;
    table.setFolder(t.dir.path());
    table.setFileName(s("buchungen.dbf"));
    table.setFieldList(old);
    table.openOrCreate();
    table.insert();
    for (int i = 0; i < 14; ++i)
        table.setFieldText(i, QString::number(i));
    table.post();
    table.close();

    store({stocked("5")});
    ASSERT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Booked);
    const auto journal = readJournal(ws());
    // The old record keeps its 14 values and gets empty fields after them; the new record is
    // complete.
    ASSERT_EQ(journal.size(), 2u);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(journal[0][std::size_t(i)], QString::number(i));
    for (int i = 14; i < kJournalFieldCount; ++i)
        EXPECT_TRUE(journal[0][std::size_t(i)].isEmpty());
    EXPECT_EQ(journal[1][JVatRate], s("0,00"));
    // The upgrade leaves buchungen0.dbf in the folder.
    EXPECT_TRUE(QFile::exists(t.path(s("buchungen0.dbf"))));
}

// findJournalArticle maps a journal record to a list row by name, barcode and article number, and
// returns -1 when no row matches.
TEST(JournalArticleRule, PrefixOnlyWhereTheFieldWasFull)
{
    const QString longName = QString(s("Sechskantschraube verzinkt DIN 933 M8 x 40 mm, Packung zu 100"));
    ASSERT_GT(longName.size(), kJournalTextWidth);
    const ArticleList list = {
        makeArticle(s("Schraube lang"), {{ArtikelNr, s("1")}}),
        makeArticle(s("Schraube"), {{ArtikelNr, s("2\r\n1")}, {Barcode, s("B")}}),
        makeArticle(longName, {{ArtikelNr, s("3")}}),
        makeArticle(s("Ohne Nummer")),
    };
    // Fills only name, barcode and number; every other field of the record stays empty.
    auto record = [](const QString &name, const char *barcode, const char *number) {
        JournalRecord r;
        r[JArticle] = name;
        r[JBarcode] = s(barcode);
        r[JArtNo] = s(number);
        return r;
    };
    EXPECT_EQ(findJournalArticle(list, record(s("Schraube"), "", "1")), -1);   // not a prefix of "Schraube lang"
    // The number matches any line of "2\r\n1", and the barcode B matches too.
    EXPECT_EQ(findJournalArticle(list, record(s("Schraube"), "B", "1")), 1);   // any line of the number
    EXPECT_EQ(findJournalArticle(list, record(s("Schraube lang"), "", "1")), 0);
    // A 45-character name matches the long name as a prefix, a 44-character one does not, so a
    // prefix counts only where the name filled the field.
    EXPECT_EQ(findJournalArticle(list, record(longName.left(45), "", "3")), 2);
    EXPECT_EQ(findJournalArticle(list, record(longName.left(44), "", "3")), -1);
    // An empty number matches a row that has no number.
    EXPECT_EQ(findJournalArticle(list, record(s("Ohne Nummer"), "", "")), 3);
    // The barcode alone is not enough when the row has a number and the record does not.
    EXPECT_EQ(findJournalArticle(list, record(s("Schraube"), "B", "")), -1);
}

TEST_F(Booking, UndoBooksTheOppositeOfTheNewestRecord)
{
    const QString longName = s("Sechskantschraube verzinkt DIN 933 M8 x 40 mm, Packung zu 100");
    store({makeArticle(longName, {{ArtikelNr, s("3")}, {Menge, s("10")}})});
    BookingContext c;
    c.article = ArticleIdentity::of(ws().articles, 0);
    c.quantity = dec("2,5");
    c.direction = Direction::Receipt;
    c.userName = s("Erika");
    c.alsverkauf = true;  // an "S" record is a receipt too
    ASSERT_EQ(buche(ws(), session, {}, c).result, BookingResult::Booked);

    t.prompter.expectAsk(161, base::Answer::No);
    // Answering No to message 161 cancels the undo, and nothing is booked.
    EXPECT_EQ(UndoLastBooking(ws(), session, {}, s("Max")).result, BookingResult::Cancelled);
    t.prompter.expectAsk(161, base::Answer::Yes);
    // The undo by Max books the opposite of the "S" receipt: an issue of 2,50 takes 12,50 back to
    // 10,00, although the name is longer than kJournalTextWidth.
    const BookingOutcome out = UndoLastBooking(ws(), session, {}, s("Max"));
    ASSERT_EQ(out.result, BookingResult::Booked);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(out.direction, Direction::Issue);
    EXPECT_EQ(onDisk()[0].field(Menge), s("10,00"));
    const auto journal = readJournal(ws());
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0][JKind], s("S"));
    EXPECT_EQ(journal[1][JKind], s("-"));
    EXPECT_EQ(journal[1][JAmount], s("2,50"));
    EXPECT_EQ(journal[1][JUser], s("Max"));
}

}  // namespace

namespace {

TEST_F(Booking, UndoCarriesThePromptValuesOfTheUndoneRecord)
{
    store({stocked("5")});
    BookingContext c;
    c.article = ArticleIdentity::of(ws().articles, 0);
    c.quantity = dec("1");
    c.direction = Direction::Issue;
    // Every prompt value is set directly on the context, so the undo must copy them from the
    // journal record.
    c.autobooking = true;
    c.customer = s("Kunde \"A\"");
    c.costCentre = s("K7");
    c.serialNo = s("SN-1");
    c.lieferdate = s("01.12.2026");
    c.supplier = s("Lieferant B");
    c.pallet = s("P12");
    c.storagePlace = s("Halle 2");
    ASSERT_EQ(buche(ws(), session, {}, c).result, BookingResult::Booked);

    t.prompter.expectAsk(161, base::Answer::Yes);
    ASSERT_EQ(UndoLastBooking(ws(), session, {}, s("Erika")).result, BookingResult::Booked);
    const auto journal = readJournal(ws());
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1][JKind], s("+"));
    // Each prompt field of the undo record equals the one it undoes; only the kind flips from "-"
    // to "+".
    for (int f : {JCustomer, JCostcenter, JSerialNo, JDelivDate, JSupplier, JPallet, JArea})
        EXPECT_EQ(journal[1][std::size_t(f)], journal[0][std::size_t(f)]) << f;
    EXPECT_EQ(journal[0][JArea], s("Halle 2"));
    // 5 − 1 + 1 gives 5,00.
    EXPECT_EQ(onDisk()[0].field(Menge), s("5,00"));
}

TEST_F(Booking, UndoGoesBackToTheBatchThatWasBooked)
{
    auto batch = [](const char *number, const char *expiry) {
        return makeArticle(s("Milch"), {{ArtikelNr, s("17")}, {Menge, s("5")}, {Chargennr, s(number)},
                                        {Haltbarkeitsdatum, s(expiry)}});
    };
    store({batch("B1", "01.12.2026"), batch("B2", "01.01.2027"), batch("B3", "01.01.2027")});
    // A receipt of 2 on B3, row 2, raises it to 7,00.
    ASSERT_EQ(book(2, "2", Direction::Receipt).result, BookingResult::Booked);
    // The undo is an issue of B3 while the older B1 is in stock: asked, and
    // "Abbrechen" goes on.
    t.prompter.expectAsk(161, base::Answer::Yes).expectAsk(39, base::Answer::Cancel);
    const BookingOutcome undone = UndoLastBooking(ws(), session, {}, s("Erika"));
    ASSERT_EQ(undone.result, BookingResult::Booked);
    // The undo goes back to row 2, B3, and not to the first Milch row; rows 0 and 1 keep their
    // stored "5".
    EXPECT_EQ(undone.row, 2);
    EXPECT_TRUE(t.prompter.finished());
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    const ArticleList disk = onDisk();
    EXPECT_EQ(disk[0].field(Menge), s("5"));
    EXPECT_EQ(disk[1].field(Menge), s("5"));
    EXPECT_EQ(disk[2].field(Menge), s("5,00"));
}

TEST_F(Booking, UndoOfAVanishedArticleBooksNothing)
{
    store({stocked("5")});
    ASSERT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Booked);
    // After renaming and saving, no row matches the journal record.
    ws().articles[0].name = s("Umbenannt");
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    const QMap<QString, QByteArray> before = folderBytes();
    t.prompter.expectAsk(161, base::Answer::Yes);
    // Invalid after the Yes, with no further message and the folder bytes unchanged.
    EXPECT_EQ(UndoLastBooking(ws(), session, {}, s("Erika")).result, BookingResult::Invalid);
    EXPECT_TRUE(t.prompter.finished());
    EXPECT_EQ(folderBytes(), before);
}

}  // namespace

namespace {

TEST_F(Booking, ProductRulesOfTheOptions)
{
    store({makeArticle(s("Mutter"), {{Menge, s("4")}, {VkPreis, s("1,25")}, {FreieSpalte2, s("x")},
                                     {FreieSpalte4, s("alt")}, {FreieSpalte5, s("bleibt")}})});
    ws().options.productEnabled = {true, true, false};
    // Three rules of three columns each, a target and two factors; the third rule is switched off
    // by productEnabled.
    ws().options.productColumns = {FreieSpalte3, Menge, VkPreis,
                                   FreieSpalte4, Menge, FreieSpalte2,
                                   FreieSpalte5, Menge, VkPreis};
    ASSERT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Booked);
    const Article a = onDisk()[0];
    EXPECT_EQ(a.field(FreieSpalte3), s("3,75"));   // the new stock 3 × 1,25
    EXPECT_EQ(a.field(FreieSpalte4), s("0"));      // a factor that is not a number
    EXPECT_EQ(a.field(FreieSpalte5), s("bleibt")); // rule switched off
}

TEST_F(Booking, GroupSumOverArticlesWithTheSameKey)
{
    store({makeArticle(s("Mutter rot"), {{ArtikelNr, s("7")}, {Menge, s("4")}}),
           makeArticle(s("Mutter blau"), {{ArtikelNr, s("7")}, {Menge, s("1,5")}}),
           makeArticle(s("Bolzen"), {{ArtikelNr, s("8")}, {Menge, s("2")}, {FreieSpalte1, s("fremd")}}),
           makeArticle(s("Ohne"), {{Menge, s("2")}, {FreieSpalte1, s("alt")}})});
    // The sum of Menge over rows with the same ArtikelNr is written to FreieSpalte1 of each of
    // those rows.
    BookingOptions options;
    options.groupSum.enabled = true;
    options.groupSum.skipEmptyKey = true;
    ASSERT_EQ(book(0, "1", Direction::Issue, options).result, BookingResult::Booked);
    ArticleList disk = onDisk();
    EXPECT_EQ(disk[0].field(FreieSpalte1), s("4,5"));  // 3,00 + 1,5 in the shortest form
    EXPECT_EQ(disk[1].field(FreieSpalte1), s("4,5"));
    EXPECT_EQ(disk[2].field(FreieSpalte1), s("fremd"));
    ASSERT_EQ(book(3, "1", Direction::Issue, options).result, BookingResult::Booked);
    // With skipEmptyKey the row without a number gets an empty FreieSpalte1 in place of "alt".
    EXPECT_EQ(onDisk()[3].field(FreieSpalte1), s(""));

    // A save that fails puts the whole group back.
    const test::SimulatedFault saveFails(test::SimulatedFault::Call::Rename, "/lager.dat", EIO);
    t.prompter.expectInform(12);
    const ArticleList before = ws().articles;
    EXPECT_EQ(book(1, "1", Direction::Receipt, options).result, BookingResult::IoError);
    // The failed save puts back every row of the group in memory, not only the booked one.
    EXPECT_EQ(ws().articles, before);
}

}  // namespace

namespace {

TEST_F(Booking, OlderBatchInStockAsksBeforeTheIssue)
{
    auto batch = [](const char *number, const char *stock, const char *expiry) {
        return makeArticle(s("Milch"), {{ArtikelNr, s(number)}, {Menge, s(stock)}, {Haltbarkeitsdatum, s(expiry)}});
    };
    store({batch("5\r\n6", "3", "20.12.2026"),
           batch("6", "0", "01.12.2026"),     // older, but none left
           batch("9", "2", "01.12.2026"),     // older, another article number
           batch("6", "1", "kein Datum"),
           batch("5", "1", "10.12.2026")});   // older and in stock
    const QMap<QString, QByteArray> before = folderBytes();

    // Ok stops: the booking is Cancelled under the title "Haltbarkeitsdatum", with the folder
    // unchanged and the marker gone.
    t.prompter.expectAsk(39, base::Answer::Ok);
    EXPECT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Cancelled);
    EXPECT_EQ(t.prompter.shown().back().title, s("Haltbarkeitsdatum"));
    EXPECT_EQ(folderBytes(), before);
    EXPECT_TRUE(markerGone());

    t.prompter.expectAsk(39, base::Answer::Cancel);
    // Cancel goes on and books.
    EXPECT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Booked);
    // The oldest batch itself, and receipts, go without asking.
    EXPECT_EQ(book(4, "1", Direction::Issue).result, BookingResult::Booked);
    EXPECT_EQ(book(0, "1", Direction::Receipt).result, BookingResult::Booked);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(t.prompter.finished());
}

}  // namespace

namespace {

TEST_F(Booking, EachWarehouseHasItsOwnJournal)
{
    // Warehouse 3 keeps its journal in buchungen3.dbf; the default buchungen.dbf is never created.
    ws().files = warehouses::WarehouseFiles::forWarehouse(3);
    store({stocked("5")});
    ASSERT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Booked);
    EXPECT_TRUE(QFile::exists(t.path(s("buchungen3.dbf"))));
    EXPECT_FALSE(QFile::exists(t.path(s("buchungen.dbf"))));
    EXPECT_EQ(readJournal(ws()).size(), 1u);
}

}  // namespace
