/*
 * Tests how Article stores its fields. Setting one field must leave every other field intact,
 * including texts longer than 16-bit offsets can reach and texts taken from the same article.
 * Equality must cover the name and which field holds which text. A character the article file
 * cannot encode survives in memory but comes back as '?' after serialize and parse.
 */
#include "core/articles/article.h"
#include "core/articles/article_file.h"

#include <gtest/gtest.h>

using namespace morvane::articles;

namespace {

// Gives each field its own text (F0, F1, …), so text landing in the wrong field shows up as a
// mismatch.
QString textOf(int k)
{
    return QStringLiteral("F%1").arg(k);
}

// Baseline for every test here: a fixed name, and field k set to textOf(k) for each k below
// kFieldCount.
Article everyFieldFilled()
{
    Article a;
    a.name = QStringLiteral("Schraube");
    for (int k = 0; k < kFieldCount; ++k)
        a.setField(k, textOf(k));
    return a;
}

// Field changed must hold changedText and every other field its textOf(k). The message names both
// indices, so a failure points at the field that shifted.
void expectFields(const Article &a, int changed, const QString &changedText)
{
    for (int k = 0; k < kFieldCount; ++k)
        EXPECT_EQ(a.view(k), k == changed ? changedText : textOf(k)) << "field " << k << " after changing " << changed;
}

}  // namespace

TEST(Article, ChangingOneFieldKeepsEveryOther)
{
    // Longer, shorter, empty and huge texts (past 16-bit offsets), in every
    // field: the first and last ones held in the buffer included.
    const QString huge(70000, u'x');
    for (const QString &text : {QStringLiteral("ein längerer Text\r\nmit Zeile"), QString(), huge}) {
        for (int k = 0; k < kFieldCount; ++k) {
            Article a = everyFieldFilled();
            a.setField(k, text);
            expectFields(a, k, text);
            // field() must return the same text that view() showed for the field just set.
            EXPECT_EQ(a.field(k), text);
            a.setField(k, textOf(k));
            EXPECT_EQ(a, everyFieldFilled()) << "back to the same texts is the same article, field " << k;
        }
    }
}

TEST(Article, EqualityComparesNameAndEveryField)
{
    Article other = everyFieldFilled();
    other.setField(Farbe, QStringLiteral("rot"));
    EXPECT_NE(other, everyFieldFilled());
    other = everyFieldFilled();
    other.name = QStringLiteral("Mutter");
    EXPECT_NE(other, everyFieldFilled());
    // Moving text from one field to its neighbour keeps the buffer's
    // characters but not the article.
    Article a;
    a.setField(Barcode, QStringLiteral("ab"));
    Article b;
    b.setField(Menge, QStringLiteral("ab"));
    EXPECT_NE(a, b);
    EXPECT_EQ(Article(), Article());
}

TEST(Article, AFieldCanBeSetFromTheArticlesOwnTexts)
{
    for (const QString &filler : {QString(), QString(70000, u'y')}) {
        Article a = everyFieldFilled();
        a.setField(Seriennummern, filler);
        // Each setField here takes its text from a view of the same article. This includes a field
        // copied from another field, a shortened view of the very field being set, and a field set
        // to itself. In the second round Seriennummern first grows to 70000 characters.
        a.setField(Farbe, a.view(Kategorie));
        a.setField(Kategorie, a.view(Kategorie).left(1));
        a.setField(Seriennummern, a.view(Seriennummern));
        EXPECT_EQ(a.view(Farbe), textOf(Kategorie));
        EXPECT_EQ(a.view(Kategorie), QStringLiteral("F"));
        EXPECT_EQ(a.view(Seriennummern), filler);
        EXPECT_EQ(a.view(LinkAufInternetseite), textOf(LinkAufInternetseite));
    }
}

TEST(Article, ACharacterTheFileCannotHoldShowsUntilTheListIsReadAgain)
{
    Article a;
    a.name = QStringLiteral("Pfeil");
    a.setField(Hersteller, QStringLiteral("A→B €"));
    EXPECT_EQ(a.field(Hersteller), QStringLiteral("A→B €"));
    // serialize and parse round-trip the article. The → turns into '?' while the € is kept, even
    // though field() returned the original text before the round trip.
    const ArticleFileContent back = ArticleFile::parse(
        ArticleFile::serialize({a}, ArticleFileSettings(), RenameGroup{3, {}}, {}), ArticleFileSettings());
    ASSERT_EQ(back.articles.size(), 1u);
    EXPECT_EQ(back.articles[0].field(Hersteller), QStringLiteral("A?B €"));
}
