// What the article list printout takes from the workspace, and the lists the
// print windows show.
#include "core/articles/column_renaming.h"
#include "core/articles/column_titles.h"
#include "core/printing/article_list_job.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace morvane;
using namespace morvane::printing;
using test::s;
namespace F = morvane::articles;

TEST(ArticleListJob, ColumnsAreChosenByTheirCurrentTitles)
{
    test::TempWorkspace temp;
    app::Workspace &ws = *temp.ws;
    // renameGridTitles lists the titles by row; the row index of "Lagerplatz" is what
    // ColumnRenaming::rename takes.
    const auto &grid = F::renameGridTitles();
    const int row = int(std::find(grid.begin(), grid.end(), s("Lagerplatz")) - grid.begin());
    ASSERT_LT(row, int(grid.size()));
    // The title is added to the dictionary first, then renamed to "Regal" in the translator's
    // current language.
    ws.dictionary.add(s("Lagerplatz"));
    ASSERT_TRUE(F::ColumnRenaming::rename(ws.dictionary, row, ws.translator.language(), s("Regal")));

    QString unknown;
    // Titles match regardless of case and surrounding blanks: "regal" picks the renamed column and
    // " Artikelbezeichnung " the first column.
    const auto columns = columnsByTitle(ws, {s("regal"), s(" Artikelbezeichnung ")}, &unknown);
    ASSERT_TRUE(columns);
    for (int c = 0; c < kPrintColumnCount; ++c)
        EXPECT_EQ((*columns)[std::size_t(c)], c == 0 || c == printColumnOf(F::Lagerplatz)) << c;
    // A single unknown title makes the whole lookup fail, and that title is reported through
    // unknown.
    EXPECT_FALSE(columnsByTitle(ws, {s("Menge"), s("Lagerplatz")}, &unknown));
    EXPECT_EQ(unknown, s("Lagerplatz")) << "the old title is no longer a column";
    // The printout's column titles carry the renamed text.
    EXPECT_EQ(articleListInput(ws, {}, {}).titles[std::size_t(printColumnOf(F::Lagerplatz))], s("Regal"));
}

TEST(ArticleListJob, ChosenArticlesAreFoundByIdentityNotByRow)
{
    F::ArticleList list = {test::makeArticle(s("a"), {{F::ArtikelNr, s("1")}}),
                           test::makeArticle(s("a"), {{F::ArtikelNr, s("1")}, {F::Chargennr, s("B2")}}),
                           test::makeArticle(s("b"), {{F::ArtikelNr, s("2")}})};
    // Rows 1 and 2 are chosen, and ChosenArticles keeps the articles themselves, not their
    // positions.
    const ChosenArticles chosen(list, {false, true, true});
    // A row in front, another batch of "a" behind, a booking changed a stock.
    list.insert(list.begin(), test::makeArticle(s("z")));
    list.push_back(test::makeArticle(s("a"), {{F::ArtikelNr, s("1")}, {F::Chargennr, s("B3")}}));
    list[3].setField(F::Menge, s("7"));
    // After the insert the chosen rows sit at 2 and 3. The extra B3 batch stays unchosen, so
    // identity includes the batch number, while the changed quantity of row 3 does not break the
    // match.
    EXPECT_EQ(chosen.rowsIn(list), (std::vector<bool>{false, false, true, true, false}));
    // A default-constructed set chooses nothing.
    EXPECT_EQ(ChosenArticles().rowsIn(list), std::vector<bool>(5, false));
}

TEST(ArticleListJob, FilterListsAndPickLines)
{
    const F::ArticleList list = {
        test::makeArticle(s("Schraube"), {{F::ArtikelNr, s("1")}, {F::Kategorie, s("Holz")}, {F::Lagerplatz, s("R2")}}),
        test::makeArticle(s("Mutter"), {{F::ArtikelNr, s("100")}, {F::Kategorie, s("holz")}}),
        test::makeArticle(s("Dübel"), {{F::ArtikelNr, s("22")}, {F::Kategorie, s("Holz")}, {F::Lagerplatz, s("R2")}})};
    const PrintFilterLists lists = printFilterLists(list);
    // Categories that differ only in case stay separate, in the order they first appear.
    EXPECT_EQ(lists.categories, (QStringList{s("Holz"), s("holz")})) << "exact texts, first appearance";
    // The article without a storage place contributes an empty entry.
    EXPECT_EQ(lists.places, (QStringList{s("R2"), QString()}));

    // With false the name comes before the number; with true the order is swapped.
    const QStringList lines = pickListLines(list, false);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(s("Mutter  |100|")));
    // Each field is padded with blanks to its column's longest value: names to 8, the length of
    // "Schraube", and numbers to 3, the length of "100".
    EXPECT_TRUE(lines[2].startsWith(s("Dübel   |22 |")));
    EXPECT_TRUE(pickListLines(list, true)[0].startsWith(s("1  |Schraube|")));
    for (const QString &l : lines)
        EXPECT_EQ(l.size(), lines[0].size()) << "every field padded to its longest";
    // Every line has the same number of separators, whatever its fields hold.
    EXPECT_EQ(lines[0].count(u'|'), 40);
}
