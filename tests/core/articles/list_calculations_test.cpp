/*
 * Tests the list calculations. Product rules multiply two columns into a target column. The group
 * sum adds Menge over rows sharing an ArtikelNr and writes the result into FreieSpalte1, and its
 * changes can be undone. Committing an edited article runs both calculations before the file is
 * saved. All numbers are read and written in German format, so "2,5" is two and a half.
 */
#include "core/articles/list_calculations.h"

#include "core/articles/article_editing.h"
#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "core/settings/options.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;
using test::s;

namespace {

const base::FormatSettings kGerman = base::FormatSettings::german();

TEST(ListCalculations, ProductsWriteTwoDecimalsAndZeroForNoNumber)
{
    settings::Options options;
    // productColumns holds three entries per rule in the order of the comment below. Rule 1 is FS3
    // = FS1 x FS2, rule 2 is FS4 = Menge x FS5, and rule 3 is FS5 = Menge x Menge, which is
    // switched off.
    options.productEnabled = {true, true, false};
    // target, first factor, second factor
    options.productColumns = {FreieSpalte3, FreieSpalte1, FreieSpalte2, FreieSpalte4, Menge, FreieSpalte5,
                              FreieSpalte5, Menge, Menge};
    struct Case {
        const char *f1, *f2, *menge, *f5;
        const char *f3, *f4;
    };
    // First case: 2,5 x 4 = 10,00 and 3 x 0,5 = 1,50. An empty or non-numeric factor such as "",
    // "x" or "abc" gives a plain 0 without decimals. A negative factor works: -1,25 x 2 = -2,50.
    const Case cases[] = {
        {"2,5", "4", "3", "0,5", "10,00", "1,50"},
        {"2,5", "", "3", "x", "0", "0"},
        {"-1,25", "2", "abc", "2", "-2,50", "0"},
    };
    for (const Case &c : cases) {
        Article a = makeArticle(s("A"), {{FreieSpalte1, s(c.f1)}, {FreieSpalte2, s(c.f2)}, {Menge, s(c.menge)},
                                         {FreieSpalte5, s(c.f5)}});
        applyProducts(options, a, kGerman);
        EXPECT_EQ(a.field(FreieSpalte3), s(c.f3)) << c.f1 << " " << c.f2;
        EXPECT_EQ(a.field(FreieSpalte4), s(c.f4)) << c.menge << " " << c.f5;
        EXPECT_EQ(a.field(FreieSpalte5), s(c.f5)) << "the third rule is off";
    }
    // Column numbers from a foreign options file change nothing.
    options.productColumns[0] = 99;
    Article a = makeArticle(s("A"), {{FreieSpalte1, s("2")}, {FreieSpalte2, s("2")}});
    applyProducts(options, a, kGerman);
    // 99 is no field, so the first rule has no target and FS3 stays empty.
    EXPECT_EQ(a.field(FreieSpalte3), s(""));
}

TEST(ListCalculations, GroupSumFillsTheGroupAndCanBeTakenBack)
{
    // Apart from enabled the rule keeps its defaults. As the cases show, rows sharing an ArtikelNr
    // get the sum of their Menge in FreieSpalte1, and a non-number such as "x" adds nothing.
    GroupSumRule rule;
    rule.enabled = true;
    auto row = [](const char *number, const char *stock) {
        return makeArticle(s("A"), {{ArtikelNr, s(number)}, {Menge, s(stock)}, {FreieSpalte1, s("alt")}});
    };
    const ArticleList start = {row("7", "2"), row("8", "4"), row("7", "3"), row("7", "x"), row("", "1"),
                               row("", "2,5")};
    struct Case {
        const char *name;
        std::size_t row;
        bool skipEmptyKey;
        std::vector<const char *> after;
    };
    // Only the group of the selected row is written: number 7 gives 2 + 3 = 5, and the empty key
    // gives 1 + 2,5 = 3,5. With skipEmptyKey an empty ArtikelNr forms no group: the selected row's
    // FreieSpalte1 is cleared and the other empty-key row keeps "alt".
    const Case cases[] = {
        {"number 7", 0, false, {"5", "alt", "5", "5", "alt", "alt"}},
        {"number 8 alone", 1, false, {"alt", "4", "alt", "alt", "alt", "alt"}},
        {"empty key summed", 4, false, {"alt", "alt", "alt", "alt", "3,5", "3,5"}},
        {"empty key skipped", 4, true, {"alt", "alt", "alt", "alt", "", "alt"}},
    };
    // Each case starts from a copy of start. undoChanges with the returned changes must restore
    // that copy exactly.
    for (const Case &c : cases) {
        ArticleList list = start;
        rule.skipEmptyKey = c.skipEmptyKey;
        const auto changes = applyGroupSum(list, rule, c.row, kGerman);
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i].field(FreieSpalte1), s(c.after[i])) << c.name << " row " << i;
        undoChanges(list, changes);
        EXPECT_EQ(list, start) << c.name;
    }
    ArticleList list = start;
    rule.enabled = false;
    // A disabled rule writes nothing and returns no changes.
    EXPECT_TRUE(applyGroupSum(list, rule, 0, kGerman).empty());
}

TEST(ListCalculations, SavingAnArticleAppliesThem)
{
    test::TempWorkspace t;
    app::Workspace &ws = *t.ws;
    ws.format = kGerman;
    // Only the first product rule is on, computing FS3 = Menge x EkPreis.
    ws.options.productEnabled[0] = true;
    ws.options.productColumns[0] = FreieSpalte3;
    ws.options.productColumns[1] = Menge;
    ws.options.productColumns[2] = EkPreis;
    ws.articles = {makeArticle(s("A"), {{ArtikelNr, s("7")}, {Menge, s("2")}}),
                   makeArticle(s("B"), {{ArtikelNr, s("7")}, {Menge, s("3")}}),
                   makeArticle(s("C"), {{ArtikelNr, s("8")}, {Menge, s("9")}})};
    ASSERT_EQ(SaveFile(ws), SaveResult::Saved);
    GroupSumRule rule;
    rule.enabled = true;

    settings::Session session;
    ArticleEditor editor(ws, session);
    Article draft;
    // beginEdit fills draft with row 1. commit then saves the edited draft (Menge 4, EkPreis 1,5)
    // together with the group sum rule.
    ASSERT_EQ(editor.beginEdit(1, draft), EditResult::Saved);
    draft.setField(Menge, s("4"));
    draft.setField(EkPreis, s("1,5"));
    ASSERT_EQ(editor.commit(draft, false, rule), EditResult::Saved);

    // The file is read back the way another workstation would read it. Row 1 gets 4 x 1,5 = 6,00
    // in FS3. Both rows with ArtikelNr 7 get 2 + 4 = 6 in FS1. Row 2, numbered 8, stays empty.
    const ArticleList disk =
        ArticleFile::parse(test::readAll(t.path(s("lager.dat"))), ArticleFileSettings()).articles;
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk[1].field(FreieSpalte3), s("6,00"));
    EXPECT_EQ(disk[0].field(FreieSpalte1), s("6"));
    EXPECT_EQ(disk[1].field(FreieSpalte1), s("6"));
    EXPECT_EQ(disk[2].field(FreieSpalte1), s(""));
    EXPECT_EQ(disk[0].field(FreieSpalte3), s("")) << "only the saved article gets its products";
}

}  // namespace
