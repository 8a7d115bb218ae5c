/*
 * Drives the scan path: ArtNrEdKeyDown takes one scanned or typed text through a ScanContext,
 * which binds the workspace and the session, and returns a ScanResult whose outcome says what
 * happened. Before a scan, the context's settings and hooks choose the mode, special codes,
 * options and callbacks. The fixture saves four articles in which "999" is Scheibe's first barcode
 * and Dübel's second, so one code can match two rows. The stock is read back from the Menge field
 * with comma decimals. The temp workspace's scripted prompter must have every expected message
 * registered before the scan, and its failures are checked afterwards.
 */
#include "core/booking/scan_batch.h"

#include "core/articles/article_io.h"
#include "core/booking/journal.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

// ctx is declared after t, session and memory because its initializer binds *t.ws and session. The
// constructor then points the context at memory.
struct Scan : ::testing::Test {
    Scan()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {
            makeArticle(s("Schraube"), {{ArtikelNr, s("1")}, {Barcode, s("4711")}, {Barcode2, s("4712")},
                                        {Menge, s("100")}}),
            makeArticle(s("Mutter"), {{ArtikelNr, s("2")}, {Barcode, s("0401234567890")}, {Menge, s("50")}}),
            makeArticle(s("Scheibe"), {{ArtikelNr, s("3")}, {Barcode, s("999")}, {Menge, s("10")}}),
            makeArticle(s("Dübel"), {{ArtikelNr, s("4")}, {Barcode2, s("999")}, {Menge, s("10")}}),
        };
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
        ctx.memory = &memory;
    }
    app::Workspace &ws() { return *t.ws; }
    base::Decimal stock(int row) { return *base::Decimal::parse(ws().articles[std::size_t(row)].view(Menge), u','); }
    // Every message the scripted prompter was not told to expect, and every expected one that
    // never came, shows up in failures(). An empty list means the scan followed the script
    // exactly.
    void expectScriptFollowed()
    {
        EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    }

    test::TempWorkspace t;
    settings::Session session;
    PromptMemory memory;
    ScanContext ctx{*t.ws, session};
};

// findSpecialCode is 1-based, so with codes[4] set to "X5" it returns 5. Codes 1 and 2 only set
// the direction. The other codes work on the quantity within the field's limits: code 3 turns 2
// into 20 and caps 999999999 at 1000000000, and code 4 turns 2 into 0,2 but leaves 0,01 at 0,01.
TEST(SpecialCodes, EveryCodeChangesQuantityOrDirectionWithinTheFieldsLimits)
{
    const QuantityField field = quantityField(BookingOptions{}, base::Decimal());
    struct Case {
        int code;
        const char *before, *after;
    };
    const Case cases[] = {
        {3, "2", "20"},   {4, "2", "0,2"},  {5, "3", "10"},    {5, "15", "20"},  {6, "3", "0,01"},
        {6, "12", "2"},   {7, "3", "20"},   {7, "30", "40"},   {8, "25", "5"},   {9, "25", "100"},
        {9, "75", "100"}, {10, "60", "10"}, {11, "1", "2"},    {12, "1", "0,01"}, {13, "1", "3"},
        {14, "5", "3"},   {15, "1", "6"},   {16, "7", "2"},    {17, "7", "1"},   {18, "7", "10"},
        {19, "7", "20"},  {20, "7", "50"},  {21, "7", "100"},  {4, "0,01", "0,01"},
        {3, "999999999", "1000000000"},
    };
    for (const Case &c : cases) {
        const SpecialCodeEffect e = specialCodeEffect(c.code, dec(c.before), field);
        ASSERT_TRUE(e.quantity) << c.code;
        EXPECT_EQ(*e.quantity, dec(c.after)) << c.code << " from " << c.before;
        EXPECT_FALSE(e.direction) << c.code;
    }
    EXPECT_EQ(specialCodeEffect(1, dec("5"), field).direction, Direction::Issue);
    EXPECT_EQ(specialCodeEffect(2, dec("5"), field).direction, Direction::Receipt);
    EXPECT_FALSE(specialCodeEffect(1, dec("5"), field).quantity);

    // The first equal code wins; empty codes never match; case counts.
    SpecialCodes codes;
    // Index 10 also holds "X5", but the lookup stops at the lower index and reports code 5.
    codes[4] = s("X5");
    codes[10] = s("X5");
    EXPECT_EQ(findSpecialCode(codes, s("X5")), 5);
    EXPECT_EQ(findSpecialCode(codes, s("x5")), 0);
    EXPECT_EQ(findSpecialCode(codes, s("")), 0);
}

// The cases run one after another on the same fixture, so the stock carries over: 100 - 3 = 97,
// then - 2 = 95, then - 1 = 94. Refused cases leave it at 94. In every case the reported code is
// "4711" without the suffix.
TEST_F(Scan, CommaSuffixSetsTheQuantityOrIsRefused)
{
    struct Case {
        const char *text, *quantityBefore;
        ScanOutcome outcome;
        const char *stock, *quantityAfter;
        int message = 123;  // the quantity's refusal
    };
    // Only a positive whole number after the comma replaces the quantity. "2.5" and "abc" book
    // with the quantity already in the field, while zero, a negative number and a number above the
    // limit are refused with a message and book nothing.
    const Case cases[] = {
        {"4711,3", "1", ScanOutcome::Booked, "97", "3"},
        {"4711,2.5", "2", ScanOutcome::Booked, "95", "2"},   // no whole number: quantity unchanged
        {"4711,abc", "1", ScanOutcome::Booked, "94", "1"},
        {"4711,0", "1", ScanOutcome::QuantityRefused, "94", "1"},
        {"4711,-3", "1", ScanOutcome::QuantityRefused, "94", "1"},
        {"4711,2000000000", "1", ScanOutcome::QuantityRefused, "94", "1", 0},  // "höchstens 1000000000"
    };
    for (const Case &c : cases) {
        // The refusal message has to be expected before the scan, or the prompter records it as a
        // failure.
        if (c.outcome == ScanOutcome::QuantityRefused)
            t.prompter.expectInform(c.message);
        ctx.state.quantity = dec(c.quantityBefore);
        const ScanResult r = ArtNrEdKeyDown(ctx, s(c.text));
        EXPECT_EQ(r.outcome, c.outcome) << c.text;
        EXPECT_EQ(r.code, s("4711")) << c.text;
        EXPECT_EQ(stock(0), dec(c.stock)) << c.text;
        EXPECT_EQ(ctx.state.quantity, dec(c.quantityAfter)) << c.text;
        expectScriptFollowed();
    }
    // With the option off the comma is part of the code.
    ctx.settings.options.commaQuantity = false;
    ctx.settings.options.noNewArticle = true;
    t.prompter.expectInform(107);
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("4711,3")).outcome, ScanOutcome::NotFound);
    expectScriptFollowed();
}

// A 12-character code matches "0401234567890" once a zero is put in front, and it issues the
// quantity of 2: 50 - 2 = 48.
TEST_F(Scan, TwelveCharactersFindTheBarcodeWithALeadingZero)
{
    ctx.state.quantity = dec("2");
    const ScanResult r = ArtNrEdKeyDown(ctx, s("401234567890"));
    EXPECT_EQ(r.outcome, ScanOutcome::Booked);
    EXPECT_EQ(stock(1), dec("48"));
}

// With firstBarcodeIssuesSecondReceives, "4712" receives the fixed 12 (100 + 12 = 112) while the
// field keeps its 3. The state's direction becomes Receipt, yet the next "4711" still issues 3:
// 112 - 3 = 109.
TEST_F(Scan, SecondBarcodeReceivesItsFixedAmountAndTheFieldKeepsItsQuantity)
{
    ws().options.firstBarcodeIssuesSecondReceives = true;
    ctx.settings.second = {true, dec("12")};
    ctx.state.quantity = dec("3");
    ScanResult r = ArtNrEdKeyDown(ctx, s("4712"));
    EXPECT_EQ(r.outcome, ScanOutcome::Booked);
    EXPECT_EQ(r.booking.direction, Direction::Receipt);
    EXPECT_EQ(stock(0), dec("112"));
    EXPECT_EQ(ctx.state.quantity, dec("3"));
    EXPECT_EQ(ctx.state.direction, Direction::Receipt);

    // The first barcode issues with the field's quantity.
    r = ArtNrEdKeyDown(ctx, s("4711"));
    EXPECT_EQ(r.booking.direction, Direction::Issue);
    EXPECT_EQ(stock(0), dec("109"));

    // Cancelling "Artikel auswählen" gives the quantity back too.
    ws().articles[2].setField(Barcode2, s("4712"));
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    ctx.hooks.chooseArticle = [](const std::vector<ArticleChoice> &) { return std::optional<int>(); };
    r = ArtNrEdKeyDown(ctx, s("4712"));
    EXPECT_EQ(r.outcome, ScanOutcome::ChoiceCancelled);
    EXPECT_EQ(ctx.state.quantity, dec("3"));
    EXPECT_EQ(stock(0), dec("109"));
}

// The rows are offered in list order, 2 and then 3. The hook's answer 1 indexes that list, so row
// 3 (Dübel) is booked, 10 - 1 = 9, and row 2 stays at 10.
TEST_F(Scan, SeveralMatchesAreChosenInListOrderOrNamed)
{
    std::vector<int> offered;
    ctx.hooks.chooseArticle = [&](const std::vector<ArticleChoice> &entries) {
        for (const ArticleChoice &e : entries)
            offered.push_back(e.row);
        return std::optional<int>(1);
    };
    ScanResult r = ArtNrEdKeyDown(ctx, s("999"));
    EXPECT_EQ(offered, (std::vector<int>{2, 3}));
    EXPECT_EQ(r.outcome, ScanOutcome::Booked);
    EXPECT_EQ(stock(3), dec("9"));
    EXPECT_EQ(stock(2), dec("10"));

    // Without a choose hook the scan stops at SeveralMatches, reports the number of matches and
    // books nothing.
    ctx.hooks.chooseArticle = nullptr;
    r = ArtNrEdKeyDown(ctx, s("999"));
    EXPECT_EQ(r.outcome, ScanOutcome::SeveralMatches);
    EXPECT_EQ(r.matches, 2);
    EXPECT_EQ(stock(3), dec("9"));
}

// special[1] is code 2 (receipt) and special[20] is code 21, which sets the quantity to 100. Both
// are only remembered, and the user barcode calls switchUser with the user's index 0. The stock
// stays 100 until "4711" receives 100 and brings it to 200.
TEST_F(Scan, ControlCodesBookNothingAndTheNextArticleCodeUsesTheirEffect)
{
    ctx.settings.special[1] = s("ZUGANG");
    ctx.settings.special[20] = s("HUNDERT");
    settings::User anna;
    anna.name = s("Anna");
    anna.barcode = s("U1");
    const settings::UserList users = {anna};
    ctx.users = &users;
    int switched = -1;
    ctx.hooks.switchUser = [&](int u) { switched = u; };

    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("ZUGANG")).outcome, ScanOutcome::SpecialCode);
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("HUNDERT")).outcome, ScanOutcome::SpecialCode);
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("U1")).outcome, ScanOutcome::UserSwitched);
    EXPECT_EQ(switched, 0);
    EXPECT_EQ(stock(0), dec("100"));
    const ScanResult r = ArtNrEdKeyDown(ctx, s("4711"));
    EXPECT_EQ(r.booking.direction, Direction::Receipt);
    EXPECT_EQ(stock(0), dec("200"));
}

TEST_F(Scan, TrailingBlankAndUnknownCodes)
{
    // With ignoreTrailingBlank on, "4711 " books article 4711. With it off, the blank stays part
    // of the code, so nothing matches and the new-article hook gets the code unchanged.
    ctx.settings.options.ignoreTrailingBlank = true;
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("4711 ")).outcome, ScanOutcome::Booked);
    ctx.settings.options.ignoreTrailingBlank = false;

    QString created;
    ctx.hooks.newArticle = [&](const QString &code) { created = code; };
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("4711 ")).outcome, ScanOutcome::NewArticle);
    EXPECT_EQ(created, s("4711 "));

    // A user who may not add articles gets no reaction.
    session.aktusercheck[settings::RightHinzufuegen] = false;
    created.clear();
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("5555")).outcome, ScanOutcome::NotAllowed);
    EXPECT_TRUE(created.isEmpty());
    expectScriptFollowed();

    // With spaceDoesNotEnd set, the second flag alone no longer ends the input, while the first
    // flag still does.
    EXPECT_TRUE(endsScanInput(false, true, ScanOptions{}));
    ScanOptions enterOnly;
    enterOnly.spaceDoesNotEnd = true;
    EXPECT_FALSE(endsScanInput(false, true, enterOnly));
    EXPECT_TRUE(endsScanInput(true, false, enterOnly));
}

// "2" matches the article number of row 1. Mark mode selects that row, and OrderMail mode either
// reports NoWindow when there is no hook or calls the hook with the row. Neither mode changes the
// stock of 50.
TEST_F(Scan, MarkingAndOtherModesLeaveTheStock)
{
    int selected = -1;
    ctx.hooks.selectRow = [&](int row) { selected = row; };
    ctx.settings.options.mode = ScanMode::Mark;
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("2")).outcome, ScanOutcome::Marked);
    EXPECT_EQ(selected, 1);
    ctx.settings.options.mode = ScanMode::OrderMail;
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("2")).outcome, ScanOutcome::NoWindow);
    int ordered = -1;
    ctx.hooks.orderMail = [&](int row) { ordered = row; };
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("2")).outcome, ScanOutcome::OrderMailOpened);
    EXPECT_EQ(ordered, 1);
    EXPECT_EQ(stock(1), dec("50"));
}

TEST_F(Scan, StoragePlaceOffersTheArticlesOnItAndBooksFromIt)
{
    // record appends a journal record for a row's name, barcode and number with the place in
    // JArea, which is what StoragePlace mode searches.
    auto record = [&](int row, const char *kind, const char *amount, const char *place) {
        JournalRecord r;
        const Article &a = ws().articles[std::size_t(row)];
        r[JKind] = s(kind);
        r[JArticle] = a.name;
        r[JBarcode] = a.field(Barcode);
        r[JArtNo] = a.field(ArtikelNr);
        r[JAmount] = s(amount);
        r[JArea] = s(place);
        appendJournalRecord(ws(), r);
    };
    // On R1, Mutter nets 5 - 2 = 3 and Schraube 3. R2 holds only Scheibe and must not be offered.
    record(1, "+", "5", "R1");
    record(0, "+", "3", "R1");
    record(1, "-", "2", "R1");
    record(2, "+", "9", "R2");
    ctx.settings.options.mode = ScanMode::StoragePlace;
    std::vector<ArticleChoice> offered;
    ctx.hooks.chooseArticle = [&](const std::vector<ArticleChoice> &entries) {
        offered = entries;
        return std::optional<int>(0);
    };
    // Mutter comes first because it was booked on R1 first, and its offered quantity is the net 3.
    // Choosing entry 0 issues one Mutter, 50 - 1 = 49, and the booking record keeps the place R1.
    const ScanResult r = ArtNrEdKeyDown(ctx, s("R1"));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].row, 1);
    EXPECT_EQ(offered[0].quantity, s("3"));
    EXPECT_EQ(offered[1].row, 0);
    EXPECT_EQ(r.outcome, ScanOutcome::Booked);
    EXPECT_EQ(stock(1), dec("49"));
    EXPECT_EQ(r.booking.record[JArea].trimmed(), s("R1"));

    // A place nothing was booked on offers nothing and books nothing.
    offered.clear();
    EXPECT_EQ(ArtNrEdKeyDown(ctx, s("R9")).outcome, ScanOutcome::Nothing);
    EXPECT_TRUE(offered.empty());
}

}  // namespace
