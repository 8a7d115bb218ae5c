/*
 * Tests the core order rules and booking. needsOrder and proposedQuantity decide whether and how
 * much to order from stock, minimum, quantity on order and a fixed order quantity. orderProposals,
 * supplierAddresses and supplierRows group articles by supplier. bookOrder raises on-order amounts
 * in the saved article file and appends to the dBase order journal and the protocol, and undoOrder
 * reverses one journal record. The fixture saves articles through SaveFile and reads lager.dat,
 * protokoll.txt and the journal back from disk, while folderBytes snapshots prove that refusals
 * change nothing.
 */
#include "core/purchasing/orders.h"

#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "core/articles/row_appearance.h"
#include "core/base/cp1252.h"
#include "core/base/marker_file.h"
#include "core/dbase/table.h"

#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::purchasing;
using test::makeArticle;
using test::s;

namespace {

struct Orders : ::testing::Test {
    Orders() { ws().format = base::FormatSettings::german(); }

    app::Workspace &ws() { return *t.ws; }

    void store(ArticleList list)
    {
        ws().articles = std::move(list);
        ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    }

    ArticleList onDisk() const
    {
        return ArticleFile::parse(test::readAll(t.path(s("lager.dat"))), ArticleFileSettings()).articles;
    }

    QStringList protocol() const
    {
        // The protocol is CP1252 text with CR LF line ends; empty lines are dropped.
        return base::Cp1252::decode(test::readAll(t.path(s("protokoll.txt")))).split(s("\r\n"), Qt::SkipEmptyParts);
    }

    test::TempWorkspace t;
};

Article stockOf(const char *name, const char *stock, const char *minimum, const char *onOrder = "",
                const char *fixed = "", const char *supplier = "a@lieferant.de")
{
    // The barcode is 400 followed by the name and the number is the name plus -1; on-order, fixed
    // quantity and supplier default to empty and the common supplier.
    return makeArticle(s(name), {{ArtikelNr, s(name) + s("-1")}, {Barcode, s("400") + s(name)}, {Menge, s(stock)},
                                 {Mindestbestand, s(minimum)}, {BestellteMenge, s(onOrder)},
                                 {Bestellmenge, s(fixed)}, {LieferantenEmail, s(supplier)}});
}

TEST_F(Orders, NeedTestAndProposedQuantity)
{
    struct Case {
        const char *stock, *minimum, *onOrder, *fixed;
        bool takesPart;
        const char *proposal;
    };
    // First case: stock 4 against minimum 10 lacks 6; with 3 already on order, 3 is proposed. With
    // 6 on order nothing is missing, so the article does not take part and the proposal falls back
    // to 1.
    const Case cases[] = {
        {"4", "10", "3", "", true, "3"},
        // already enough on order
        {"4", "10", "6", "", false, "1"},
        // a fixed order quantity is taken as it stands
        {"4", "10", "3", "12", true, "12"},
        {"4", "10", "3", "zwölf", true, "zwölf"},
        // half a piece missing still orders a whole one
        {"9,5", "10", "0", "", true, "1"},
        // "Bestellte Menge" that is no number counts as nothing on order, but
        // the proposal falls back to 1
        {"4", "10", "viel", "", true, "1"},
        // empty: nothing on order yet
        {"4", "10", "", "", true, "6"},
        // no number: never takes part
        {"x", "10", "0", "", false, "1"},
        {"4", "", "0", "", false, "1"},
        {"10", "10", "0", "", false, "1"},
    };
    for (const Case &c : cases) {
        const Article a = stockOf("A", c.stock, c.minimum, c.onOrder, c.fixed);
        EXPECT_EQ(needsOrder(a, ws().format), c.takesPart) << c.stock << " " << c.onOrder << " " << c.fixed;
        EXPECT_EQ(proposedQuantity(a, ws().format).text, s(c.proposal)) << c.stock << " " << c.onOrder << " " << c.fixed;
    }
    // With the extra true argument the proposal is 1 even though a fixed quantity of 12 is set.
    EXPECT_EQ(proposedQuantity(stockOf("A", "4", "10", "3", "12"), ws().format, true).text, s("1"));
}

TEST_F(Orders, OrderListQuantityIgnoresWhatIsOnOrder)
{
    struct Case {
        const char *stock, *minimum, *fixed;
        std::optional<const char *> quantity;
    };
    // Stock 3 against minimum 10 lacks 7. The result is 7 unless the fixed quantity is larger, as
    // 12 is; empty or negative fixed quantities also give 7. Full or unreadable stock gives no
    // line.
    const Case cases[] = {
        {"3", "10", "5", "7"}, {"3", "10", "12", "12"}, {"3", "10", "", "7"}, {"3", "10", "-4", "7"},
        {"10", "10", "12", std::nullopt}, {"a", "10", "12", std::nullopt},
    };
    for (const Case &c : cases) {
        // 50 is on order in every case, and the list quantity must not subtract it.
        const auto q = orderListQuantity(stockOf("A", c.stock, c.minimum, "50", c.fixed), ws().format);
        ASSERT_EQ(q.has_value(), c.quantity.has_value()) << c.stock << " " << c.fixed;
        if (q)
            EXPECT_EQ(q->toString(u','), s(*c.quantity)) << c.stock << " " << c.fixed;
    }
    Article tools = stockOf("A", "3", "10");
    tools.setField(Kategorie, s("Werkzeug"));
    // When a category is given, it must match the article's category.
    EXPECT_TRUE(orderListQuantity(tools, ws().format, s("Werkzeug")));
    EXPECT_FALSE(orderListQuantity(tools, ws().format, s("Schrauben")));
}

TEST_F(Orders, ProposalsAndSuppliersFollowTheList)
{
    // A, C and D are short and B has enough stock; A and D share a supplier.
    store({stockOf("A", "1", "5", "", "", "b@x.de"), stockOf("B", "9", "5"), stockOf("C", "0", "2", "", "", "a@x.de"),
           stockOf("D", "0", "2", "", "", "b@x.de")});
    const auto proposals = orderProposals(ws());
    // Three proposals, because B is left out.
    ASSERT_EQ(proposals.size(), 3u);
    EXPECT_EQ(proposals[0].number, s("A-1"));
    EXPECT_EQ(proposals[0].quantity.text, s("4"));  // nothing on order yet
    // proposals[2] is D.
    EXPECT_EQ(proposals[2].supplier, s("b@x.de"));
    // Each address is listed once, in order of first appearance in the list.
    EXPECT_EQ(supplierAddresses(ws().articles), (QStringList{s("b@x.de"), s("a@lieferant.de"), s("a@x.de")}));
    // The rows of that supplier that need ordering: A and D.
    EXPECT_EQ(supplierRows(ws(), s("b@x.de")), (std::vector<int>{0, 3}));
    // Marked articles take part whatever their stock.
    const std::vector<ArticleIdentity> marked{ArticleIdentity::of(ws().articles, 1)};
    // B is above its minimum, yet it is returned because it is marked.
    EXPECT_EQ(supplierRows(ws(), s("a@lieferant.de"), &marked), (std::vector<int>{1}));
}

TEST_F(Orders, BookingAnOrderRaisesOnOrderAndWritesJournalAndProtocol)
{
    // A: stock 4, minimum 10, 1,5 on order. B: stock 0, minimum 2.
    store({stockOf("A", "4", "10", "1,5"), stockOf("B", "0", "2")});
    // The rows are given in reverse, yet the journal follows list order.
    const auto lines = orderLines(ws(), {1, 0});
    const OrderOutcome out = bookOrder(ws(), lines, s("Erika"), false);
    ASSERT_EQ(out.result, OrderResult::Booked) << out.error.toStdString();
    const ArticleList disk = onDisk();
    // A's proposal is 10 - 4 - 1,5 = 4,5, which added to 1,5 gives 6,00; B gets 2.
    EXPECT_EQ(disk[0].field(BestellteMenge), s("6,00"));
    EXPECT_EQ(disk[1].field(BestellteMenge), s("2,00"));
    EXPECT_EQ(RowAppearance::statusIcon(disk[0], {}, ws().format).trafficLight, 5);

    const auto journal = readOrderJournal(ws());
    ASSERT_EQ(journal.size(), 2u);
    // In list order, whatever order the lines came in.
    const OrderRecord expect{s("B"), s("A"), s("400A"), s("A-1"), s("4,5"), s("6,00"), s("11.12.2026"), s("12:00:00"),
                             s("Erika")};
    EXPECT_EQ(journal[0].record, expect);
    EXPECT_EQ(journal[1].record[OArticle], s("B"));
    ASSERT_EQ(protocol().size(), 2);
    EXPECT_EQ(protocol()[0], s("Bestellung von Artikel A (400A). Bestellmenge: 4,5 - Datum/Zeit: 11.12.2026 / 12:00:00"));
    // No write-phase marker file remains after booking.
    EXPECT_FALSE(QFile::exists(t.path(s("lagerschreibe.dat"))));
}

TEST_F(Orders, LagerneutralOrderOnlyWritesTheJournal)
{
    // The fixed order quantity of 3 becomes the journal amount.
    store({stockOf("A", "4", "10", "", "3")});
    const QByteArray before = test::readAll(t.path(s("lager.dat")));
    // The last argument true books without touching stock, so the article file stays byte for byte
    // the same.
    ASSERT_EQ(bookOrder(ws(), orderLines(ws(), {0}), s("Erika"), true).result, OrderResult::Booked);
    EXPECT_EQ(test::readAll(t.path(s("lager.dat"))), before);
    const auto journal = readOrderJournal(ws());
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].record[OKind], s("B"));
    EXPECT_EQ(journal[0].record[OAmount], s("3"));
}

TEST_F(Orders, NothingIsBookedWhenTheSendFailsOrTheArticleIsGoneOrThePhaseIsTaken)
{
    store({stockOf("A", "4", "10")});
    const auto lines = orderLines(ws(), {0});
    const auto before = t.folderBytes();
    bool sent = false;
    // The send callback runs before anything is written; its failure text becomes the outcome's
    // error, and nothing is booked.
    const OrderOutcome failed = bookOrder(ws(), lines, s("Erika"), false, [&] {
        sent = true;
        return SendReport{false, s("535 Authentication failed")};
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(failed.result, OrderResult::SendFailed);
    EXPECT_EQ(failed.error, s("535 Authentication failed"));
    EXPECT_EQ(t.folderBytes(), before);

    // Another workstation deleted the article while the mail was shown: the
    // mail is not sent at all.
    store({stockOf("B", "4", "10")});
    const auto other = t.folderBytes();
    sent = false;
    EXPECT_EQ(bookOrder(ws(), lines, s("Erika"), false, [&] { sent = true; return SendReport{true, {}}; }).result,
              OrderResult::ArticleGone);
    EXPECT_FALSE(sent);
    EXPECT_EQ(t.folderBytes(), other);

    // Another workstation holds the write phase; the question is answered "cancel".
    ASSERT_TRUE(base::MarkerFile(t.path(s("lagerschreibe.dat"))).tryCreate());
    t.prompter.expectAsk(42, base::Answer::Cancel);
    EXPECT_EQ(bookOrder(ws(), orderLines(ws(), {0}), s("Erika"), false).result, OrderResult::AccessRefused);
    EXPECT_TRUE(readOrderJournal(ws()).empty());
}

TEST_F(Orders, UndoFindsTheArticleByTheJournalRule)
{
    // The first row's name begins with the ordered name and its barcode
    // begins with the empty stored barcode: only the exact article counts.
    Article longer = stockOf("Schraube 10", "0", "0", "8");
    // The exact article has only a name, a number and 2 on order.
    Article exact = makeArticle(s("Schraube"), {{ArtikelNr, s("S-1")}, {BestellteMenge, s("2")}});
    store({longer, exact});
    OrderRecord order{s("B"), s("Schraube"), s(""), s("S-1"), s("5"), s("7,00"), s("10.12.2026"), s("09:00:00"),
                      s("Erika")};
    // Question 261 confirms the undo, and Yes lets it proceed.
    t.prompter.expectAsk(261, base::Answer::Yes);
    int row = -2;
    // row receives the index of the matched article; the -2 start shows that it was written.
    ASSERT_EQ(undoOrder(ws(), order, s("Hans"), &row), UndoResult::Undone);
    EXPECT_EQ(row, 1);
    const ArticleList disk = onDisk();
    EXPECT_EQ(disk[0].field(BestellteMenge), s("8"));
    // Undoing 5 from 2 on order stores 0,00 rather than a negative amount.
    EXPECT_EQ(disk[1].field(BestellteMenge), s("0,00"));
    EXPECT_EQ(RowAppearance::statusIcon(disk[1], {}, ws().format).trafficLight, 0);
    const auto journal = readOrderJournal(ws());
    ASSERT_EQ(journal.size(), 1u);
    // The undo is journalled as kind S, with the negated amount and the undoing user.
    EXPECT_EQ(journal[0].record[OKind], s("S"));
    EXPECT_EQ(journal[0].record[OAmount], s("-5"));
    EXPECT_EQ(journal[0].record[ONewAmount], s("0,00"));
    EXPECT_EQ(journal[0].record[OUser], s("Hans"));
    // The protocol line marks the undo and shows the empty barcode as ().
    EXPECT_EQ(protocol().value(0),
              s("Bestellung von Artikel Rückgängig gemacht Schraube (). -5 - Datum/Zeit: 11.12.2026 / 12:00:00"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(Orders, UndoChangesNothingWhenNotConfirmedOrNoArticleMatches)
{
    store({stockOf("Schraube 10", "0", "0", "8")});
    const auto before = t.folderBytes();
    // The record has only kind, article, an empty barcode, an empty number and the amount; no
    // stored article matches it exactly.
    OrderRecord order{s("B"), s("Schraube"), s(""), s(""), s("5")};
    // No and Cancel both count as not confirmed and change nothing.
    for (base::Answer answer : {base::Answer::No, base::Answer::Cancel}) {
        t.prompter.expectAsk(261, answer);
        EXPECT_EQ(undoOrder(ws(), order, s("Hans")), UndoResult::Cancelled);
    }
    t.prompter.expectAsk(261, base::Answer::Yes);
    EXPECT_EQ(undoOrder(ws(), order, s("Hans")), UndoResult::NoArticle);
    EXPECT_EQ(t.folderBytes(), before);
    EXPECT_EQ(t.prompter.shown().value(0).title, s("Rückgängig"));
}

TEST_F(Orders, ShortOrderJournalIsRebuiltKeepingTheOldGeneration)
{
    // Builds a journal with only the first five fields and one record.
    dbase::Table old;
    old.setFolder(ws().folders.progpath);
    old.setFileName(s("bestellungen.dbf"));
    old.setFieldList(orderJournalFields().mid(0, 5));
    old.create();
    old.open();
    old.insert();
    for (int i = 0; i < 5; ++i)
        old.setFieldText(i, QStringList{s("B"), s("Mutter"), s("123"), s("M-1"), s("4")}.at(i));
    old.post();
    old.close();
    const QByteArray oldBytes = test::readAll(t.path(s("bestellungen.dbf")));

    store({stockOf("A", "0", "2")});
    // Booking against the short journal rebuilds it with all fields. The old file is kept byte for
    // byte as bestellungen0.dbf, and its record is carried over ahead of the new one.
    ASSERT_EQ(bookOrder(ws(), orderLines(ws(), {0}), s("Erika"), false).result, OrderResult::Booked);
    EXPECT_EQ(test::readAll(t.path(s("bestellungen0.dbf"))), oldBytes);
    const auto journal = readOrderJournal(ws());
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].record[OArticle], s("Mutter"));
    EXPECT_EQ(journal[0].record[OAmount], s("4"));
    EXPECT_EQ(journal[1].record[OArticle], s("A"));
    // No work file is left behind.
    EXPECT_EQ(QDir(t.dir.path()).entryList({s("*.dbf")}, QDir::Files),
              (QStringList{s("bestellungen.dbf"), s("bestellungen0.dbf")}));
}

}  // namespace

namespace {

TEST_F(Orders, EachWarehouseHasItsOwnOrderJournal)
{
    // Warehouse 3 writes a journal named with its number instead of the default name, and
    // warehouse 1 then reads none of these orders.
    ws().files = warehouses::WarehouseFiles::forWarehouse(3);
    store({stockOf("A", "0", "2")});
    ASSERT_EQ(bookOrder(ws(), orderLines(ws(), {0}), s("Erika"), false).result, OrderResult::Booked);
    EXPECT_TRUE(QFile::exists(t.path(s("bestellungen3.dbf"))));
    EXPECT_FALSE(QFile::exists(t.path(s("bestellungen.dbf"))));
    ws().files = warehouses::WarehouseFiles::forWarehouse(1);
    EXPECT_TRUE(readOrderJournal(ws()).empty());
}

}  // namespace
