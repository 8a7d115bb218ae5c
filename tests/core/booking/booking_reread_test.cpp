// The article chosen for a booking is the one booked, whatever another
// workstation does to the list while the prompts are open.
#include "core/booking/booking_operation.h"

#include "core/articles/article_file.h"
#include "core/articles/article_io.h"

#include "hooked_prompter.h"
#include "support/temp_workspace.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

// Wraps a typed text in a ValueAnswer so that a scripted value prompt can return it; only text is
// set, every other member keeps its default.
base::ValueAnswer typed(const char *text)
{
    base::ValueAnswer a;
    a.text = s(text);
    return a;
}

using test::HookedPrompter;

// Fixture for bookings whose list changes on disk while a prompt is open; t owns the folder and
// the scripted prompter, and hooked sits in front of it so a test can run code when a prompt is
// answered.
struct Reread : ::testing::Test {
    Reread() : hooked(t.prompter)
    {
        ws().format = base::FormatSettings::german();
        // Every prompt of the workspace goes through the hook; without this the onValue and onAsk
        // callbacks would never run.
        ws().prompter = &hooked;
        session.userName = s("Erika");
    }

    app::Workspace &ws() { return *t.ws; }

    void store(ArticleList list)
    {
        ws().articles = std::move(list);
        ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    }

    ArticleList onDisk() const
    {
        // Reads lager.dat straight from the folder with default settings, so the checks see what
        // was saved rather than the list in memory.
        return ArticleFile::parse(test::readAll(t.path(s("lager.dat"))), ArticleFileSettings()).articles;
    }

    // Another workstation on the same folder changes the list and saves;
    // this one re-reads at once, as the main window's timer does.
    void otherWorkstation(const std::function<void(ArticleList &)> &change)
    {
        // A prompter with no expectations: the second workspace must open and save without asking
        // anything.
        base::ScriptedPrompter quiet;
        app::Workspace other(ws().folders, t.clock, quiet);
        other.format = ws().format;
        ASSERT_EQ(OpenFile(other), ReadResult::Read);
        change(other.articles);
        ASSERT_EQ(SaveFile(other), SaveResult::Saved);
        // Re-opening ws() loads the changed list, so the booking then runs against a list in which
        // the given row may hold another article.
        ASSERT_EQ(OpenFile(ws()), ReadResult::Read);
    }

    // Books the row with the storage place prompt on an issue: the place
    // dialog is where the list changes, and the place check follows it.
    BookingOutcome bookWithPlacePrompt(int row)
    {
        BookingRequest r;
        // The identity comes from the list as it stands before any prompt; the booking must find
        // the same article again after the list changes.
        r.article = ArticleIdentity::of(ws().articles, row);
        r.quantity = dec("1");
        r.direction = Direction::Issue;
        r.userName = s("Erika");
        r.switches.onIssue[PromptStoragePlace] = true;
        r.memory = &memory;
        return bookChosenArticle(ws(), session, r);
    }

    test::TempWorkspace t;
    HookedPrompter hooked;
    settings::Session session;
    PromptMemory memory;
};

Article plain(const char *name, const char *number)
{
    return makeArticle(s(name), {{ArtikelNr, s(number)}, {Menge, s("10")}});
}

Article batch(const char *batchNo, const char *expiry)
{
    return makeArticle(s("Milch"), {{ArtikelNr, s("17")},
                                    {Barcode, s("4000017")},
                                    {Menge, s("10")},
                                    {Chargennr, s(batchNo)},
                                    {Haltbarkeitsdatum, s(expiry)}});
}

struct Change {
    const char *name;
    std::function<void(ArticleList &)> apply;
};

// Each change moves, removes or adds rows around the chosen one; apply runs once on the other
// workstation and once on a copy to build the expected list.
const Change kChanges[] = {
    {"insert at the top", [](ArticleList &l) { l.insert(l.begin(), plain("Neu", "99")); }},
    {"delete the first", [](ArticleList &l) { l.erase(l.begin()); }},
    {"reorder", [](ArticleList &l) { std::reverse(l.begin(), l.end()); }},
    {"insert and delete", [](ArticleList &l) {
         l.erase(l.begin());
         // Worked for plain rows: Anker, Bolzen, Dübel loses Anker, then two Neu rows go in front,
         // so the chosen Bolzen moves from row 1 to row 2.
         l.insert(l.begin(), {plain("Neu", "98"), plain("Neu", "99")});
     }},
};

struct ListCase {
    const char *name;
    ArticleList list;
    int chosen;
};

TEST_F(Reread, TheChosenArticleAndOnlyItIsBooked)
{
    const ListCase lists[] = {
        {"plain rows", {plain("Anker", "1"), plain("Bolzen", "2"), plain("Dübel", "3")}, 1},
        // Batch rows share name, number and barcode; the later row (the
        // older batch, so no expiry question) is chosen.
        {"batch rows", {plain("Anker", "1"), batch("B2", "01.01.2027"), batch("B1", "01.12.2026")}, 2},
    };
    for (const ListCase &list : lists) {
        for (const Change &change : kChanges) {
            SCOPED_TRACE(std::string(list.name) + ", " + change.name);
            // The journal is removed each round, so the one record read below comes from this
            // round.
            QFile::remove(t.path(s("buchungen.dbf")));
            store(list.list);
            // Copied before the change, so its name, batch and number identify it on whatever row
            // it ends up.
            const Article chosen = list.list[std::size_t(list.chosen)];
            // Runs while the storage place prompt is answered, so the list changes between the
            // choice and the place check.
            hooked.onValue = [&] { otherWorkstation(change.apply); };
            t.prompter.expectValue(PromptStoragePlace, typed("A1"));
            t.prompter.expectAsk(235, base::Answer::Yes);  // nothing received on A1 yet

            const BookingOutcome out = bookWithPlacePrompt(list.chosen);

            ASSERT_EQ(out.result, BookingResult::Booked);
            EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
            const ArticleList disk = onDisk();
            ArticleList expected = list.list;
            // The same change on the original list gives the rows the disk must hold, in the same
            // order.
            change.apply(expected);
            ASSERT_EQ(disk.size(), expected.size());
            int booked = 0;
            for (std::size_t i = 0; i < disk.size(); ++i) {
                // A row is the chosen one when name, batch number and article number all match;
                // the batch rows need all three, since they share name and number.
                const bool isChosen = disk[i].name == chosen.name && disk[i].field(Chargennr) == chosen.field(Chargennr)
                                   && disk[i].field(ArtikelNr) == chosen.field(ArtikelNr);
                // Only the chosen row drops from 10 to 9,00; every other row keeps its stored text
                // "10".
                EXPECT_EQ(disk[i].field(Menge), isChosen ? s("9,00") : expected[i].field(Menge)) << i;
                booked += isChosen;
                // out.row must be the row after the change, e.g. 0 for the batch rows after
                // reorder, where B1 moves to the top.
                if (isChosen)
                    EXPECT_EQ(out.row, int(i));
            }
            EXPECT_EQ(booked, 1);
            const auto journal = readJournal(ws());
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0][JArticle], chosen.name);
            EXPECT_EQ(journal[0][JBatchNo], chosen.field(Chargennr));
            EXPECT_EQ(journal[0][JArea], s("A1"));
        }
    }
}

TEST_F(Reread, AnArticleDeletedWhileAskingIsNotBookedAndTheUserIsTold)
{
    // The chosen row is the last: a list that shrank must not be read past its end.
    store({plain("Anker", "1"), batch("B1", "01.12.2026"), batch("B2", "01.01.2027")});
    // Erasing from row 1 to the end leaves only Anker, so the chosen row 2 no longer exists and
    // reading it would run past the end.
    hooked.onValue = [&] { otherWorkstation([](ArticleList &l) { l.erase(l.begin() + 1, l.end()); }); };
    t.prompter.expectValue(PromptStoragePlace, typed("A1"));
    t.prompter.expectAsk(235, base::Answer::Yes);
    t.prompter.expectInform(0);

    const BookingOutcome out = bookWithPlacePrompt(2);

    EXPECT_EQ(out.result, BookingResult::Invalid);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(t.prompter.shown().back().text.contains(s("Milch")));
    // Only the other workstation's change is on disk; nothing was booked, no journal was written
    // and the marker is gone.
    EXPECT_EQ(onDisk(), ArticleList({plain("Anker", "1")}));
    EXPECT_FALSE(QFile::exists(t.path(s("buchungen.dbf"))));
    EXPECT_FALSE(QFile::exists(t.path(s("lagerschreibe.dat"))));
}

TEST_F(Reread, NoQuestionIsOpenWhileTheWriteMarkerIsHeld)
{
    // An issue of the newer batch while the older one is in stock asks
    // message 39; another workstation must be able to work meanwhile.
    store({batch("B1", "01.12.2026"), batch("B2", "01.01.2027")});
    // One entry per question, true when lagerschreibe.dat existed at that moment.
    std::vector<bool> markerWhileAsking;
    hooked.onAsk = [&](const base::Message &) {
        markerWhileAsking.push_back(QFile::exists(t.path(s("lagerschreibe.dat"))));
    };
    // Ok stops the booking and Cancel lets it go on, so only the second round books.
    for (const base::Answer answer : {base::Answer::Ok, base::Answer::Cancel}) {
        SCOPED_TRACE(answer == base::Answer::Ok ? "stop" : "go on");
        t.prompter.expectAsk(39, answer);
        BookingRequest r;
        r.article = ArticleIdentity::of(ws().articles, 1);
        r.quantity = dec("1");
        r.direction = Direction::Issue;
        const BookingOutcome out = bookChosenArticle(ws(), session, r);
        EXPECT_EQ(out.result, answer == base::Answer::Ok ? BookingResult::Cancelled : BookingResult::Booked);
        EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    }
    // Row 1 went from 10 to 9,00 once; row 0, the older batch, still holds its stored "10".
    EXPECT_EQ(onDisk()[1].field(Menge), s("9,00"));
    EXPECT_EQ(onDisk()[0].field(Menge), s("10"));
    // Both questions were asked with no write marker in the folder, so another workstation could
    // save meanwhile.
    EXPECT_EQ(markerWhileAsking, std::vector<bool>({false, false}));
}

}  // namespace
