/*
 * Checks bookChosenArticle, which books one chosen article and returns what the caller's fields
 * and follow-up actions need. The fixture saves one article with number 7, stock 10 and minimum 5,
 * and request() builds a booking of it that uses the fixture's prompt memory. Cases within one
 * test share the workspace, so stock carries over from case to case.
 */
#include "core/booking/booking_operation.h"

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

struct Operation : ::testing::Test {
    Operation()
    {
        ws().format = base::FormatSettings::german();
        ws().articles = {makeArticle(s("Schraube"), {{ArtikelNr, s("7")}, {Menge, s("10")}, {Mindestbestand, s("5")}})};
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }

    BookingRequest request(const char *quantity, Direction direction)
    {
        BookingRequest r;
        r.article = ArticleIdentity::of(ws().articles, 0);
        r.quantity = dec(quantity);
        r.direction = direction;
        r.memory = &memory;
        return r;
    }

    test::TempWorkspace t;
    settings::Session session;
    PromptMemory memory;
};

TEST_F(Operation, QuantityFieldAfterwardsFollowsThePromptAndTheReset)
{
    struct Case {
        QuantityReset reset;
        Direction direction;
        const char *quantity, *shown;
        Direction shownDirection;
    };
    // Each case books a receipt, so stock climbs 10, 12,5, 14,5, 16,5, 18,5. Keep shows the booked
    // quantity, Zero and One show 0 and 1, and OneAndIssue also switches the field to issue.
    const Case cases[] = {
        {QuantityReset::Keep, Direction::Receipt, "2,5", "2,5", Direction::Receipt},
        {QuantityReset::Zero, Direction::Receipt, "2", "0", Direction::Receipt},
        {QuantityReset::One, Direction::Receipt, "2", "1", Direction::Receipt},
        {QuantityReset::OneAndIssue, Direction::Receipt, "2", "1", Direction::Issue},
    };
    for (const Case &c : cases) {
        BookingRequest r = request(c.quantity, c.direction);
        r.options.quantityReset = c.reset;
        const BookingOutcome out = bookChosenArticle(ws(), session, r);
        ASSERT_EQ(out.result, BookingResult::Booked) << int(c.reset);
        EXPECT_EQ(out.fieldQuantity, dec(c.shown)) << int(c.reset);
        EXPECT_EQ(out.fieldDirection, c.shownDirection) << int(c.reset);
    }

    // The quantity prompt changes quantity and direction; a refusal after it
    // still leaves them in the field, without the reset.
    BookingRequest r = request("1", Direction::Receipt);
    r.options.quantityReset = QuantityReset::One;
    r.options.notBelowZero = true;
    r.switches.onIssue[PromptQuantity] = r.switches.onReceipt[PromptQuantity] = true;
    base::ValueAnswer typed;
    typed.text = s("500");
    typed.issue = true;
    // The prompt's answer of 500 as an issue exceeds the 18,5 in stock. With notBelowZero set,
    // that is refused through inform 85, yet the field keeps 500 and issue rather than One's 1.
    t.prompter.expectValue(PromptQuantity, typed).expectInform(85);
    const BookingOutcome refused = bookChosenArticle(ws(), session, r);
    EXPECT_EQ(refused.result, BookingResult::Refused);
    EXPECT_EQ(refused.fieldQuantity, dec("500"));
    EXPECT_EQ(refused.fieldDirection, Direction::Issue);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(Operation, QuantityAndRightsAreCheckedBeforeAnyPrompt)
{
    // Zero and negative quantities give Invalid with inform 123 even though the free-text prompt
    // is on; no text prompt is scripted, so asking one would fail the script.
    for (const char *quantity : {"0", "-1"}) {
        BookingRequest r = request(quantity, Direction::Issue);
        r.switches.onIssue[PromptFreeText] = true;
        t.prompter.expectInform(123);
        EXPECT_EQ(bookChosenArticle(ws(), session, r).result, BookingResult::Invalid) << quantity;
    }
    // Without this right a receipt is refused with inform 50, again before the free-text prompt is
    // reached.
    session.aktusercheck[settings::RightMengeErhoehen] = false;
    BookingRequest r = request("1", Direction::Receipt);
    r.switches.onReceipt[PromptFreeText] = true;
    t.prompter.expectInform(50);
    EXPECT_EQ(bookChosenArticle(ws(), session, r).result, BookingResult::Refused);

    // Nothing chosen: the caller's scan field takes over, nothing is said.
    BookingRequest none = request("1", Direction::Issue);
    none.article = {};
    const BookingOutcome out = bookChosenArticle(ws(), session, none);
    EXPECT_TRUE(out.noArticle);
    EXPECT_TRUE(t.prompter.finished());
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    // The journal stays empty, so neither the invalid, the refused nor the empty request booked
    // anything.
    EXPECT_TRUE(readJournal(ws()).empty());
}

TEST_F(Operation, LabelAndOrderMailWishesComeBackToTheCaller)
{
    struct Case {
        Direction direction;
        const char *quantity;
        bool label, mail;
    };
    const Case cases[] = {
        {Direction::Issue, "1", true, false},   // 9 left: above the minimum
        {Direction::Issue, "6", true, true},    // 3 left: below
        {Direction::Receipt, "1", false, true},  // still below
    };
    // Stock starts at 10 with minimum 5 and carries over: 9 after the first issue, 3 after the
    // second, and 4 after the receipt, which is still under 5. The label wish follows only an
    // issue.
    for (const Case &c : cases) {
        BookingRequest r = request(c.quantity, c.direction);
        r.options.labelOnIssue = true;
        r.options.orderMailOnMinimum = true;
        // With the minimum warning off, no inform is shown, so none is scripted.
        r.options.noMinimumWarning = true;
        const BookingOutcome out = bookChosenArticle(ws(), session, r);
        ASSERT_EQ(out.result, BookingResult::Booked);
        EXPECT_EQ(out.labelWanted, c.label) << c.quantity;
        EXPECT_EQ(out.orderMailWanted, c.mail) << c.quantity;
    }
}

}  // namespace
