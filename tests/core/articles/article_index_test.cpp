#include "core/articles/article_index.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;
using test::s;

namespace {

ArticleList sampleList()
{
    return {
        makeArticle(s("Schraube"), {{ArtikelNr, s("7\r\nS-7")}, {Barcode, s("4006381333931")}}),
        makeArticle(s("Mutter"), {{ArtikelNr, s("8")}, {Barcode, s("0012345678905")}, {Barcode2, s("4711")}}),
        makeArticle(s("Scheibe"), {{ArtikelNr, s("9")}, {Barcode, s("4711")}, {LieferantenArtikelNr, s("LF-1")}}),
        makeArticle(s("Dübel"), {{ArtikelNr, s("10")}, {Barcode2, s("abc")}}),
    };
}

TEST(ArticleIndex, FindsRowsByEveryRuleInListOrder)
{
    const ArticleList list = sampleList();
    const ArticleIndex index(list);
    struct Case {
        const char *code;
        bool supplier;
        std::vector<ArticleMatch> expected;
    };
    const Case cases[] = {
        {"4006381333931", false, {{0, MatchBy::Barcode, false}}},
        {"s-7", false, {{0, MatchBy::Number, false}}},  // second line, other case
        {"7", false, {{0, MatchBy::Number, false}}},
        {"4711", false, {{1, MatchBy::Barcode2, false}, {2, MatchBy::Barcode, false}}},
        {"ABC", false, {{3, MatchBy::Barcode2, false}}},
        {"LF-1", false, {}},
        {"LF-1", true, {{2, MatchBy::SupplierNumber, false}}},
        // 12 characters: the stored 13-digit code with a leading zero.
        {"012345678905", false, {{1, MatchBy::Barcode, true}}},
        {"12345678905", false, {}},
        {"S-", false, {}},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(index.matches(s(c.code), c.supplier), c.expected) << c.code;
        // The rule for one row says the same as the index.
        for (const ArticleMatch &m : c.expected) {
            const auto one = matchArticle(list[std::size_t(m.row)], s(c.code), c.supplier);
            ASSERT_TRUE(one) << c.code;
            EXPECT_EQ(one->by, m.by) << c.code;
            EXPECT_EQ(one->leadingZero, m.leadingZero) << c.code;
        }
    }
    EXPECT_EQ(index.rowsNamed(s("dÜbel")), std::vector<int>{3});
}

TEST(ArticleIndex, CacheFollowsReReadsSavesAndEditsInPlace)
{
    ArticleList list = sampleList();
    ArticleIndexCache cache;
    const base::FileStamp first{1, 10, 1};
    EXPECT_EQ(cache.matches(list, first, s("9"), false).size(), 1u);
    EXPECT_EQ(cache.matches(list, first, s("8"), false).size(), 1u);
    EXPECT_EQ(cache.builds(), 1);

    // A save or another workstation's file: built again.
    list[2].setField(ArtikelNr, s("99"));
    const base::FileStamp saved{2, 10, 2};
    EXPECT_TRUE(cache.matches(list, saved, s("9"), false).empty());
    EXPECT_EQ(cache.matches(list, saved, s("99"), false).size(), 1u);
    EXPECT_EQ(cache.builds(), 2);

    // Changed in place under the same stamp: the stale entry is noticed.
    list[2].setField(ArtikelNr, s("100"));
    EXPECT_TRUE(cache.matches(list, saved, s("99"), false).empty());
    EXPECT_EQ(cache.matches(list, saved, s("100"), false).size(), 1u);

    // Our own booking's save keeps the index; a list read anew does not.
    const int before = cache.builds();
    const base::FileStamp booked{3, 10, 3};
    cache.adopt(list, booked);
    EXPECT_EQ(cache.matches(list, booked, s("100"), false).size(), 1u);
    EXPECT_EQ(cache.builds(), before);

    // A list read anew (other rows) is never served from the old index.
    ArticleList other = {makeArticle(s("Neu"), {{ArtikelNr, s("1")}})};
    EXPECT_EQ(cache.matches(other, saved, s("1"), false), (std::vector<ArticleMatch>{{0, MatchBy::Number, false}}));
}

}  // namespace
