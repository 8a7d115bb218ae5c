// Figures computed from the journal: consumption, average purchase price,
// best customers, and the reconstruction of the article list.
#include "core/articles/article_io.h"
#include "core/booking/booking_prompts.h"
#include "core/booking/journal.h"
#include "core/booking/journal_evaluations.h"
#include "core/dbase/dbf_error.h"

#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

struct Evaluations : ::testing::Test {
    Evaluations()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {makeArticle(s("Schraube"), {{ArtikelNr, s("7\n77")}, {Barcode, s("400")}, {Menge, s("10")},
                                                     {EkPreis, s("3,00")}}),
                         makeArticle(s("Mutter"), {{ArtikelNr, s("8")}, {Menge, s("5")}})};
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }

    // A record of the screw unless `article` says otherwise.
    void add(const char *kind, const char *amount, const char *date,
             std::initializer_list<std::pair<int, const char *>> more = {})
    {
        // Defaults describe the screw with article number 7; the pairs in more are written
        // afterwards by field index, so they replace these defaults.
        JournalRecord r;
        r[JKind] = s(kind);
        r[JArticle] = s("Schraube");
        r[JBarcode] = s("400");
        r[JArtNo] = s("7");
        r[JAmount] = s(amount);
        r[JDate] = s(date);
        for (const auto &[f, v] : more)
            r[std::size_t(f)] = s(v);
        // ASSERT in a void helper only returns from the helper, so a failed append stops this
        // record, not the whole test.
        ASSERT_TRUE(appendJournalRecord(ws(), r).ok);
    }

    // Always the screw, articles[0]; only the figure is returned and the read status is dropped.
    base::Decimal used(const ConsumptionQuery &q) { return consumption(ws(), ws().articles[0], q).value; }

    test::TempWorkspace t;  // today is 11.12.2026, 12:00
};

}  // namespace

TEST_F(Evaluations, ConsumptionCountsIssuesOfTheLastDaysAndReceiptsOnlyWhenAsked)
{
    add("-", "5", "11.12.2026", {{JCustomer, "Meier"}});
    add("V", "1,5", "12.11.2026");                        // 29 days back: inside 30 days
    add("+", "3", "10.12.2026");
    add("-", "100", "11.11.2026");                        // 30 days and a half: outside
    add("-", "7", "11.12.2026", {{JArtNo, "77"}});        // the second number line
    // A record of the nut, which must not count for the screw.
    add("-", "9", "11.12.2026", {{JArticle, "Mutter"}, {JBarcode, ""}, {JArtNo, "8"}});
    // An amount that is no number adds nothing.
    add("-", "abc", "11.12.2026");
    // An undated record falls outside every day range.
    add("-", "4", "");
    // S counts only when receipts are asked for, and then it subtracts like +.
    add("S", "2", "11.12.2026", {{JCustomer, "Meier"}});

    // Traced for the screw: issues in 30 days are 5 + 1,5 + 7 = 13,5; with receipts, 13,5 - 3 - 2
    // = 8,5; one day keeps only the two records of 11.12, 5 + 7 = 12; Meier alone gives 5; Meier
    // with receipts gives 5 - 2 = 3, even with a leading blank in the name; zero days gives 0.
    const struct {
        ConsumptionQuery query;
        const char *expected;
    } cases[] = {
        {{30, {}, false}, "13,5"},
        {{30, {}, true}, "8,5"},
        {{1, {}, false}, "12"},
        {{30, s("Meier"), false}, "5"},
        {{30, s(" Meier"), true}, "3"},
        {{0, {}, false}, "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(used(c.query), dec(c.expected)) << c.query.days << " " << c.query.countReceipts;
    // One figure per article in list order: the screw's 13,5, then the nut's 9.
    const std::vector<base::Decimal> all = consumptionOfAll(ws(), {30, {}, false}).value;
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], dec("13,5"));
    EXPECT_EQ(all[1], dec("9"));
}

TEST_F(Evaluations, ConsumptionWithReceiptsCountedIssuesFiveReceiptThreeGivesTwo)
{
    add("-", "5", "09.12.2026");
    add("+", "3", "10.12.2026");
    // 5 issued minus 3 received.
    EXPECT_EQ(used({30, {}, true}), dec("2"));
}

TEST_F(Evaluations, ConsumptionIntoAFreeColumnAsksWithTheColumnAndSaves)
{
    add("-", "2,5", "11.12.2026");
    // The prompter must be asked question 48 and answers Yes; any question that differs is
    // recorded as a failure.
    t.prompter.expectAsk(48, base::Answer::Yes);
    EXPECT_EQ(writeConsumptionColumn(ws(), {30, {}, false}, 3), JournalChange::Saved);
    ASSERT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    const base::Message &asked = t.prompter.shown().at(0);
    EXPECT_TRUE(asked.text.contains(s("die 3. freie Spalte"))) << asked.text.toStdString();
    EXPECT_FALSE(asked.text.contains(s("5.")));
    EXPECT_TRUE(asked.text.endsWith(s("Freie Spalte 3")));
    EXPECT_EQ(asked.title, s("Verbrauch eintragen?"));

    // Clearing the list and reading the file again proves the figures were saved to disk, not only
    // set in memory.
    ws().articles.clear();
    ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    EXPECT_EQ(ws().articles[0].field(FreieSpalte3), s("2,5"));
    // The nut has no records in the window, so its column is written as "0" rather than left
    // empty.
    EXPECT_EQ(ws().articles[1].field(FreieSpalte3), s("0"));

    // After Cancel, every byte in the workspace folder must be unchanged.
    const auto before = t.folderBytes();
    t.prompter.expectAsk(48, base::Answer::Cancel);
    EXPECT_EQ(writeConsumptionColumn(ws(), {30, {}, false}, 3), JournalChange::Cancelled);
    EXPECT_EQ(t.folderBytes(), before);
}

TEST(AveragePurchasePrice, PartialReceiptsOrWholeOnes)
{
    // Stock 10; receipts newest first: 6 pieces for 60, 8 pieces for 120.
    const std::vector<PricedReceipt> receipts = {{dec("6"), dec("60")}, {dec("8"), dec("120")}};
    // Newest first, up to the stock: 6 at 10 each, then 4 of the 8 at 15 each; (60 + 60) / 10 =
    // 12.
    EXPECT_EQ(averagePurchasePrice(dec("10"), receipts, true), dec("12"));
    // With whole receipts only, the 8 no longer fit after 6 of 10, so only 60 / 6 = 10 is used.
    EXPECT_EQ(averagePurchasePrice(dec("10"), receipts, false), dec("10"));
    EXPECT_EQ(averagePurchasePrice(dec("0"), receipts, true), std::nullopt) << "no stock, nothing to price";
    // Stock 3 is smaller than the only receipt, so no whole receipt fits and there is no price.
    EXPECT_EQ(averagePurchasePrice(dec("3"), {{dec("8"), dec("120")}}, false), std::nullopt);
    // Taking part of it prices the 3 pieces at 120 / 8 = 15.
    EXPECT_EQ(averagePurchasePrice(dec("3"), {{dec("8"), dec("120")}}, true), dec("15"));
}

TEST_F(Evaluations, AveragePricesWrittenForEveryRowFromReceiptsOnly)
{
    // Only the + records at 120 and at 60 enter the average. The issue, the S record and the +
    // record without a numeric price are passed over. With them included, a stock of 10 could not
    // come out at 12.
    add("+", "8", "01.12.2026", {{JBuyingPrice, "120"}});
    add("-", "4", "02.12.2026", {{JBuyingPrice, "999"}});
    add("S", "4", "02.12.2026", {{JBuyingPrice, "999"}});
    add("+", "2", "03.12.2026", {{JBuyingPrice, "kein Preis"}});
    add("+", "6", "04.12.2026", {{JBuyingPrice, "60"}});
    t.prompter.expectAsk(182, base::Answer::Yes);
    // Partial receipts: 6 at 10 and 4 at 15 give 12,00 for the screw's stock of 10.
    EXPECT_EQ(writeAveragePurchasePrices(ws(), true), JournalChange::Saved);
    EXPECT_EQ(t.prompter.shown().at(0).title, s("Fortfahren?"));
    ws().articles.clear();
    ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    EXPECT_EQ(ws().articles[0].field(EkPreis), s("12,00"));
    // The nut's "0,00" is written even though it has no receipts.
    EXPECT_EQ(ws().articles[1].field(EkPreis), s("0,00")) << "no receipts and no price";

    t.prompter.expectAsk(182, base::Answer::Yes);
    EXPECT_EQ(writeAveragePurchasePrices(ws(), false), JournalChange::Saved);
    // Checked in memory: with whole receipts only, 60 / 6 = 10,00.
    EXPECT_EQ(ws().articles[0].field(EkPreis), s("10,00"));
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

TEST_F(Evaluations, BestCustomersMostFirstWithTheEmptyCustomer)
{
    // The counts are A 3, empty 2, B 1 and a 1; "a" and "A" are counted apart.
    for (const char *c : {"B", "A", "", "A", "a", "", "A"})
        add("-", "1", "01.12.2026", {{JCustomer, c}});
    const auto list = bestCustomers(ws()).value;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], std::make_pair(s("A"), 3));
    EXPECT_EQ(list[1], std::make_pair(QString(), 2));
    EXPECT_EQ(list[2], std::make_pair(s("B"), 1)) << "equal counts keep their first appearance";
    EXPECT_EQ(list[3], std::make_pair(s("a"), 1));
}

TEST_F(Evaluations, ReconstructionSetsStocksAndAddsMissingArticlesWithUnitPrices)
{
    // New stock is taken from JNewAmount, and the latest record wins, so the screw ends at 7
    // through its second number, 77.
    add("-", "2", "01.12.2026", {{JNewAmount, "8"}});
    add("+", "4", "02.12.2026",
        {{JArticle, "Dübel"}, {JBarcode, "555"}, {JArtNo, "D1"}, {JNewAmount, "4"}, {JBatchNo, "CH1"},
         {JBuyingPrice, "10,00"}, {JPrice, "18,00"}, {JGooduntil, "01.01.2028"}, {JCategory, "Bau"},
         {JVat, "1,60"}, {JVatRate, "19"}});
    // The Dübel is found again by this later record; its price "x" leaves the unit price from the
    // first record in place.
    add("-", "1", "03.12.2026", {{JArticle, "Dübel"}, {JBarcode, "555"}, {JArtNo, "D1"}, {JNewAmount, "3"},
                                 {JPrice, "x"}});
    add("-", "1", "03.12.2026", {{JNewAmount, "7"}, {JArtNo, "77"}});
    t.prompter.expectAsk(19, base::Answer::Yes);
    EXPECT_EQ(reconstructFromJournal(ws()), JournalChange::Saved);
    ASSERT_TRUE(t.prompter.failures().isEmpty());

    ws().articles.clear();
    ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    ASSERT_EQ(ws().articles.size(), 3u) << "the new article once, found again by its later record";
    EXPECT_EQ(ws().articles[0].field(Menge), s("7"));
    EXPECT_EQ(ws().articles[1].field(Menge), s("5")) << "an article without records keeps its stock";
    const Article &added = ws().articles[2];
    EXPECT_EQ(added.name, s("Dübel"));
    EXPECT_EQ(added.field(ArtikelNr), s("D1"));
    EXPECT_EQ(added.field(Barcode), s("555"));
    EXPECT_EQ(added.field(Menge), s("3"));
    EXPECT_EQ(added.field(Chargennr), s("CH1"));
    // Prices are divided by the record's amount: 10,00 / 4 = 2,50 and 18,00 / 4 = 4,50.
    EXPECT_EQ(added.field(EkPreis), s("2,50")) << "the record holds the value of four pieces";
    EXPECT_EQ(added.field(VkPreis), s("4,50"));
    EXPECT_EQ(added.field(Haltbarkeitsdatum), s("01.01.2028"));
    EXPECT_EQ(added.field(Kategorie), s("Bau"));
    EXPECT_EQ(added.field(MwstSatz), s("19")) << "the rate, not the VAT amount";
    EXPECT_EQ(added.field(Mindestbestand), QString());

    const auto before = t.folderBytes();
    t.prompter.expectAsk(19, base::Answer::No);
    EXPECT_EQ(reconstructFromJournal(ws()), JournalChange::Cancelled);
    // No leaves the file and the folder exactly as they were.
    EXPECT_EQ(t.folderBytes(), before);
}

namespace {

// Ways a journal that exists can fail to be read, each done to a journal
// that holds records.
struct Damage {
    const char *name;
    void (*apply)(const QString &journal);
};

// Writes value little-endian over the given count of bytes at offset, then writes the whole file
// back.
void writeHeaderField(const QString &journal, int offset, quint32 value, int bytes)
{
    QByteArray b = test::readAll(journal);
    for (int i = 0; i < bytes; ++i)
        b[offset + i] = char((value >> (8 * i)) & 0xFF);
    test::writeAll(journal, b);
}

// In a dBase header, bytes 4 to 7 hold the record count and bytes 10 to 11 the record length, both
// little-endian.
const Damage kDamages[] = {
    {"RecordLengthZero", [](const QString &j) { writeHeaderField(j, 10, 0, 2); }},
    {"HeaderCountsMoreRecordsThanTheFileHolds",
     [](const QString &j) {
         // Raises the stored record count by two beyond the records actually present.
         writeHeaderField(j, 4, qFromLittleEndian<quint32>(test::readAll(j).constData() + 4) + 2, 4);
     }},
    {"CutInsideTheLastRecord",
     [](const QString &j) {
         QByteArray b = test::readAll(j);
         b.chop(1 + 40);  // the end mark and part of the last record
         test::writeAll(j, b);
     }},
    {"NotAFileThatCanBeRead",
     [](const QString &j) {
         // A folder with the journal's name exists but cannot be opened as a file.
         QFile::remove(j);
         QDir().mkdir(j);
     }},
};

// Reuses the Evaluations fixture once for each entry of kDamages.
struct DamagedJournal : Evaluations, ::testing::WithParamInterface<Damage> {
    QString journal() { return ws().dataFile(ws().files.buchungendbf); }
};

}  // namespace

TEST_P(DamagedJournal, FiguresReportItAndChangesWriteNothing)
{
    add("-", "2,5", "11.12.2026", {{JCustomer, "Meier"}});
    add("+", "8", "01.12.2026", {{JBuyingPrice, "120"}, {JCustomer, "Huber"}});
    add("-", "1", "11.12.2026", {{JCustomer, "Meier"}});
    // Damage is applied after the records are appended, so there is a journal with content to
    // break.
    GetParam().apply(journal());
    // Snapshots taken after the damage; all checks below compare against them.
    const auto files = t.folderBytes();
    const ArticleList list = ws().articles;

    // The read-only evaluations report the damage in their read result, with the journal's path
    // and a reason, instead of throwing.
    auto expectUnreadable = [&](const JournalRead &read, const char *what) {
        EXPECT_EQ(read.status, JournalRead::Status::Unreadable) << what;
        EXPECT_EQ(read.path, journal()) << what;
        EXPECT_FALSE(read.reason.isEmpty()) << what;
    };
    expectUnreadable(consumption(ws(), ws().articles[0], {30, {}, false}).read, "consumption");
    expectUnreadable(consumptionOfAll(ws(), {30, {}, false}).read, "consumption of all");
    expectUnreadable(bestCustomers(ws()).read, "best customers");
    expectUnreadable(journalCustomers(ws()).read, "customer list");
    expectUnreadable(storagePlaceBalance(ws(), s("A1"), ws().articles[0]).read, "place balance");
    // The raw reader, by contrast, throws.
    EXPECT_THROW(readJournal(ws()), dbase::DbfError);

    const struct {
        int question;
        std::function<JournalChange()> change;
    } changes[] = {
        {48, [&] { return writeConsumptionColumn(ws(), {30, {}, false}, 5); }},
        {182, [&] { return writeAveragePurchasePrices(ws(), true); }},
        {19, [&] { return reconstructFromJournal(ws()); }},
    };
    for (const auto &c : changes) {
        // Each change asks its usual question, is answered Yes, and must then inform with message
        // 13 naming the journal.
        t.prompter.expectAsk(c.question, base::Answer::Yes).expectInform(13);
        EXPECT_EQ(c.change(), JournalChange::JournalUnreadable) << c.question;
        EXPECT_TRUE(t.prompter.shown().last().text.contains(journal())) << t.prompter.shown().last().text.toStdString();
        // The list in memory stays as it was before the failed change.
        EXPECT_EQ(ws().articles, list) << c.question;
    }
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    // None of the three changes wrote any byte.
    EXPECT_EQ(t.folderBytes(), files);
}

INSTANTIATE_TEST_SUITE_P(Evaluations, DamagedJournal, ::testing::ValuesIn(kDamages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Evaluations, AJournalNotMadeYetIsAnEmptyOne)
{
    ASSERT_FALSE(QFile::exists(ws().dataFile(ws().files.buchungendbf)));
    // A missing journal reads as an empty one: status Missing and a consumption of 0.
    const auto used = consumption(ws(), ws().articles[0], {30, {}, false});
    EXPECT_EQ(used.read.status, JournalRead::Status::Missing);
    EXPECT_EQ(used.value, dec("0"));
    const auto best = bestCustomers(ws());
    EXPECT_TRUE(best.ok());
    EXPECT_TRUE(best.value.empty());
    t.prompter.expectAsk(48, base::Answer::Yes);
    // Writing still proceeds and saves a "0" for the screw.
    EXPECT_EQ(writeConsumptionColumn(ws(), {30, {}, false}, 2), JournalChange::Saved);
    EXPECT_EQ(ws().articles[0].field(FreieSpalte2), s("0"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}
