/*
 * Tests CSV and HTML export and CSV import of articles, the numbered file names used by automatic
 * export, and how each path handles cancellation, missing files and locked data. Each test runs on
 * the Transfer fixture, whose TempWorkspace gives a workspace in a temporary folder with German
 * format settings and a prompter whose failures list is checked where a test expects no unplanned
 * message. The usual path is: put articles in ws(), save or export them, import or parse the
 * result, then compare it with what was written, often byte for byte. hostileArticles feeds the
 * round trips with values that break naive CSV handling.
 */
#include "core/transfer/article_csv.h"

#include "core/articles/article_io.h"
#include "core/base/marker_file.h"
#include "core/transfer/automatic_runs.h"
#include "core/transfer/numbered_file.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::transfer;
using test::makeArticle;
using test::readAll;
using test::s;
using test::writeAll;

namespace {

// Values a CSV line must carry through unharmed.
const char *const kHostile[] = {
    "", ";", "\"", "\"\"", "a;b", "\"a\";\"b\"", "line\r\nbreak", "lf\nonly", "cr\ronly", "back\\slash",
    "\\n not a break", "\\", "ends with \\", "Größe äöüß", "12,50 €", " spaces ", ",", "\t", "\"quoted\"",
};

// Builds count articles from kHostile. Each name is a hostile value plus its index, so names stay
// distinct: with 19 kinds, i = 20 picks kHostile[1] and gives ";20". The fixed seed makes every
// run build the same list, so a failure can be repeated.
ArticleList hostileArticles(int count)
{
    QRandomGenerator random(20261211);
    // Number of entries in kHostile, used as the range for both the cyclic name pick and the
    // random field picks.
    const int kinds = int(std::size(kHostile));
    ArticleList list;
    for (int i = 0; i < count; ++i) {
        Article a;
        a.name = s(kHostile[i % kinds]) + QString::number(i);
        for (int k = 0; k < kFieldCount; ++k) {
            QString v = s(kHostile[random.bounded(kinds)]);
            // Roughly one field in three gets a second hostile value appended, so that
            // combinations such as a quote followed by a separator also occur.
            if (random.bounded(3) == 0)
                v += s(kHostile[random.bounded(kinds)]);
            a.setField(k, v);
        }
        // An empty creation date would be filled with today's on import.
        a.setField(Erstellungsdatum, QStringLiteral("01.02.2026"));
        list.push_back(std::move(a));
    }
    return list;
}

struct Transfer : ::testing::Test {
    // German format settings are set before any test body runs, so every save and import in this
    // file uses them.
    Transfer() { t.ws->format = base::FormatSettings::german(); }
    app::Workspace &ws() { return *t.ws; }
    test::TempWorkspace t;
};

// A thousand hostile articles are saved once, and that file is the reference. Each separator case
// then exports the list and imports it back, replacing the list, and the article file must come
// out identical to the reference.
TEST_F(Transfer, ExportedListImportsToTheSameArticleFile)
{
    ws().articles = hostileArticles(1000);
    // A display order other than the designed one must not mix the fields.
    ws().articleSettings.spalte.swap(0, 5);
    ws().articleSettings.spalte.swap(3, 30);
    // The bytes written here are what every import in the loop must reproduce.
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    const QByteArray original = readAll(ws().articleFilePath());

    struct Case { const char *separator; bool header; };
    // A semicolon without a header, a comma with a header and a tab without one. When a header is
    // written, skipFirstLine is set as well, so the header line is not read as an article.
    for (const Case c : {Case{";", false}, Case{",", true}, Case{"\t", false}}) {
        CsvSettings csv;
        csv.separator = s(c.separator);
        csv.exportHeader = c.header;
        csv.skipFirstLine = c.header;
        const QString file = t.path(QStringLiteral("liste.csv"));
        ASSERT_EQ(exportArticles(ws(), file, ExportKind::Csv, csv), ExportResult::Written);
        // The same CsvSettings object is used for export and import, so the separator and header
        // choices match on both sides.
        const ImportOutcome imported = importArticles(ws(), file, csv, {}, true);
        ASSERT_EQ(imported.result, ImportResult::Imported) << c.separator;
        EXPECT_EQ(imported.count, 1000);
        EXPECT_TRUE(readAll(ws().articleFilePath()) == original) << c.separator;
    }
    // No prompt may have been raised during any of the three round trips.
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

TEST_F(Transfer, ReadsQuotedAndUnquotedValues)
{
    // With the default column map the first column is the name and the second is ArtikelNr, which
    // the cases below rely on.
    const ArticleCsvColumns columns(ColumnMap(), false, {});
    CsvSettings csv;
    struct Case { const char *line; const char *name; const char *number; };
    const Case cases[] = {
        // A separator inside quotes belongs to the value.
        {"\"a;b\";\"7\"", "a;b", "7"},
        {"\"a\"\"b\";1", "a\"b", "1"},
        // Other programs' unquoted values; a backslash before anything else stays.
        {"plain;x\\y", "plain", "x\\y"},
        {"\"two\\nlines\";", "two\nlines", ""},
        {"only", "only", ""},
    };
    for (const Case &c : cases) {
        // Each case line is plain ASCII, so toLatin1 gives the raw bytes the parser expects.
        const auto list = parseArticleCsv(s(c.line).toLatin1(), columns, csv);
        // Each case is a single line, so exactly one article must come out of it.
        ASSERT_TRUE(list && list->size() == 1) << c.line;
        EXPECT_EQ(list->front().name, s(c.name)) << c.line;
        EXPECT_EQ(list->front().field(ArtikelNr), s(c.number)) << c.line;
    }
    // Empty lines are no articles; the first line is skipped only when asked.
    csv.skipFirstLine = true;
    // With skipFirstLine set, the title line is dropped and the two empty lines give no articles,
    // which leaves A and B.
    const auto list = parseArticleCsv("Titel;Nr\r\n\r\nA;1\r\n\r\nB;2", columns, csv);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->back().name, s("B"));
}

// A separator string that is empty or longer than one character falls back to ';'. The
// three-column line therefore splits into name, ArtikelNr and Barcode, and Barcode must be "2" in
// every case.
TEST_F(Transfer, SeparatorOtherThanOneCharacterMeansSemicolon)
{
    for (const char *separator : {"ab", "", ";;"}) {
        CsvSettings csv;
        csv.separator = s(separator);
        EXPECT_EQ(csv.separatorChar(), QChar(u';')) << separator;
        const auto list = parseArticleCsv("\"N\";\"1\";\"2\"", ArticleCsvColumns(ColumnMap(), false, {}), csv);
        ASSERT_TRUE(list && list->size() == 1);
        EXPECT_EQ(list->front().field(Barcode), s("2")) << separator;
    }
}

// Column numbers in the assignment count from 1, as the input line shows: "B1" is column 1, "Name"
// column 3 and "5" column 4. Both Barcode and Hersteller read column 1. ArtikelNr, whose entry is
// "x", stays empty.
TEST_F(Transfer, OwnColumnAssignmentPlacesValuesBothWays)
{
    // Row 0 is the name, row r the field r - 1: name in column 3, Barcode
    // (row 2) and Hersteller (row 6) both in column 1, "x" left out; the rows
    // without an entry keep r + 1, which puts Menge (row 3) into column 4.
    ws().options.ownCsvAssignment = true;
    ws().options.csvAssignment = {s("3"), s("x"), s("1"), s("4"), s("0"), s(""), s("1")};
    const ArticleCsvColumns columns = ArticleCsvColumns::of(ws());
    const auto list = parseArticleCsv("\"B1\";\"\";\"Name\";\"5\"", columns, CsvSettings());
    ASSERT_TRUE(list && list->size() == 1);
    const Article &a = list->front();
    EXPECT_EQ(a.name, s("Name"));
    EXPECT_EQ(a.field(Barcode), s("B1"));
    EXPECT_EQ(a.field(Hersteller), s("B1"));
    EXPECT_EQ(a.field(Menge), s("5"));
    EXPECT_EQ(a.field(ArtikelNr), s(""));

    ws().articles = {a};
    // Exporting with the same columns puts each value back into its assigned column, so the first
    // four columns must repeat the input. The trailing ";" shows that further columns follow.
    const QByteArray bytes = articleCsvBytes(ws().articles, nullptr, columns, CsvSettings(), {});
    EXPECT_TRUE(bytes.startsWith("\"B1\";\"\";\"Name\";\"5\";")) << bytes.constData();
}

// The existing article holds number 7. Importing A and C with no number and B with 9, with auto
// numbering on, gives A 8 and then C 10, because B's 9 is already taken when C is numbered. The
// FreeEan8 preset with prefix "2" gives A and C different barcodes that start with "2".
TEST_F(Transfer, ImportCompletesArticlesFromTheListAndTheFile)
{
    ws().articles = {makeArticle(s("Alt"), {{ArtikelNr, s("7")}, {Barcode, s("20000001")}})};
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    writeAll(t.path(QStringLiteral("in.csv")), "\"A\";\"\"\r\n\"B\";\"9\"\r\n\"C\";\"\"\r\n");
    ImportCompletion completion;
    completion.autoNumber = true;
    completion.barcodePreset = BarcodePreset::FreeEan8;
    completion.eanPrefix = s("2");
    // The last argument is false here, so the three imported articles are added after the existing
    // one, which makes four.
    ASSERT_EQ(importArticles(ws(), t.path(QStringLiteral("in.csv")), CsvSettings(), completion, false).result,
              ImportResult::Imported);
    // Reloading from disk shows that the import wrote the article file and not only the list in
    // memory.
    ASSERT_TRUE(OpenFile(ws()) == ReadResult::Read);
    ASSERT_EQ(ws().articles.size(), 4u);
    // The number of B, imported before C, counts for C.
    EXPECT_EQ(ws().articles[1].field(ArtikelNr), s("8"));
    EXPECT_EQ(ws().articles[3].field(ArtikelNr), s("10"));
    EXPECT_NE(ws().articles[1].field(Barcode), ws().articles[3].field(Barcode));
    EXPECT_TRUE(ws().articles[1].field(Barcode).startsWith(u'2'));
    // The creation date that was left empty is filled in on import.
    EXPECT_EQ(ws().articles[1].field(Erstellungsdatum), s("11.12.2026"));
}

// Three failed replacing imports (a missing file, a cancel from the progress callback and a marker
// file held elsewhere) must each leave both the list and the folder exactly as they were.
TEST_F(Transfer, ReplacingImportChangesNothingUnlessTheFileIsRead)
{
    ws().articles = {makeArticle(s("Bleibt"))};
    ASSERT_EQ(SaveFile(ws()), SaveResult::Saved);
    const auto before = t.folderBytes();

    // The missing file has to produce exactly the message the prompter is set to expect; any other
    // prompt lands in failures().
    t.prompter.expectInform(13);
    EXPECT_EQ(importArticles(ws(), t.path(QStringLiteral("fehlt.csv")), CsvSettings(), {}, true).result,
              ImportResult::Unreadable);
    writeAll(t.path(QStringLiteral("neu.csv")), "\"Neu\"\r\n\"Neu2\"\r\n");
    const auto withCsv = t.folderBytes();
    // The progress callback returns false at once, so the import stops before anything is written
    // and the folder still holds only what was there plus the CSV file.
    EXPECT_EQ(importArticles(ws(), t.path(QStringLiteral("neu.csv")), CsvSettings(), {}, true,
                             [](qint64, qint64) { return false; })
                  .result,
              ImportResult::Cancelled);
    EXPECT_EQ(t.folderBytes(), withCsv);
    ASSERT_EQ(ws().articles.size(), 1u);

    // Another workstation holds the write phase.
    base::MarkerFile(ws().markerPath()).touch();
    // The question about the held marker is answered with Cancel, so the import gives up with
    // AccessRefused.
    t.prompter.expectAsk(42, base::Answer::Cancel);
    EXPECT_EQ(importArticles(ws(), t.path(QStringLiteral("neu.csv")), CsvSettings(), {}, true).result,
              ImportResult::AccessRefused);
    base::MarkerFile(ws().markerPath()).remove();
    EXPECT_EQ(ws().articles.front().name, s("Bleibt"));
    // folderBytes is keyed by file name. The article file must still hold the bytes saved at the
    // start.
    EXPECT_EQ(readAll(ws().articleFilePath()), before.value(QStringLiteral("lager.dat")));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST_F(Transfer, HtmlExportEscapesEveryText)
{
    // The name holds markup characters and the number holds a line break. Every one of them has to
    // be escaped in the HTML output.
    ws().articles = {makeArticle(s("<b>A & \"B\"</b>"), {{ArtikelNr, s("1\n2")}})};
    ASSERT_EQ(exportArticles(ws(), t.path(QStringLiteral("l.htm")), ExportKind::Html, CsvSettings()),
              ExportResult::Written);
    const QByteArray html = readAll(t.path(QStringLiteral("l.htm")));
    // Each cell is escaped on its own, and a line break inside a value becomes <br>.
    EXPECT_TRUE(html.contains("<td>&lt;b&gt;A &amp; &quot;B&quot;&lt;/b&gt;</td><td>1<br>2</td>")) << html.constData();
    EXPECT_FALSE(html.contains("<b>"));
}

TEST_F(Transfer, ExportsOnlyTheMarkedArticlesStillInTheList)
{
    ws().articles = {makeArticle(s("A")), makeArticle(s("B")), makeArticle(s("C"))};
    // The marked identities are taken for rows 2 and 0, in that order, before the list changes.
    const std::vector<ArticleIdentity> marked = {ArticleIdentity::of(ws().articles, 2),
                                                 ArticleIdentity::of(ws().articles, 0)};
    // Another workstation's save put a new row in front meanwhile.
    ws().articles.insert(ws().articles.begin(), makeArticle(s("Neu")));
    ASSERT_EQ(exportArticles(ws(), t.path(QStringLiteral("m.csv")), ExportKind::Csv, CsvSettings(), &marked),
              ExportResult::Written);
    // Two records end in line breaks, so splitting on '\n' gives them plus an empty piece after
    // the last one.
    const QList<QByteArray> lines = readAll(t.path(QStringLiteral("m.csv"))).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("\"C\";"));
    EXPECT_TRUE(lines[1].startsWith("\"A\";"));
}

TEST_F(Transfer, StoppedOrFailedExportLeavesNoFile)
{
    // 3000 articles make the export long enough to report progress more than once before it is
    // stopped.
    ws().articles = hostileArticles(3000);
    const QString file = t.path(QStringLiteral("halb.csv"));
    qint64 calls = 0;
    // The callback lets the export run until 2000 articles are done and then returns false, so the
    // export stops partway.
    EXPECT_EQ(exportArticles(ws(), file, ExportKind::Csv, CsvSettings(), nullptr, false,
                             [&](qint64 done, qint64) { ++calls; return done < 2000; }),
              ExportResult::Cancelled);
    EXPECT_GT(calls, 1);
    // A stopped export leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(file));

    t.prompter.expectInform(12);
    // The folder "fehlt" does not exist, so the file cannot be created and the one expected
    // message is shown.
    EXPECT_EQ(exportArticles(ws(), t.path(QStringLiteral("fehlt/x.csv")), ExportKind::Html, CsvSettings()),
              ExportResult::CannotCreate);
    // The automatic export shows nothing.
    AutoExportSettings automatic;
    automatic.fileName = t.path(QStringLiteral("fehlt/auto.csv"));
    // The automatic export into a missing folder only reports false and raises no prompt.
    EXPECT_FALSE(runAutoExport(ws(), automatic, CsvSettings()));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(t.prompter.finished());
}

TEST_F(Transfer, NumberedNamesTakeTheNextFreeNumber)
{
    // The number goes before the extension, padded to five digits. A longer number is kept whole,
    // and a dot in a folder name is not taken as an extension.
    EXPECT_EQ(numberedName(s("/d/export.csv"), 3), s("/d/export00003.csv"));
    EXPECT_EQ(numberedName(s("/d.x/export"), 123456), s("/d.x/export123456"));
    const QString configured = t.path(QStringLiteral("export.csv"));
    writeAll(numberedName(configured, 1), "1");
    writeAll(numberedName(configured, 2), "2");
    // Numbers 1 and 2 already exist, so the first call takes 3.
    EXPECT_EQ(takeNumberedFile(configured), numberedName(configured, 3));
    // The name just taken is no longer free, even while still empty.
    EXPECT_EQ(takeNumberedFile(configured), numberedName(configured, 4));
    // A configured name in a missing folder yields no file at all.
    EXPECT_EQ(takeNumberedFile(t.path(QStringLiteral("fehlt/export.csv"))), std::nullopt);

    // The automatic export writes the next one.
    ws().articles = {makeArticle(s("A"))};
    AutoExportSettings automatic;
    automatic.fileName = configured;
    automatic.runningNumbers = true;
    // With running numbers the automatic export writes 5, the next free name after the 3 and 4
    // taken above, and never writes the configured name itself.
    ASSERT_TRUE(runAutoExport(ws(), automatic, CsvSettings()));
    EXPECT_TRUE(readAll(numberedName(configured, 5)).startsWith("\"A\";"));
    EXPECT_FALSE(QFile::exists(configured));
}

}  // namespace
