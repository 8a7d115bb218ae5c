// The links table of the sets: its upgrade, the CSV import and the clean-up
// after articles were deleted.
#include "core/booking/set_links.h"

#include "core/articles/article_editing.h"
#include "core/articles/article_io.h"
#include "core/dbase/table.h"

#include "support/temp_workspace.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::booking;
using test::s;

namespace {

// Checks the table that links a set to its components. An older two-field table is widened on the
// first append, and the old file is kept once as links0.dbf. A table held open by another handle
// is read unchanged. CSV import keeps four values per row, and deleting an article offers to drop
// its links. The fixture builds old tables directly through dbase::Table and reads results back
// through readSetLinks.
struct Links : ::testing::Test {
    Links() { ws().format = base::FormatSettings::german(); }
    app::Workspace &ws() { return *t.ws; }

    // Joins set, component, ratio and mode with '|'. A row from the two-field table therefore
    // reads back as "100|200||", with ratio and mode empty.
    QStringList rows()
    {
        QStringList out;
        for (const SetLink &l : readSetLinks(ws()))
            out << QStringList{l.set, l.component, l.ratio, l.mode}.join(u'|');
        return out;
    }

    // A table of an older version: only the first two fields.
    void oldTable(const QStringList &records)
    {
        dbase::Table old;
        old.setFolder(ws().folders.progpath);
        old.setFileName(s("links.dbf"));
        old.setFieldList(setLinkFields().mid(0, 2));
        old.openOrCreate();
        for (const QString &r : records) {
            old.insert();
            old.setFieldText(0, r.section(u'|', 0, 0));
            old.setFieldText(1, r.section(u'|', 1, 1));
            old.post();
        }
    }

    test::TempWorkspace t;
};

TEST_F(Links, AnOldTableIsUpgradedAndItsGenerationKept)
{
    oldTable({s("100|200"), s("100|300")});
    const QByteArray oldBytes = test::readAll(t.path(s("links.dbf")));
    // An empty string means success. This first append widens the two-field table and keeps the
    // untouched file as links0.dbf, which is compared byte for byte below.
    EXPECT_EQ(appendSetLink(ws(), {s("100"), s("400"), s("2,5"), s("1")}), QString());
    EXPECT_EQ(rows(), (QStringList{s("100|200||"), s("100|300||"), s("100|400|2,5|1")}));
    EXPECT_EQ(test::readAll(t.path(s("links0.dbf"))), oldBytes);
    EXPECT_EQ(QDir(t.dir.path()).entryList({s("tempverk*")}), QStringList());

    // A kept generation is never overwritten nor deleted by a later upgrade.
    QFile::remove(t.path(s("links.dbf")));
    oldTable({s("7|8")});
    // links0.dbf is already taken, so this upgrade keeps no copy and the first generation's bytes
    // stay.
    EXPECT_EQ(appendSetLink(ws(), {s("7"), s("9"), s("1"), {}}), QString());
    EXPECT_EQ(rows(), (QStringList{s("7|8||"), s("7|9|1|")}));
    EXPECT_EQ(test::readAll(t.path(s("links0.dbf"))), oldBytes);
}

TEST_F(Links, AnOldTableOpenElsewhereIsReadAsItStands)
{
    oldTable({s("100|200")});
    dbase::Table elsewhere;
    elsewhere.setFolder(ws().folders.progpath);
    elsewhere.setFileName(s("links.dbf"));
    elsewhere.open();
    dbase::Table table;
    openSetLinks(ws(), table);
    // With the file held open elsewhere, no upgrade and no generation happen, yet the rows still
    // read with ratio and mode empty.
    EXPECT_EQ(table.fieldCount(), 2);
    EXPECT_EQ(rows(), QStringList{s("100|200||")});
    EXPECT_FALSE(QFile::exists(t.path(s("links0.dbf"))));
}

TEST_F(Links, CsvImportHonoursQuotesAndKeepsFourValues)
{
    const QByteArray file = "\"Set\",\"Teil\",\"Faktor\",\"Modus\"\r\n"
                            "\"100\",\"200\",\"2,5\",\"1\",\"zuviel\"\r\n"
                            "\r\n"
                            "100,300\n"
                            "\"1\"\"0\",\"a\\nb\",\"3\"\n";
    // The last argument skips the header line. The fifth value "zuviel" is dropped and the blank
    // line adds nothing. The two-value line leaves ratio and mode empty. In the last line the
    // doubled quote becomes one quote and backslash-n becomes a line break, so three rows are
    // added.
    const SetCsvImport out = importSetLinksCsv(ws(), file, u',', true);
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(out.error, QString());
    EXPECT_EQ(rows(), (QStringList{s("100|200|2,5|1"), s("100|300||"), s("1\"0|a\nb|3|")}));
}

TEST_F(Links, DeletingAnArticleOffersToRemoveItsLinks)
{
    for (const char *r : {"100|200", "300|100", "100\n9|5", "5|6"}) {
        const QString text = s(r);
        ASSERT_EQ(appendSetLink(ws(), {text.section(u'|', 0, 0), text.section(u'|', 1, 1), s("1"), {}}), QString());
    }
    // The answer No leaves all four rows, and 0 comes back.
    t.prompter.expectAsk(100, base::Answer::No);
    EXPECT_EQ(offerLinkCleanup(ws(), {s("100\r\n9")}), 0);
    EXPECT_EQ(rows().size(), 4);

    // Through the deletion of the article itself; a number without links
    // asks nothing.
    ws().articles = {test::makeArticle(s("Korb"), {{articles::ArtikelNr, s("100\r\n9")}}),
                     test::makeArticle(s("Vase"), {{articles::ArtikelNr, s("77")}})};
    ASSERT_EQ(articles::SaveFile(ws()), articles::SaveResult::Saved);
    settings::Session session;
    // The first deletion asks 14 and then 100 about the links. The second deletion, of number 77,
    // which has no links, asks only 14.
    t.prompter.expectAsk(14, base::Answer::Yes).expectAsk(100, base::Answer::Yes).expectAsk(14, base::Answer::Yes);
    EXPECT_EQ(articles::deleteArticles(ws(), session, {0}, 0).result, articles::EditResult::Deleted);
    // The links with 100 as set or component are gone. The one whose set is 100, a line break and
    // 9 stays, so the number "100\r\n9" is matched as 100.
    EXPECT_EQ(rows(), (QStringList{s("100\n9|5|1|"), s("5|6|1|")}));
    EXPECT_EQ(articles::deleteArticles(ws(), session, {0}, 0).result, articles::EditResult::Deleted);
    EXPECT_TRUE(t.prompter.finished());
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

}  // namespace
