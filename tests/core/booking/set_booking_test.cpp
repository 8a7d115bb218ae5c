// A set books its components through the booking operation; the stock a set
// can be made of is computed from the components.
#include "core/booking/booking_operation.h"
#include "core/booking/set_booking.h"

#include "core/articles/article_io.h"
#include "core/dbase/table.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

// Four articles with the numbers 100 to 400 and a stock of 50 each are saved, and set links refer
// to them by these numbers.
struct Sets : ::testing::Test {
    Sets()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {article("Korb", "100"), article("Wein", "200"), article("Käse", "300"),
                         article("Kerze", "400")};
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }

    static Article article(const char *name, const char *number, const char *stock = "50")
    {
        return makeArticle(s(name), {{ArtikelNr, s(number)}, {Menge, s(stock)}});
    }

    // appendSetLink returns an error text, and an empty text means the link was stored. The mode
    // argument decides the directions in which the link books.
    void link(const char *set, const char *component, const char *ratio, const char *mode = "")
    {
        ASSERT_EQ(appendSetLink(ws(), {s(set), s(component), s(ratio), s(mode)}), QString());
    }

    // book goes through bookChosenArticle like a user's booking, so it also books the set's
    // components.
    BookingOutcome book(int row, const char *quantity, Direction direction)
    {
        BookingRequest r;
        r.article = ArticleIdentity::of(ws().articles, row);
        r.quantity = dec(quantity);
        r.direction = direction;
        r.memory = &memory;
        return bookChosenArticle(ws(), session, r);
    }

    // "Art.no. Kind Amount" of every journal record after the first `from`.
    QStringList journal(std::size_t from = 0)
    {
        QStringList lines;
        const std::vector<JournalRecord> records = readJournal(ws());
        for (std::size_t i = from; i < records.size(); ++i)
            lines << records[i][JArtNo] + u' ' + records[i][JKind] + u' ' + records[i][JAmount];
        return lines;
    }

    test::TempWorkspace t;
    settings::Session session;
    PromptMemory memory;
};

// The link without a mode books in both directions. Mode "1" books only on issue and mode "2" only
// on receipt. With a ratio of 2, a set quantity of 3 books 6 of article 200. Stocks: 200 ends at
// 50 - 6 + 6 = 50, 300 at 50 - 3 = 47 and 400 at 50 + 3 = 53.
TEST_F(Sets, ComponentsFollowTheDirectionTheirRecordsAdmit)
{
    link("100", "200", "2");
    link("100", "300", "1", "1");
    link("100", "400", "1", "2");
    ASSERT_EQ(book(0, "3", Direction::Issue).result, BookingResult::Booked);
    EXPECT_EQ(journal(), (QStringList{s("100 - 3,00"), s("200 - 6,00"), s("300 - 3,00")}));
    ASSERT_EQ(book(0, "3", Direction::Receipt).result, BookingResult::Booked);
    EXPECT_EQ(journal(3), (QStringList{s("100 + 3,00"), s("200 + 6,00"), s("400 + 3,00")}));
    ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    EXPECT_EQ(ws().articles[1].field(Menge), s("50,00"));
    EXPECT_EQ(ws().articles[2].field(Menge), s("47,00"));
    EXPECT_EQ(ws().articles[3].field(Menge), s("53,00"));
}

TEST_F(Sets, EachComponentIsBookedOnceOnItsFirstRow)
{
    // Two batch rows of article 200: only the first one is booked, once,
    // though two records name it. "x" is no ratio: the set's quantity.
    ws().articles.insert(ws().articles.begin() + 2,
                         makeArticle(s("Wein"), {{ArtikelNr, s("200")}, {Menge, s("50")}, {Chargennr, s("B2")}}));
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    link("100", "200", "x");
    link("100", "200", "4");
    link("100", "300", "0");   // books nothing
    link("100", "", "1");      // names nothing
    ASSERT_EQ(book(0, "2", Direction::Issue).result, BookingResult::Booked);
    // The "x" link is the first to name 200, so 200 is booked once with the set's quantity of 2,
    // and the ratio of 4 in the later link is never used.
    EXPECT_EQ(journal(), (QStringList{s("100 - 2,00"), s("200 - 2,00")}));
    ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    // The booked batch row is rewritten as "48,00", while the second batch row keeps its text "50"
    // untouched.
    EXPECT_EQ(ws().articles[1].field(Menge), s("48,00"));
    EXPECT_EQ(ws().articles[2].field(Menge), s("50"));
}

TEST_F(Sets, NestedSetsBookTheirOwnComponentsAndACycleEnds)
{
    struct Case {
        std::vector<std::array<const char *, 3>> links;
        QStringList expected;
    };
    const Case cases[] = {
        // The ratio of the record that reaches a component counts, not the chain's.
        {{{"100", "200", "2"}, {"200", "300", "5"}}, {s("100 - 1,00"), s("200 - 2,00"), s("300 - 5,00")}},
        {{{"100", "200", "1"}, {"200", "100", "1"}}, {s("100 - 1,00"), s("200 - 1,00")}},
        // A set named by its barcode.
        {{{"4001", "300", "3"}}, {s("100 - 1,00"), s("300 - 3,00")}},
    };
    // The set row gets barcode 4001 so that the last case can name the set by its barcode instead
    // of its number.
    ws().articles[0].setField(Barcode, s("4001"));
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    for (const Case &c : cases) {
        // The links file is removed before each case, so each case sees only its own links.
        // Counting the records before booking lets the check see only the new ones.
        QFile::remove(t.path(s("links.dbf")));
        for (const auto &l : c.links)
            link(l[0], l[1], l[2]);
        const std::size_t before = readJournal(ws()).size();
        ASSERT_EQ(book(0, "1", Direction::Issue).result, BookingResult::Booked);
        EXPECT_EQ(journal(before), c.expected) << c.links.size();
    }
}

TEST_F(Sets, TheSetIsFoundAgainAfterTheListChangedDuringAComponent)
{
    link("100", "200", "1");
    BookingRequest r;
    r.article = ArticleIdentity::of(ws().articles, 0);
    r.quantity = dec("1");
    r.direction = Direction::Issue;
    r.switches.onIssue[PromptFreeText] = true;
    r.memory = &memory;
    base::ValueAnswer text;
    text.text = s("Geschenk");
    t.prompter.expectValue(PromptFreeText, text).expectValue(PromptFreeText, text);
    // The set's own prompt passes; the set is booked; while the component's
    // prompt is open, another workstation puts a new article in front.
    struct SecondPrompt final : base::Prompter {
        base::Prompter &inner;
        std::function<void()> hook;
        int seen = 0;
        explicit SecondPrompt(base::Prompter &p) : inner(p) {}
        void inform(const base::Message &m) override { inner.inform(m); }
        base::Answer ask(const base::Message &m, base::Buttons b) override { return inner.ask(m, b); }
        std::optional<QString> askText(const base::Message &m, const QString &p) override
        {
            return inner.askText(m, p);
        }
        std::optional<base::ValueAnswer> askValue(const base::ValuePrompt &p) override
        {
            if (++seen == 2)
                hook();
            return inner.askValue(p);
        }
    } second(t.prompter);
    // The hook opens a second workspace on the same folders, puts "Neu" in front and saves. The
    // set, Korb, moves from row 0 to row 1 on disk while the booking is still running.
    second.hook = [&] {
        base::ScriptedPrompter quiet;
        app::Workspace other(ws().folders, t.clock, quiet);
        other.format = ws().format;
        ASSERT_EQ(OpenFile(other), ReadResult::Read);
        other.articles.insert(other.articles.begin(), article("Neu", "900"));
        ASSERT_EQ(SaveFile(other), SaveResult::Saved);
    };
    ws().prompter = &second;
    const BookingOutcome out = bookChosenArticle(ws(), session, r);
    ASSERT_EQ(out.result, BookingResult::Booked);
    // The outcome reports the set at its new row 1, and the journal holds both records, so the
    // booking found Korb again after the list changed.
    EXPECT_EQ(out.row, 1);
    EXPECT_EQ(ws().articles[1].name, s("Korb"));
    EXPECT_EQ(journal(), (QStringList{s("100 - 1,00"), s("200 - 1,00")}));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

// Korb's possible quantity is the smallest over its components: Wein 7 / 2 = 3,5 and Käse 10 / 3 =
// 3,33, which gives 3. A link with mode "1" counts as well. Components keep their own stock, so
// Wein stays "7".
TEST_F(Sets, PossibleQuantitiesComeFromTheComponentsInStock)
{
    ws().articles = {article("Korb", "100", "0"), article("Wein", "200", "7"), article("Käse", "300", "10"),
                     article("Kiste", "500", "0"), article("Kreis", "600", "4")};
    const std::vector<SetLink> links = {
        {s("100"), s("200"), s("2"), {}},  {s("100"), s("300"), s("3"), s("1")},
        {s("100"), s("100"), s("1"), {}},  // itself: left out
        {s("500"), s("100"), s("1"), {}},  // a set of sets settles on a later pass
        {s("500"), s("300"), s("0"), {}},  {s("500"), s("300"), s("y"), {}},  // no ratios
        // A cycle with ratios below 1 would grow for ever.
        {s("600"), s("500"), s("0,5"), {}}, {s("500"), s("600"), s("0,5"), {}},
    };
    ArticleList list = ws().articles;
    computeSetQuantities(list, links, false, ws().format);
    EXPECT_EQ(list[0].field(Menge), s("3,00"));
    EXPECT_EQ(list[1].field(Menge), s("7"));
    // Kiste's quantity depends on Korb's, so it is only known after Korb settles, and it gets a
    // value even though the cycle between Kiste and Kreis runs through ratios of 0,5.
    EXPECT_FALSE(list[3].field(Menge).isEmpty());

    ArticleList whole = ws().articles;
    // With the third argument true, Korb's 3 is written as "3" instead of "3,00", and only row 0
    // is reported as changed.
    const std::vector<int> changed = computeSetQuantities(whole, {links[0], links[1]}, true, ws().format);
    EXPECT_EQ(whole[0].field(Menge), s("3"));
    EXPECT_EQ(changed, std::vector<int>{0});
}

TEST_F(Sets, PossibleQuantitiesAskFirstAndSave)
{
    link("100", "200", "2");
    // Message 124 has to be answered first. No leaves everything as it was, while Yes computes
    // Korb as 50 / 2 = 25 and saves it, which the reread shows as "25,00".
    t.prompter.expectAsk(124, base::Answer::No);
    EXPECT_EQ(possibleSetQuantities(ws(), false), SetQuantitiesResult::Cancelled);
    t.prompter.expectAsk(124, base::Answer::Yes);
    EXPECT_EQ(possibleSetQuantities(ws(), false), SetQuantitiesResult::Changed);
    ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    EXPECT_EQ(ws().articles[0].field(Menge), s("25,00"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

}  // namespace
