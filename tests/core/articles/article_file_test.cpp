#include "core/articles/article_file.h"
#include "core/articles/column_renaming.h"
#include "core/articles/sample_articles.h"
#include "core/base/binary_writer.h"
#include "core/base/cp1252.h"

#include "support/temp_workspace.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using morvane::test::makeArticle;
using morvane::base::BinaryWriter;

namespace {

// Block 1 as written by hand: N, then name, barcode, quantity, batch.
void writeFirstBlock(BinaryWriter &w, const std::vector<std::array<const char *, 4>> &rows)
{
    w.writeInt32(int(rows.size()));
    for (const auto &row : rows) {
        for (const char *text : row)
            w.writeText(QString::fromUtf8(text));
    }
}

QByteArray roundTrip(const ArticleList &list, const ArticleFileSettings &settings)
{
    return ArticleFile::serialize(list, settings, RenameGroup{3, {}}, {});
}

// The list as it reads back after a trip through the code page.
ArticleList asStored(ArticleList list)
{
    for (Article &a : list) {
        a.name = base::Cp1252::decode(base::Cp1252::encode(a.name));
        for (int k = 0; k < kFieldCount; ++k)
            a.setField(k, base::Cp1252::decode(base::Cp1252::encode(a.view(k))));
    }
    return list;
}

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

}  // namespace

TEST(ArticleFile, WrittenFileReadsBackToTheSameListAndSettings)
{
    ArticleFileSettings settings;
    settings.sortspalte = 4;
    settings.sortdir = true;
    settings.spalte.swap(0, 5);
    settings.spalte.swap(2, 38);
    settings.fieldWidths[1 + Menge] = 0;
    settings.fieldWidths[1 + Farbe] = 77;
    settings.journalWidths = {10, 20, 30};
    settings.spaltebuch.swap(1, 2);
    settings.spaltedbf.swap(3, 4);
    settings.buchspaltevis[7] = false;
    settings.abfragen[0] = 9;
    settings.orderMail.smtpServer = QStringLiteral("mail.example.org");
    settings.orderMail.password = QString::fromUtf8("gehëim");
    settings.orderMail.useStartTls = true;
    settings.orderMail.smtpPort = 587;
    settings.orderMail.extraFieldEnabled = true;
    settings.orderMail.extraFieldColumn = 12;
    settings.orderMail.extraFieldLabel = QStringLiteral("Farbe:");
    settings.orderMail.useAlternativeSmtp = true;

    ArticleList list = generateSampleArticles(50, 7);
    for (int k = 0; k < kFieldCount; ++k)
        list[3].setField(k, QStringLiteral("Feld %1\r\nzweite Zeile €").arg(k));

    const QByteArray bytes = roundTrip(list, settings);
    const ArticleFileContent back = ArticleFile::parse(bytes, ArticleFileSettings());
    EXPECT_EQ(back.blocksRead, ArticleFile::kBlockCount);
    EXPECT_EQ(back.articles, list);
    EXPECT_EQ(back.settings, settings);
    EXPECT_EQ(roundTrip(back.articles, back.settings), bytes) << "a second save must be byte-identical";
}

TEST(ArticleFile, ArticlesWithVeryLongTextsReadBackWhole)
{
    // Texts that together need more than 16-bit offsets, in the first block
    // and in later ones, beside ordinary articles.
    ArticleList list = generateSampleArticles(3, 5);
    list[1].setField(Seriennummern, QString(40000, u'7') + QStringLiteral("\r\n") + QString(40000, u'8'));
    list[1].setField(Barcode, QString(70000, u'1'));
    list[2].setField(LinkAufInternetseite, QString(66000, u'w'));
    const QByteArray bytes = roundTrip(list, ArticleFileSettings());
    const ArticleFileContent back = ArticleFile::parse(bytes, ArticleFileSettings());
    EXPECT_EQ(back.articles, list);
    EXPECT_EQ(roundTrip(back.articles, back.settings), bytes);
}

TEST(ArticleFile, TextsTheFileCannotHoldAreWrittenAsQuestionMarks)
{
    // Each text comes out as the list of the same texts after a trip through
    // the code page does: a pair of surrogates is one "?", a lone one too,
    // also where one field ends in half a pair and the next begins with the
    // other half.
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    const QString texts[] = {QString::fromUtf8("a\U0001F600b"), QString(high), QString(low) + u'x',
                             QString::fromUtf8("Stück \u4e2d € ✓"), QString(40, u'z') + high + low};
    ArticleList list = generateSampleArticles(4, 3);
    int next = 0;
    for (std::size_t row : {1, 2}) {
        list[row].name = texts[next++ % std::size(texts)];
        for (int k = 0; k < kFieldCount; ++k)
            list[row].setField(k, texts[next++ % std::size(texts)]);
    }
    list[3].setField(Barcode, QString(high));
    list[3].setField(Menge, QString(low));
    // No surrogates at all: one byte per character still, at every position
    // of short and long texts.
    list[0].setField(Barcode, texts[3]);
    list[0].setField(Farbe, QString(17, u'x') + texts[3] + QString(15, u'y'));
    list[0].name = texts[3];

    const ArticleList stored = asStored(list);
    const QByteArray bytes = roundTrip(list, ArticleFileSettings());
    EXPECT_EQ(bytes, roundTrip(stored, ArticleFileSettings()));
    EXPECT_EQ(ArticleFile::parse(bytes, ArticleFileSettings()).articles, stored);
}

TEST(ArticleFile, SavedFileHoldsTheSameBytesAsTheSerializedOne)
{
    // Enough articles that every block is written in several pieces, and
    // texts longer than a piece.
    ArticleList list = generateSampleArticles(3000, 4);
    list[10].setField(Bestellhinweis, QString(70000, u'h'));
    list[2000].name = QString(50000, u'n');
    const RenameGroup renames{3, {QStringLiteral("Nummer")}};
    const morvane::test::TempWorkspace t;
    const QString path = t.path(QStringLiteral("lager.dat"));
    ASSERT_TRUE(ArticleFile::save(path, list, ArticleFileSettings(), renames, {}));
    EXPECT_EQ(morvane::test::readAll(path), ArticleFile::serialize(list, ArticleFileSettings(), renames, {}));
}

TEST(ArticleFile, LargeListWrittenInSeveralPartsAtOnceReadsBackWhole)
{
    // Enough articles that several threads write parts of every block at
    // once. A very long article, texts that take fewer bytes than
    // characters and a long name sit in different parts of the list, so
    // every part must be placed by its own exact size.
    const QString pair = QString::fromUtf8("\U0001F600");
    ArticleList list = generateSampleArticles(9000, 5);
    list[100].setField(Farbe, QString(70000, u'f'));
    list[4500].name = pair + QStringLiteral("Name");
    list[4500].setField(Bestellhinweis, pair + pair);
    list[7000].name = QString(50000, u'n');
    list[8999].setField(Barcode, QStringLiteral("12") + pair);
    const QByteArray bytes = roundTrip(list, ArticleFileSettings());
    EXPECT_EQ(ArticleFile::parse(bytes, ArticleFileSettings()).articles, asStored(list));

    // Saved over a large file of its own: what lands on the disk is the
    // same, and nothing else is left in the folder.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lager.dat"));
    const RenameGroup renames{3, {}};
    ASSERT_TRUE(ArticleFile::save(path, generateSampleArticles(9000, 6), ArticleFileSettings(), renames, {}));
    ASSERT_TRUE(ArticleFile::save(path, list, ArticleFileSettings(), renames, {}));
    EXPECT_EQ(morvane::test::readAll(path), bytes);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("lager.dat")});
}

TEST(ArticleFile, SaveCutShortLeavesTheOldFileAndSaysWhy)
{
    // The file size limit makes writing fail part way, as a full disk does:
    // at once, and once several threads are writing articles.
    const ArticleList list = generateSampleArticles(9000, 7);
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lager.dat"));
    morvane::test::writeAll(path, "alt");
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t limit : {rlim_t(4096), rlim_t(1 << 20)}) {
        SCOPED_TRACE(limit);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        const auto result = ArticleFile::save(path, list, ArticleFileSettings(), RenameGroup{3, {}}, {});
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(morvane::test::readAll(path), "alt");
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("lager.dat")});
    }
    std::signal(SIGXFSZ, oldSignal);
}

TEST(ArticleFile, ReadingIntoTheListItReplacesGivesWhatAFreshReadGives)
{
    // The list read before lends its buffers to the one read now; what it
    // held must not show through, and a copy of one of its articles that is
    // still in use elsewhere must keep its texts.
    ArticleList wideBefore = generateSampleArticles(6, 2);
    wideBefore[1].setField(Bild, QString(70000, u'b'));
    wideBefore[2].name = QString(300, u'n');
    ArticleList wideAfter = generateSampleArticles(3, 8);
    wideAfter[0].name.clear();
    wideAfter[2].setField(Farbe, QString(70000, u'f'));
    const struct {
        ArticleList before;
        ArticleList file;
    } cases[] = {
        {generateSampleArticles(5, 1), generateSampleArticles(5, 2)},
        {wideBefore, generateSampleArticles(3, 3)},
        {generateSampleArticles(2, 4), wideAfter},
        {{}, generateSampleArticles(2, 5)},
        {wideBefore, {}},
    };
    for (const auto &c : cases) {
        ArticleList recycle = ArticleFile::parse(roundTrip(c.before, ArticleFileSettings()), {}).articles;
        const std::optional<Article> inUse = recycle.empty() ? std::nullopt : std::optional(recycle.front());
        const QByteArray bytes = roundTrip(c.file, ArticleFileSettings());
        const ArticleList read = ArticleFile::parse(bytes, {}, {}, std::move(recycle)).articles;
        EXPECT_EQ(read, c.file);
        if (inUse)
            EXPECT_EQ(*inUse, c.before.front());
    }
    // Also a file without even the first block.
    EXPECT_TRUE(ArticleFile::parse(QByteArray(), {}, {}, generateSampleArticles(2, 1)).articles.empty());

    // A file that cannot be read leaves the list it would have replaced.
    const morvane::test::TempWorkspace t;
    const ArticleList before = generateSampleArticles(3, 6);
    ArticleList kept = before;
    EXPECT_FALSE(ArticleFile::read(t.path(QStringLiteral("fehlt.dat")), {}, nullptr, &kept));
    EXPECT_EQ(kept, before);
}

TEST(ArticleFile, FileWithOnlyTheFirstBlock)
{
    BinaryWriter w;
    writeFirstBlock(w, {{"Schraube", "4001", "12", "CH-1"}, {"Mutter", "4002", "3,5", ""}});
    const ArticleFileContent c = ArticleFile::parse(w.data(), ArticleFileSettings());
    ASSERT_EQ(c.articles.size(), 2u);
    EXPECT_EQ(c.articles[1].name, QStringLiteral("Mutter"));
    EXPECT_EQ(c.articles[1].field(Menge), QStringLiteral("3,5"));
    EXPECT_EQ(c.articles[0].field(Chargennr), QStringLiteral("CH-1"));
    EXPECT_TRUE(c.articles[0].field(ArtikelNr).isEmpty()) << "the number comes from a later block";
    EXPECT_EQ(c.settings.sortspalte, 0);
    EXPECT_TRUE(c.settings.spalte.isIdentity());
    EXPECT_EQ(c.blocksRead, 1);
}

TEST(ArticleFile, ZeroArticlesStillCarryTheLaterSettings)
{
    ArticleFileSettings settings;
    settings.sortspalte = 2;
    settings.spalte.swap(0, 1);
    settings.orderMail.senderName = QStringLiteral("Lager");
    const ArticleFileContent c = ArticleFile::parse(roundTrip({}, settings), ArticleFileSettings());
    EXPECT_TRUE(c.articles.empty());
    EXPECT_EQ(c.blocksRead, ArticleFile::kBlockCount);
    EXPECT_EQ(c.settings, settings);
}

TEST(ArticleFile, NumberComesFromBlockSevenAndPrintMapIsIgnored)
{
    ArticleFileSettings settings;
    settings.spaltedruck.swap(0, 1);  // stored in block 30, never read back
    const ArticleList list{makeArticle(QStringLiteral("A"), {{ArtikelNr, QStringLiteral("N-1")}})};
    const ArticleFileContent c = ArticleFile::parse(roundTrip(list, settings), ArticleFileSettings());
    EXPECT_EQ(c.articles[0].field(ArtikelNr), QStringLiteral("N-1"));
    EXPECT_TRUE(c.settings.spaltedruck.isIdentity());
}

TEST(ArticleFile, TruncatedFilesLoadWhatIsThere)
{
    const ArticleList list = generateSampleArticles(20, 3);
    const QByteArray full = roundTrip(list, ArticleFileSettings());
    // Cut at every length: never a crash, never more rows than written, and
    // the first block's rows are all there once its data is complete.
    for (qsizetype cut = 0; cut < full.size(); cut += 7) {
        const ArticleFileContent c = ArticleFile::parse(full.left(cut), ArticleFileSettings());
        ASSERT_LE(c.articles.size(), list.size());
        for (std::size_t i = 0; i + 1 < c.articles.size(); ++i)
            EXPECT_EQ(c.articles[i].name, list[i].name);
    }
    // Cut inside block 4 (after the first article's five texts): later
    // articles read those fields empty, and nothing after it is read.
    BinaryWriter w;
    writeFirstBlock(w, {{"A", "1", "1", ""}, {"B", "2", "2", ""}});
    w.writeInt32(5);  // sort column
    w.writeBool(true);
    for (const char *t : {"10", "Hersteller", "1,00", "2,00", "30"})
        w.writeText(QString::fromUtf8(t));
    w.writeText(QStringLiteral("7"));  // article B's minimum, then the data ends
    const ArticleFileContent c = ArticleFile::parse(w.data(), ArticleFileSettings());
    ASSERT_EQ(c.articles.size(), 2u);
    EXPECT_EQ(c.articles[0].field(Hersteller), QStringLiteral("Hersteller"));
    EXPECT_EQ(c.articles[1].field(Mindestbestand), QStringLiteral("7"));
    EXPECT_TRUE(c.articles[1].field(Hersteller).isEmpty());
    EXPECT_EQ(c.settings.sortspalte, 5);
    EXPECT_TRUE(c.settings.sortdir);
}

TEST(ArticleFile, FirstBlockCutInsideAnArticleRepeatsThePreviousText)
{
    BinaryWriter w;
    w.writeInt32(1000000);  // claims far more articles than there are
    w.writeText(QStringLiteral("Schraube"));
    w.writeText(QStringLiteral("4001"));
    const ArticleFileContent c = ArticleFile::parse(w.data(), ArticleFileSettings());
    ASSERT_EQ(c.articles.size(), 1u);
    EXPECT_EQ(c.articles[0].field(Menge), QStringLiteral("4001"));
    EXPECT_EQ(c.articles[0].field(Chargennr), QStringLiteral("4001"));
}

TEST(ArticleFile, HostileCountsMapsAndSlotsStayInRange)
{
    BinaryWriter w;
    writeFirstBlock(w, {{"A", "", "", ""}});
    w.writeInt32(39);  // sort column beyond the list
    w.writeBool(false);
    for (int i = 0; i < 5 + 3; ++i)
        w.writeText({});
    w.writeInt32(5000);  // far more widths than columns
    for (int i = 0; i < 60; ++i)
        w.writeInt32(i == 1 ? -20 : 1000000);
    const ArticleFileContent c = ArticleFile::parse(w.data(), ArticleFileSettings());
    EXPECT_EQ(c.settings.fieldWidths[1], 0) << "negative width clamps";
    EXPECT_EQ(c.settings.fieldWidths[0], ArticleFile::kMaxColumnWidth);

    // A display map that is no permutation falls back to the identity.
    ArticleFileSettings settings;
    QByteArray bytes = roundTrip({}, settings);
    const qsizetype mapAt = bytes.indexOf(QByteArray("\x00\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00", 12));
    ASSERT_GT(mapAt, 0);
    bytes[mapAt] = char(0x7f);
    bytes[mapAt + 3] = char(0x7f);
    EXPECT_TRUE(ArticleFile::parse(bytes, settings).settings.spalte.isIdentity());
}

TEST(ColumnRenaming, TitlesTravelThroughTheFileIntoTheDictionary)
{
    i18n::Dictionary writer;
    const int menge = writer.add(QStringLiteral("Menge"));
    writer.setText(menge, 3, QStringLiteral("Stück"));
    writer.setText(menge, 1, QStringLiteral("Quantity"));
    const QByteArray bytes = ArticleFile::serialize({}, ArticleFileSettings(), ColumnRenaming::collect(writer, 3),
                                                    ColumnRenaming::collectSlots(writer));

    i18n::Dictionary reader;
    const int entry = reader.add(QStringLiteral("Menge"));
    const int label = reader.add(QStringLiteral("Menge:"));
    const int slot99 = reader.add(QStringLiteral("Barcode"));
    ASSERT_TRUE(ColumnRenaming::apply(ArticleFile::parse(bytes, ArticleFileSettings()), reader));
    EXPECT_EQ(reader.entry(entry).texts[3], QStringLiteral("Stück"));
    EXPECT_EQ(reader.entry(label).texts[3], QStringLiteral("Stück:"));
    EXPECT_EQ(reader.entry(entry).texts[1], QStringLiteral("Quantity"));
    EXPECT_TRUE(reader.entry(slot99).texts[3].isEmpty()) << "no title, no label colon";

    // A writer without English titles must not wipe ours.
    const QByteArray noEnglish = ArticleFile::serialize({}, ArticleFileSettings(), RenameGroup{3, {}},
                                                        ColumnRenaming::collectSlots(i18n::Dictionary()));
    ColumnRenaming::apply(ArticleFile::parse(noEnglish, ArticleFileSettings()), reader);
    EXPECT_EQ(reader.entry(entry).texts[1], QStringLiteral("Quantity"));

    ArticleFileContent hostile;
    hostile.currentRenames = RenameGroup{99, {QStringLiteral("x")}};
    hostile.slotRenames.push_back(RenameGroup{-1, {QStringLiteral("y")}});
    EXPECT_FALSE(ColumnRenaming::apply(hostile, reader));
}

TEST(ColumnMap, StoredMapsThatCannotBeTrustedAreReset)
{
    std::array<int, ColumnMap::kSize> values{};
    for (int i = 0; i < ColumnMap::kSize; ++i)
        values[std::size_t(i)] = ColumnMap::kSize - 1 - i;  // a permutation, but of all 100 columns

    ColumnMap map;
    map.assign(values, kFieldCount);
    EXPECT_TRUE(map.isIdentity()) << "list columns must show fields 0..38 only";

    std::swap(values[0], values[1]);
    for (int i = 0; i < ColumnMap::kSize; ++i)
        values[std::size_t(i)] = i;
    std::swap(values[0], values[38]);
    values[60] = 61;  // duplicate in the unused part
    map.assign(values, kFieldCount);
    EXPECT_EQ(map.at(0), 38);
    EXPECT_EQ(map.at(60), 60);
    EXPECT_EQ(map.inverseAt(38), 0);
}

TEST(ArticleFile, OnlyAFileThatEndsBetweenBlocksIsAnOlderFileEveryOtherCutIsDamage)
{
    const QByteArray full = roundTrip(generateSampleArticles(20, 3), ArticleFileSettings());
    ASSERT_FALSE(ArticleFile::parse(full, ArticleFileSettings()).damagedAt);
    // Every block of this file holds bytes, so the cuts that read as an
    // older version's file are exactly the block ends, one per block.
    int wholeBlocks = 0;
    for (qsizetype cut = 1; cut <= full.size(); ++cut) {
        const ArticleFileContent c = ArticleFile::parse(full.left(cut), ArticleFileSettings());
        if (!c.damagedAt) {
            ++wholeBlocks;
            ASSERT_EQ(c.blocksRead, wholeBlocks) << "cut at " << cut;
        } else {
            ASSERT_LE(*c.damagedAt, cut);
        }
    }
    EXPECT_EQ(wholeBlocks, ArticleFile::kBlockCount);
}

TEST(ArticleFile, CountsThatDoNotFitAreDamage)
{
    const struct {
        const char *why;
        std::int32_t articles;
        int rowsWritten;
    } cases[] = {
        {"more articles claimed than there are", 3, 2},
        {"a negative article count", -4, 2},
    };
    for (const auto &c : cases) {
        BinaryWriter w;
        w.writeInt32(c.articles);
        for (int r = 0; r < c.rowsWritten; ++r)
            for (const char *text : {"A", "1", "1", ""})
                w.writeText(QString::fromUtf8(text));
        EXPECT_TRUE(ArticleFile::parse(w.data(), ArticleFileSettings()).damagedAt) << c.why;
    }
    BinaryWriter empty;
    empty.writeInt32(0);
    EXPECT_FALSE(ArticleFile::parse(empty.data(), ArticleFileSettings()).damagedAt) << "an empty list is no damage";
}
