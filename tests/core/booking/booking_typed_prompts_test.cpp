/*
 * Tests how booking prompts ask for typed values (quantity, customer, serial number, cost centre,
 * date and price), how the answers feed a booking, and how a booking or its undo starts a
 * configured program with the journal record as arguments. The TypedPrompts fixture holds one
 * saved article and drives BookingPrompts through the workspace's scripted prompter. It then reads
 * back the value prompts that prompter was shown. Each test queues the expected dialogs and
 * answers in order, then checks the results and that the script recorded no failures.
 */
#include "core/booking/booking_prompts.h"

#include "core/articles/article_io.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::dec;
using test::makeArticle;
using test::s;
using Kind = base::ValuePrompt::Kind;

namespace {

// Builds a scripted value answer; issue defaults to true, and the quantity test passes false to
// turn the booking into a receipt.
base::ValueAnswer answer(const char *text, bool issue = true)
{
    base::ValueAnswer a;
    a.text = s(text);
    a.issue = issue;
    return a;
}

struct TypedPrompts : ::testing::Test {
    TypedPrompts()
    {
        // German formatting makes decimals appear as 2,00, and the article saved below has
        // quantity 10 and serial numbers S1 and S2 on separate lines.
        ws().format = base::FormatSettings::german();
        ws().articles = {makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Menge, s("10")},
                                                     {Seriennummern, s("S1\r\nS2")}})};
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }

    app::Workspace &ws() { return *t.ws; }

    // Books an automatic receipt of one piece for the given customer, building the history that
    // the customer drop-down list is expected to draw on; passing an empty name checks that blank
    // customers are left out.
    void bookFor(const char *customer)
    {
        BookingContext c;
        c.article = ArticleIdentity::of(ws().articles, 0);
        c.quantity = dec("1");
        c.direction = Direction::Receipt;
        c.autobooking = true;
        c.customer = s(customer);
        ASSERT_EQ(buche(ws(), {}, {}, c).result, BookingResult::Booked);
    }

    // Runs the prompt sequence for two pieces of the saved article in the given direction, with
    // the fixture's switches deciding which dialogs open.
    PromptAnswers run(Direction d)
    {
        PromptRequest r;
        r.article = ws().articles[0];
        r.quantity = dec("2");
        r.direction = d;
        return BookingPrompts(ws(), options, switches, memory).run(r);
    }

    // Every value prompt the scripted prompter has shown, in order, across all runs within one
    // test.
    const QList<base::ValuePrompt> &asked() const { return t.prompter.valuePrompts(); }

    test::TempWorkspace t;
    BookingOptions options;
    PromptSwitches switches;
    // Passed to each BookingPrompts run; the date test reads the remembered delivery date from it
    // afterwards.
    PromptMemory memory;
};

TEST_F(TypedPrompts, QuantityDialogMayTurnTheDirection)
{
    // The dialog opens for both directions because the answer turns the issue into a receipt.
    switches.onIssue[PromptQuantity] = switches.onReceipt[PromptQuantity] = true;
    t.prompter.expectValue(PromptQuantity, answer("0", false))  // refused, asked again with what was chosen
        .expectInform(123)
        .expectValue(PromptQuantity, answer("3", false));
    const PromptAnswers a = run(Direction::Issue);
    ASSERT_EQ(a.status, PromptStatus::Answered);
    EXPECT_EQ(a.direction, Direction::Receipt);
    EXPECT_EQ(a.quantity, dec("3"));
    ASSERT_EQ(asked().size(), 2);
    EXPECT_EQ(asked()[0].kind, Kind::Quantity);
    EXPECT_EQ(asked()[0].heading, s("Schraube"));
    // The preset is the requested quantity of 2 in German format.
    EXPECT_EQ(asked()[0].preset, s("2,00"));
    EXPECT_TRUE(asked()[0].issue);
    EXPECT_FALSE(asked()[1].issue) << "the repeated dialog keeps the chosen direction";
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(TypedPrompts, DropDownListsOfCustomerSerialNumberAndPlace)
{
    bookFor("Meier");
    bookFor("Anna");
    bookFor("Meier");
    bookFor("");
    // Switches the customer and serial number dialogs on for both directions.
    for (int code : {PromptCustomer, PromptSerialNo})
        switches.onIssue[std::size_t(code)] = switches.onReceipt[std::size_t(code)] = true;
    t.prompter.expectValue(PromptCustomer, answer("Meier")).expectValue(PromptSerialNo, answer("S2"));
    ASSERT_EQ(run(Direction::Issue).status, PromptStatus::Answered);
    t.prompter.expectValue(PromptCustomer, answer("Meier")).expectValue(PromptSerialNo, answer("S9"));
    ASSERT_EQ(run(Direction::Receipt).status, PromptStatus::Answered);
    ASSERT_EQ(asked().size(), 4);
    EXPECT_EQ(asked()[0].kind, Kind::Customer);
    // Customers were booked as repeated, second, repeated again and blank; the list holds each
    // non-blank customer once, in the order first booked.
    EXPECT_EQ(asked()[0].choices, QStringList({s("Meier"), s("Anna")}));
    EXPECT_EQ(asked()[1].choices, QStringList({s("S1"), s("S2")})) << "an issue offers the article's serial numbers";
    EXPECT_TRUE(asked()[3].choices.isEmpty()) << "a receipt brings a new one";
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(TypedPrompts, CustomerTakenOverBringsItsCostCentre)
{
    // Only issues ask these two dialogs, and this test runs issues only.
    for (int code : {PromptCustomer, PromptCostCentre})
        switches.onIssue[std::size_t(code)] = true;
    // A customer taken over from a list carries a cost centre beside its text.
    base::ValueAnswer taken = answer("Muster GmbH; Meier; ");
    taken.costCentre = s("K7");

    // Customer first: the cost centre dialog opens with the customer's.
    t.prompter.expectValue(PromptCustomer, taken).expectValue(PromptCostCentre, answer("K7"));
    PromptAnswers a = run(Direction::Issue);
    // The last dialog, the cost centre, opened preset with the customer's K7.
    EXPECT_EQ(asked().back().preset, s("K7"));
    EXPECT_EQ(a.costCentre, s("K7"));

    // Cost centre first: the customer taken over afterwards replaces it.
    ws().articleSettings.abfragen[0] = PromptCostCentre;
    ws().articleSettings.abfragen[3] = PromptQuantity;
    t.prompter.expectValue(PromptCostCentre, answer("K1")).expectValue(PromptCustomer, taken);
    a = run(Direction::Issue);
    // K1 was answered first, but the cost centre of the customer taken over later wins.
    EXPECT_EQ(a.costCentre, s("K7"));
    EXPECT_EQ(a.customer, s("Muster GmbH; Meier; "));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(TypedPrompts, DateAndPriceAnswers)
{
    // Switched on for receipts only, matching the run below.
    for (int code : {PromptDelivDate, PromptPrice})
        switches.onReceipt[std::size_t(code)] = true;
    base::ValueAnswer date;
    date.date = QDate(2026, 12, 24);
    // The price text abc is refused with a message and asked again.
    t.prompter.expectValue(PromptDelivDate, date).expectValue(PromptPrice, answer("abc"))
        .expectInform(0)
        .expectValue(PromptPrice, answer("9,95"));
    const PromptAnswers a = run(Direction::Receipt);
    EXPECT_EQ(a.delivDate, QDate(2026, 12, 24));
    EXPECT_EQ(a.price, dec("9,95"));
    EXPECT_EQ(asked()[0].kind, Kind::Date);
    EXPECT_EQ(asked()[0].date, QDate(2026, 12, 11)) << "today";
    EXPECT_EQ(asked()[1].kind, Kind::Price);
    // The chosen date is remembered as German-formatted text.
    EXPECT_EQ(memory.delivDate, s("24.12.2026"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST(LastCustomer, GoesIntoTheFirstFreeColumnWhenAsked)
{
    // The customer is marked as asked; both option settings then run on a fresh record and
    // article. The journal gets the customer either way, but free column 1 is overwritten only
    // when the option is on.
    PromptAnswers answers;
    answers.asked[PromptCustomer] = true;
    answers.customer = s("Meier");
    for (bool on : {false, true}) {
        BookingOptions options;
        options.lastCustomerToFreeColumn = on;
        JournalRecord record;
        Article article = makeArticle(s("Schraube"), {{FreieSpalte1, s("alt")}});
        applyPromptAnswers(answers, Direction::Issue, options, base::FormatSettings::german(), record, article);
        EXPECT_EQ(record[JCustomer], s("Meier"));
        EXPECT_EQ(article.field(FreieSpalte1), on ? s("Meier") : s("alt"));
    }
}

// ---------------------------------------------------------------------------
// The command after a booking

struct FakeLauncher final : app::ProcessLauncher {
    // Records each start with its program and arguments and reports success without starting
    // anything.
    bool start(const QString &program, const QStringList &arguments) override
    {
        calls.push_back({program, arguments});
        return true;
    }
    std::vector<std::pair<QString, QStringList>> calls;
};

TEST_F(TypedPrompts, BookingStartsTheCommandWithTheRecord)
{
    FakeLauncher launcher;
    BookingOptions withCommand;
    withCommand.command.program = s("/opt/hook");
    // Lets the later booking of 100 be refused.
    withCommand.notBelowZero = true;
    BookingContext c;
    c.article = ArticleIdentity::of(ws().articles, 0);
    c.quantity = dec("2");
    c.launcher = &launcher;
    c.autobooking = true;
    // Quotes, a semicolon and shell syntax must reach the program as one unchanged argument.
    c.customer = s("Meier \"M\"; $(id)");

    const BookingOutcome booked = buche(ws(), {}, withCommand, c);
    ASSERT_EQ(booked.result, BookingResult::Booked);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].first, s("/opt/hook"));
    const QStringList &args = launcher.calls[0].second;
    // One argument per journal field, in field order, each equal to the returned record.
    ASSERT_EQ(args.size(), kJournalFieldCount);
    for (int i = 0; i < kJournalFieldCount; ++i)
        EXPECT_EQ(args[i], booked.record[std::size_t(i)]) << i;
    EXPECT_EQ(args[JCustomer], s("Meier \"M\"; $(id)"));
    // Stock 10 less the 2 booked gives 8,00.
    EXPECT_EQ(args[JNewAmount], s("8,00"));

    // A refused booking and one without a program start nothing.
    c.quantity = dec("100");
    t.prompter.expectInform(85);
    EXPECT_EQ(buche(ws(), {}, withCommand, c).result, BookingResult::Refused);
    c.quantity = dec("1");
    // Default options name no program, so this booking leaves the call count at one.
    EXPECT_EQ(buche(ws(), {}, {}, c).result, BookingResult::Booked);
    EXPECT_EQ(launcher.calls.size(), 1u);

    // The undo of a record goes the same way.
    EXPECT_EQ(UndoBooking(ws(), {}, withCommand, booked.record, s("U"), &launcher).result, BookingResult::Booked);
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[1].second[JKind], s("+"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(TypedPrompts, TheCommandGetsTheValuesTheJournalHolds)
{
    // Texts longer than their journal field, and a character the journal's
    // code page cannot hold, reach the program as the journal stores them.
    FakeLauncher launcher;
    BookingOptions withCommand;
    withCommand.command.program = s("/opt/hook");
    // A 50-character name, of which the journal keeps 45.
    ws().articles[0].name = QString(50, u'N');
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    BookingContext c;
    c.article = ArticleIdentity::of(ws().articles, 0);
    c.quantity = dec("1");
    c.launcher = &launcher;
    c.autobooking = true;
    c.storagePlace = s("Regal-17-Fach-04-Ebene3");
    c.costCentre = s("K\u2603 4711 Kostenstelle");

    const BookingOutcome booked = buche(ws(), {}, withCommand, c);
    ASSERT_EQ(booked.result, BookingResult::Booked);
    ASSERT_EQ(launcher.calls.size(), 1u);
    const QStringList &args = launcher.calls[0].second;
    EXPECT_EQ(args[JArticle], QString(45, u'N'));
    // The storage place is cut to 20 characters.
    EXPECT_EQ(args[JArea], s("Regal-17-Fach-04-Ebe"));
    // The cost centre is cut to 11 characters, with the unstorable character turned into a
    // question mark.
    EXPECT_EQ(args[JCostcenter], s("K? 4711 Kos"));
    const auto journal = readJournal(ws());
    ASSERT_EQ(journal.size(), 1u);
    for (int i = 0; i < kJournalFieldCount; ++i) {
        // Stored fields are compared after right trimming; the arguments and the returned record
        // both match them.
        EXPECT_EQ(args[i], rightTrimmed(journal[0][std::size_t(i)])) << i;
        EXPECT_EQ(booked.record[std::size_t(i)], args[i]) << i;
    }
}

}  // namespace
