/*
 * Tests completeSale and the cash balance helpers against a temporary workspace holding two
 * articles saved to disk. A completed sale books journal rows at the till's prices, moves article
 * stock and writes a receipt file. It also advances the stored receipt number and, for cash, the
 * balance in the options file. The tests check that a refused sale or a failing save leaves the
 * folder's bytes as they were, and that the number shown in a preview is the one issued. The
 * fixture's helpers wrap the sale, session and checkout state shared by every test.
 */
#include "core/sales/till_checkout.h"

#include "core/articles/article_io.h"
#include "core/base/cp1252.h"
#include "core/settings/options_store.h"

#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::sales;
using booking::JournalRecord;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

struct Checkout : ::testing::Test {
    Checkout()
    {
        // The prices and quantities in the assertions are German decimal texts, which this format
        // produces and parses.
        ws().format = base::FormatSettings::german();
        ws().articles = {
            makeArticle(s("Apfel"), {{ArtikelNr, s("A1")}, {Menge, s("10")}, {VkPreis, s("9,99")},
                                     {MwstSatz, s("19")}}),
            makeArticle(s("Brot"), {{ArtikelNr, s("B2")}, {Menge, s("5")}, {VkPreis, s("2,50")},
                                    {MwstSatz, s("7")}}),
        };
        // Saved first, so that OpenFile and the checkout see these two articles on disk.
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }
    // Adds quantity q of the article at row in direction d. The false flag takes the stored price
    // as it is, without turning net into gross.
    void add(int row, const char *q, TillDirection d = TillDirection::Sale)
    {
        sale.addArticle(ws().articles, row, dec(q), d, false, ws().format);
    }
    TillResult complete() { return completeSale(ws(), session, sale, checkout); }
    // Reloads the options from disk into the workspace, so the result is what was saved and not
    // only what is in memory.
    double balanceOnDisk()
    {
        settings::OptionsStore::LoadOptions(ws());
        return ws().options.cashBalance;
    }

    test::TempWorkspace t;
    settings::Session session;
    TillSale sale;
    TillCheckout checkout;
};

TEST_F(Checkout, ASaleBooksAtTheTillsPriceAndLeavesTheArticlePrice)
{
    add(0, "2");
    add(1, "1", TillDirection::Storno);  // a return
    ASSERT_TRUE(sale.setDiscountPercent(dec("10")));
    // The price was changed at the till for this sale only.
    ASSERT_TRUE(sale.setRowPrice(0, dec("2"), dec("8")));
    checkout.paid = sale.total();
    const TillResult r = complete();
    ASSERT_TRUE(r.ok()) << r.problems.join(u'\n').toStdString();
    EXPECT_EQ(r.number, 1u);

    const auto journal = booking::readJournal(ws());
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0][booking::JKind], s("V"));
    EXPECT_EQ(journal[0][booking::JPrice], s("14,40"));
    EXPECT_EQ(journal[0][booking::JPayment], s("Bar"));
    EXPECT_EQ(journal[1][booking::JKind], s("S"));
    EXPECT_EQ(journal[1][booking::JPrice], s("2,25"));
    ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    EXPECT_EQ(ws().articles[0].field(VkPreis), s("9,99"));
    // Stock moves with the sale and the return: 10 − 2 = 8 Apfel and 5 + 1 = 6 Brot.
    EXPECT_EQ(ws().articles[0].field(Menge), s("8,00"));
    EXPECT_EQ(ws().articles[1].field(Menge), s("6,00"));

    // The receipt file holds the shown lines in Windows-1252, with CRLF after every line including
    // the last.
    EXPECT_EQ(test::readAll(receiptFilePath(ws(), 1)), base::Cp1252::encode(r.receipt.join(s("\r\n")) + s("\r\n")));
    // The stored number is the next one to issue, one past the receipt just written.
    EXPECT_EQ(ReceiptNumbers::read(ReceiptNumbers::path(ws())), 2u);
    EXPECT_DOUBLE_EQ(balanceOnDisk(), 12.15);  // 14,40 − 2,25
}

TEST_F(Checkout, OnlyCashCountsAndUnbookableRowsAreReported)
{
    add(0, "1");
    add(1, "1");
    // Row 1 is taken back to quantity 0. The following add opens a third row because Apfel is no
    // longer the last row.
    sale.applyQuantity(1, dec("1"), TillDirection::Storno);  // back to 0
    add(0, "1");
    // After the rename, saved so the checkout sees it, no article matches rows 0 and 2.
    ws().articles[0].name = s("Umbenannt");  // the article of rows 1 and 3 is gone
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    // Paying by card must leave the cash balance at 0.
    checkout.payment = PaymentKind::EcCard;
    const TillResult r = complete();
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].status, TillRowResult::Status::NoArticle);
    EXPECT_EQ(r.rows[1].status, TillRowResult::Status::ZeroQuantity);
    EXPECT_EQ(r.rows[2].status, TillRowResult::Status::NoArticle);
    // There is one problem per failing row, and nothing reaches the journal.
    EXPECT_EQ(r.problems.size(), 3);
    EXPECT_TRUE(booking::readJournal(ws()).empty());
    EXPECT_DOUBLE_EQ(balanceOnDisk(), 0);
}

TEST_F(Checkout, ReceiptNumbersNeverRepeatOrOverwrite)
{
    add(1, "1");
    // A receipt file of number 5 is there already: it is skipped, not overwritten.
    ASSERT_TRUE(ReceiptNumbers::write(ReceiptNumbers::path(ws()), 5));
    QDir().mkpath(t.path(s("Rechnungen")));
    // The receipt folder is created and a file for number 5 is placed there before the sale.
    test::writeAll(receiptFilePath(ws(), 5), "alt");
    const TillResult r = complete();
    ASSERT_TRUE(r.ok());
    // 5 is skipped because its file exists, so 6 is issued and 7 stored as next.
    EXPECT_EQ(r.number, 6u);
    EXPECT_EQ(test::readAll(receiptFilePath(ws(), 5)), QByteArray("alt"));
    EXPECT_EQ(ReceiptNumbers::read(ReceiptNumbers::path(ws())), 7u);
    EXPECT_EQ(complete().number, 7u);

    // The settings' number is cut to what the file holds; the last is never issued.
    ASSERT_TRUE(ReceiptNumbers::write(ReceiptNumbers::path(ws()), 1e20));
    EXPECT_EQ(ReceiptNumbers::read(ReceiptNumbers::path(ws())), 4294967295u);
    const auto files = t.folderBytes();
    const TillResult refused = complete();
    EXPECT_FALSE(refused.numberTaken);
    EXPECT_TRUE(refused.rows.empty());
    // The refused sale changed no byte of the workspace folder.
    EXPECT_EQ(t.folderBytes(), files);
}

TEST_F(Checkout, ANumberThatCannotBeSavedIsNotIssued)
{
    add(1, "1");
    ASSERT_TRUE(ReceiptNumbers::write(ReceiptNumbers::path(ws()), 5));
    const auto files = t.folderBytes();
    // While fault lives, renaming into regnr.dat fails with EIO, so the next number cannot be
    // saved. The sale must then neither issue a number nor book any row.
    const test::SimulatedFault fault(test::SimulatedFault::Call::Rename, "regnr.dat", EIO);
    const TillResult refused = complete();
    EXPECT_FALSE(refused.numberTaken);
    ASSERT_EQ(refused.problems.size(), 1);
    EXPECT_TRUE(refused.problems[0].contains(s("regnr.dat"))) << refused.problems[0].toStdString();
    EXPECT_TRUE(refused.rows.empty()) << "nothing is booked";
    EXPECT_EQ(t.folderBytes(), files);
}

TEST_F(Checkout, AnEmptySaleIsRefused)
{
    const TillResult r = complete();
    EXPECT_FALSE(r.numberTaken);
    // Message 75 is the only problem, and no number is taken.
    EXPECT_EQ(r.problems, QStringList{ws().translator.message(75)});
}

}  // namespace

TEST_F(Checkout, TheReceiptShownIsTheReceiptIssued)
{
    add(0, "1");
    ASSERT_TRUE(ReceiptNumbers::write(ReceiptNumbers::path(ws()), 12));
    checkout.at = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
    quint32 shown = 0;
    // The preview reports the number it shows. Passing it back as shownNumber lets completion
    // confirm that the printed receipt is the one previewed.
    const QStringList preview = previewReceipt(ws(), sale, checkout, &shown);
    EXPECT_EQ(shown, 12u);
    checkout.shownNumber = shown;
    const TillResult r = complete();
    ASSERT_TRUE(r.ok()) << r.problems.join(u'\n').toStdString();
    EXPECT_EQ(r.receipt, preview);

    // Another till took the number meanwhile: the receipt gets the next one, and the user is told.
    const QStringList second = previewReceipt(ws(), sale, checkout, &shown);
    // Another till takes the shown number, so completion issues the next one, builds a different
    // receipt and adds one problem telling the user.
    ASSERT_TRUE(ReceiptNumbers::take(ws(), 1).ok);
    checkout.shownNumber = shown;
    const TillResult moved = complete();
    EXPECT_TRUE(moved.numberTaken);
    EXPECT_EQ(moved.number, shown + 1);
    EXPECT_NE(moved.receipt, second);
    EXPECT_EQ(moved.problems.size(), 1);
}

TEST_F(Checkout, TheTillsCustomerAndCostCentreGoIntoEveryRowWithoutAskingAgain)
{
    add(0, "1");
    add(1, "1");
    // The customer prompt of the bookings is on: the till asked already.
    checkout.booking.switches.onIssue[booking::PromptCustomer] = true;
    checkout.booking.switches.onIssue[booking::PromptCostCentre] = true;
    checkout.customer = s("Meier");
    checkout.costCentre = s("K7");
    const TillResult r = complete();
    ASSERT_TRUE(r.ok()) << r.problems.join(u'\n').toStdString();
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    const auto journal = booking::readJournal(ws());
    ASSERT_EQ(journal.size(), 2u);
    for (const auto &record : journal) {
        EXPECT_EQ(record[booking::JCustomer], s("Meier"));
        EXPECT_EQ(record[booking::JCostcenter], s("K7"));
    }
}

TEST_F(Checkout, CountingTheCashKeepsTheOtherOptionsOfThisWorkstation)
{
    add(0, "1");
    // The footer exists only in memory. Completing a cash sale and setting the balance must not
    // replace it with what the file holds.
    ws().options.receiptFooter = s("Danke");  // changed here, not saved yet
    ASSERT_TRUE(complete().ok());
    EXPECT_EQ(ws().options.receiptFooter, s("Danke"));
    QString error;
    ASSERT_TRUE(setCashBalance(ws(), test::dec("50"), &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(balanceOnDisk(), 50);
    EXPECT_EQ(ws().options.receiptFooter, s("Danke"));
}

namespace {

// Notes for every message whether the cash balance was locked while it was shown.
struct LockWatch final : base::Prompter {
    explicit LockWatch(QString lockPath) : lock(std::move(lockPath)) {}
    void inform(const base::Message &m) override
    {
        // shown collects each message number, and the lock file is checked at the moment of
        // display.
        shown.append(m.number);
        if (QFile::exists(lock))
            shownWhileLocked = true;
    }
    // Every question is answered with Cancel and every text request with nothing, so the code
    // under test cannot go on by asking.
    base::Answer ask(const base::Message &, base::Buttons) override { return base::Answer::Cancel; }
    std::optional<QString> askText(const base::Message &, const QString &) override { return std::nullopt; }
    QString lock;
    QList<int> shown;
    bool shownWhileLocked = false;
};

}  // namespace

TEST_F(Checkout, CashBalanceThatCannotBeSavedKeepsTheOptionsAndTellsAfterTheLock)
{
    QString error;
    ASSERT_TRUE(setCashBalance(ws(), dec("20"), &error)) << error.toStdString();
    const QString options = settings::OptionsStore::path(ws());
    const struct {
        const char *why;
        std::function<void()> breakFile;
    } cases[] = {
        {"file cannot be replaced", [] {}},
        {"file cannot be read", [&] {
             QFile::remove(options);
             QDir().mkdir(options);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets its own fault on renaming into options.dat, lasting the whole iteration.
        const test::SimulatedFault fault(test::SimulatedFault::Call::Rename, "options.dat", EIO);
        c.breakFile();
        ws().options.receiptFooter = s("Danke");  // changed here, not saved yet
        LockWatch watch(ws().dataFile(s("kasse.lock")));
        base::Prompter *before = ws().prompter;
        // The watcher stands in only for this call and the previous prompter is restored, since
        // watch ends with the iteration.
        ws().prompter = &watch;
        error.clear();
        EXPECT_FALSE(addToCashBalance(ws(), dec("5"), &error));
        ws().prompter = before;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(watch.shown.isEmpty()) << "the reason is shown";
        // The reason must be shown only after the lock file is gone, and the lock must not be left
        // behind.
        EXPECT_FALSE(watch.shownWhileLocked);
        EXPECT_FALSE(QFile::exists(watch.lock));
        // Neither the defaults of an unread file nor the unsaved sum.
        EXPECT_EQ(ws().options.receiptFooter, s("Danke"));
        // The balance stays at the 20 saved before, not 25.
        EXPECT_DOUBLE_EQ(ws().options.cashBalance, 20);
    }
}
