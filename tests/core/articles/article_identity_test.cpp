/*
 * Checks that an ArticleIdentity taken from one row finds that row again after rows are inserted,
 * moved, removed or changed, with equal rows told apart by how many equal rows come before them.
 * ArticleIdentityIndex and identitiesOf must answer exactly as the single look-ups do. The second
 * test shows ArticleEditor relying on this when another workstation saved a changed list before
 * this one commits an edit.
 */
#include "core/articles/article_identity.h"

#include "core/articles/article_editing.h"
#include "core/articles/article_io.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;
using test::s;

namespace {

// Rows built here share name and ArtikelNr and differ only in batch and expiry, so equal arguments
// give equal rows, as rows 2 and 3 below are.
Article milch(const char *batch, const char *expiry)
{
    return makeArticle(s("Milch"), {{ArtikelNr, s("17")}, {Chargennr, s(batch)}, {Haltbarkeitsdatum, s(expiry)}});
}

TEST(ArticleIdentity, FindsItsRowAfterTheListChanged)
{
    const ArticleList list = {makeArticle(s("Anker"), {{ArtikelNr, s("1")}}), milch("B1", "01.12.2026"),
                              milch("B2", "01.01.2027"), milch("B2", "01.01.2027")};
    const ArticleIdentity second = ArticleIdentity::of(list, 2);
    const ArticleIdentity twin = ArticleIdentity::of(list, 3);
    // Occurrence counts the equal rows before this one: none for row 2, one (row 2 itself) for row
    // 3.
    EXPECT_EQ(second.occurrence, 0);
    EXPECT_EQ(twin.occurrence, 1);
    // Row 4 is one past the end of the four rows and -1 lies before the start; neither gives a
    // valid identity, and a default identity finds no row.
    EXPECT_FALSE(ArticleIdentity::of(list, 4).valid);
    EXPECT_FALSE(ArticleIdentity::of(list, -1).valid);
    EXPECT_EQ(ArticleIdentity().find(list), -1);

    struct Case {
        const char *name;
        ArticleList list;
        int second, twin;  // where each is found
    };
    // With a row on top both move down by one, 2 to 3 and 3 to 4; with list[2] moved to the front,
    // occurrence 0 finds it at 0 and occurrence 1 the next equal row at 3.
    const Case cases[] = {
        {"unchanged", list, 2, 3},
        {"row inserted on top", {milch("B0", ""), list[0], list[1], list[2], list[3]}, 3, 4},
        {"the other batch moved in front", {list[2], list[1], list[0], list[3]}, 0, 3},
        // Equal rows cannot be told apart: the one left stands for both.
        {"one of the twins gone", {list[0], list[1], list[2]}, 2, 2},
        {"the batch gone", {list[0], list[1]}, -1, -1},
        {"the batch number changed", {list[0], list[1], milch("B3", "01.01.2027")}, -1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(second.find(c.list), c.second) << c.name;
        EXPECT_EQ(twin.find(c.list), c.twin) << c.name;
        // The index for many look-ups answers the same.
        const ArticleIdentityIndex index(c.list);
        EXPECT_EQ(index.find(second), c.second) << c.name;
        EXPECT_EQ(index.find(twin), c.twin) << c.name;
    }
    const std::vector<ArticleIdentity> all = identitiesOf(list);
    ASSERT_EQ(all.size(), list.size());
    for (int i = 0; i < int(list.size()); ++i)
        EXPECT_EQ(all[std::size_t(i)], ArticleIdentity::of(list, i)) << i;
    // Chosen rows alone, also when only some of equal rows are chosen.
    const ArticleList twins = {list[2], list[0], list[3], list[1], list[2], list[3]};
    // In twins the rows at 0, 2, 4 and 5 are all equal, so a subset such as {4} must still count
    // the unchosen equal rows before it.
    for (const std::vector<int> &rows : std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5}, {4}, {2, 5}, {1, 4}}) {
        const std::vector<ArticleIdentity> chosen = identitiesOf(twins, rows);
        ASSERT_EQ(chosen.size(), rows.size());
        for (std::size_t c = 0; c < rows.size(); ++c)
            EXPECT_EQ(chosen[c], ArticleIdentity::of(twins, rows[c])) << "row " << rows[c];
    }
}

TEST(ArticleIdentity, EditingFindsTheChosenBatchWithTheStockAnotherWorkstationSaved)
{
    test::TempWorkspace t;
    app::Workspace &ws = *t.ws;
    ws.articles = {milch("B1", "01.12.2026"), milch("B2", "01.01.2027")};
    ASSERT_EQ(SaveFile(ws), SaveResult::Saved);
    {
        // Another workstation books on the chosen batch and puts a row on top.
        base::ScriptedPrompter quiet;
        // A second Workspace on the same folders stands for the other workstation; its changes
        // reach ws only through the saved file.
        app::Workspace other(ws.folders, t.clock, quiet);
        ASSERT_EQ(OpenFile(other), ReadResult::Read);
        other.articles[1].setField(Menge, s("4"));
        other.articles.insert(other.articles.begin(), makeArticle(s("Anker")));
        ASSERT_EQ(SaveFile(other), SaveResult::Saved);
    }
    ws.kownfileage = {};  // this workstation has not seen that save

    settings::Session session;
    ArticleEditor editor(ws, session);
    Article draft;
    // Row 1 in ws's own list is the B2 batch, and the draft holds B2.
    ASSERT_EQ(editor.beginEdit(1, draft), EditResult::Saved);
    EXPECT_EQ(draft.field(Chargennr), s("B2"));
    editor.shownAs(draft);
    draft.setField(Lagerplatz, s("Kühlung"));
    ASSERT_EQ(editor.commit(draft, false), EditResult::Saved);
    // The row put on top moved B2 from 1 to 2, and the editor reports where the committed row now
    // is.
    EXPECT_EQ(editor.row(), 2);
    const ArticleList &now = ws.articles;
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[2].field(Chargennr), s("B2"));
    EXPECT_EQ(now[2].field(Lagerplatz), s("Kühlung"));
    EXPECT_EQ(now[2].field(Menge), s("4")) << "the stock booked elsewhere is kept";
    // B1, now at 1, got no Lagerplatz: only the chosen batch was edited.
    EXPECT_EQ(now[1].field(Lagerplatz), QString());
}

}  // namespace
