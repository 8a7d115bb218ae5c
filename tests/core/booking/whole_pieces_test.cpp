/*
 * Checks the switch of the article list to whole pieces. roundedWholePiece rounds a decimal value
 * half to even and returns nothing for a value already whole. switchToWholePieces asks through the
 * prompter about each value that needs rounding, then rewrites the file. The Switching fixture
 * saves two articles, and onDisk reads the file back through a second workspace, so results are
 * checked as the next reader sees them. The tests also pin down that the questions come before the
 * marker file that guards the write phase.
 */
#include "core/booking/whole_pieces.h"

#include "core/articles/article_io.h"
#include "core/base/marker_file.h"

#include "hooked_prompter.h"
#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::makeArticle;
using test::s;

namespace {

TEST(WholePieces, RoundsHalvesToTheEvenNeighbour)
{
    const base::FormatSettings german = base::FormatSettings::german();
    // Halves go to the even neighbour: 2,5 becomes 2, 3,5 becomes 4 and -2,5 becomes -2.
    // Unreadable text comes out as 0.
    const std::pair<const char *, const char *> cases[] = {
        {"2,5", "2"}, {"3,5", "4"}, {"-2,5", "-2"}, {"1,49", "1"}, {"1,51", "2"}, {"0,5", "0"},
        {"abc", "0"},
    };
    for (const auto &[value, rounded] : cases)
        EXPECT_EQ(roundedWholePiece(s(value), german), std::optional<QString>(s(rounded))) << value;
    // Values already whole, with zero decimals or surrounding blanks, need no rounding and give
    // nullopt.
    for (const char *whole : {"5", "5,00", "-3,0", " 7 "})
        EXPECT_EQ(roundedWholePiece(s(whole), german), std::nullopt) << whole;
}

struct Switching : ::testing::Test {
    Switching()
    {
        ws().format = base::FormatSettings::german();
        // A's quantity 5,00 is whole and needs no question. A's minimum 2,5 and B's quantity 1,5
        // each need one, which gives the two asks the tests expect.
        ws().articles = {
            makeArticle(s("A"), {{Menge, s("5,00")}, {Mindestbestand, s("2,5")}}),
            makeArticle(s("B"), {{Menge, s("1,5")}, {Mindestbestand, s("")}}),
        };
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
    }
    app::Workspace &ws() { return *t.ws; }

    // The list as the next reader of the file sees it.
    ArticleList onDisk()
    {
        // A fresh workspace on the same folders and format reads the saved file, so nothing held
        // in memory by ws() shows through.
        test::TempWorkspace other;
        other.ws->folders = ws().folders;
        other.ws->format = ws().format;
        EXPECT_EQ(OpenFile(*other.ws), ReadResult::Read);
        return other.ws->articles;
    }

    test::TempWorkspace t;
};

TEST_F(Switching, AsksForEachValueThatNeedsRounding)
{
    t.prompter.expectAsk(86, base::Answer::Ok).expectAsk(86, base::Answer::Ok);
    EXPECT_EQ(switchToWholePieces(ws()), WholePiecesResult::Converted);
    ASSERT_EQ(t.prompter.shown().size(), 2);
    EXPECT_EQ(t.prompter.shown()[0].title, s("A"));
    // The question is titled with the article name and ends with the old value, message 190 and
    // the rounded value.
    EXPECT_TRUE(t.prompter.shown()[0].text.endsWith(s("2,5 ") + ws().translator.message(190) + s("2")))
        << t.prompter.shown()[0].text.toStdString();
    const ArticleList list = onDisk();
    EXPECT_EQ(list[0].field(Menge), s("5"));
    EXPECT_EQ(list[0].field(Mindestbestand), s("2"));
    EXPECT_EQ(list[1].field(Menge), s("2"));
    EXPECT_EQ(list[1].field(Mindestbestand), s("")) << "an empty minimum stays empty";
    EXPECT_FALSE(QFile::exists(ws().markerPath()));
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

TEST_F(Switching, CancelStopsAtOnceAndKeepsWhatWasRounded)
{
    // The first question, about A's minimum, is answered. The cancel on B's 1,5 ends the run, so
    // the rounded minimum 2 is saved but 1,5 stays.
    t.prompter.expectAsk(86, base::Answer::Ok).expectAsk(86, base::Answer::Cancel);
    EXPECT_EQ(switchToWholePieces(ws()), WholePiecesResult::Cancelled);
    const ArticleList list = onDisk();
    EXPECT_EQ(list[0].field(Mindestbestand), s("2"));
    EXPECT_EQ(list[1].field(Menge), s("1,5"));
    EXPECT_FALSE(QFile::exists(ws().markerPath()));
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

TEST_F(Switching, AnotherWorkstationInTheWritePhaseChangesNothing)
{
    ASSERT_TRUE(base::MarkerFile(ws().markerPath()).tryCreate());
    const auto before = t.folderBytes();
    // The questions come first; the refusal after them still changes nothing.
    t.prompter.expectAsk(86, base::Answer::Ok).expectAsk(86, base::Answer::Ok).expectAsk(42, base::Answer::Cancel);
    EXPECT_EQ(switchToWholePieces(ws()), WholePiecesResult::AccessRefused);
    EXPECT_EQ(t.folderBytes(), before);
}

TEST_F(Switching, QuestionsComeBeforeTheWritePhaseAndKeepWhatOthersSavedMeanwhile)
{
    test::HookedPrompter hooked(t.prompter);
    ws().prompter = &hooked;
    std::vector<bool> markerWhileAsking;
    bool changed = false;
    // Runs before each question is passed on and records whether the marker file exists. Only on
    // the first question does it also save a changed list from a second workspace on the same
    // folders.
    hooked.onAsk = [&](const base::Message &) {
        markerWhileAsking.push_back(QFile::exists(ws().markerPath()));
        if (changed)
            return;
        changed = true;
        // While the first question is open another workstation puts a row
        // in front and sets B's quantity to a whole number.
        base::ScriptedPrompter quiet;
        app::Workspace other(ws().folders, t.clock, quiet);
        other.format = ws().format;
        ASSERT_EQ(OpenFile(other), ReadResult::Read);
        other.articles[1].setField(Menge, s("7"));
        other.articles.insert(other.articles.begin(), makeArticle(s("Neu"), {{Menge, s("3,00")}}));
        ASSERT_EQ(SaveFile(other), SaveResult::Saved);
    };
    t.prompter.expectAsk(86, base::Answer::Ok).expectAsk(86, base::Answer::Ok);

    EXPECT_EQ(switchToWholePieces(ws()), WholePiecesResult::Converted);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    // The marker was absent at both questions, so both were asked before the write phase began.
    EXPECT_EQ(markerWhileAsking, std::vector<bool>({false, false}));
    const ArticleList list = onDisk();
    ASSERT_EQ(list.size(), 3u);
    // The inserted row's 3,00 is whole, so it is rewritten without a question, and the asks stay
    // at two.
    EXPECT_EQ(list[0].field(Menge), s("3")) << "came meanwhile: rewritten in a further round";
    EXPECT_EQ(list[1].field(Menge), s("5"));
    EXPECT_EQ(list[1].field(Mindestbestand), s("2"));
    EXPECT_EQ(list[2].field(Menge), s("7")) << "the other workstation's value, not the answer about 1,5";
    EXPECT_FALSE(QFile::exists(ws().markerPath()));
}

}  // namespace
