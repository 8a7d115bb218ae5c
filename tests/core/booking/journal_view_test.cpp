// What the journal window shows and writes: filters, columns, order, CSV.
#include "core/booking/journal_columns.h"

#include "core/articles/article_io.h"
#include "core/base/marker_file.h"
#include "core/booking/journal_export.h"
#include "core/booking/journal_filter.h"

#include "support/temp_workspace.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::booking;
using test::s;

namespace {

// Writes each listed text into the slot of its field number; unnamed fields keep their default, so
// a test sets only what it checks.
JournalRecord record(std::initializer_list<std::pair<int, const char *>> fields)
{
    JournalRecord r;
    for (const auto &[f, v] : fields)
        r[std::size_t(f)] = s(v);
    return r;
}

struct JournalView : ::testing::Test {
    app::Workspace &ws() { return *t.ws; }

    void add(std::initializer_list<std::pair<int, const char *>> fields)
    {
        // Records go straight into the journal file, so they must be added before open() for the
        // table to see them.
        ASSERT_TRUE(appendJournalRecord(ws(), record(fields)).ok);
    }

    void open()
    {
        table.setFolder(ws().folders.progpath);
        table.setFileName(ws().files.buchungendbf);
        table.open();
    }

    // The article names of the visible records in navigation order.
    QStringList shown()
    {
        QStringList names;
        // Walking first() to eof() passes through the table's filter and sort order, so hidden
        // records are skipped; the cursor ends at eof.
        for (table.first(); !table.eof(); table.next())
            names << table.fieldText(JArticle);
        return names;
    }

    test::TempWorkspace t;
    dbase::Table table;
};

}  // namespace

// Only day.month.year with a four-digit year parses. One-digit parts and outer blanks pass, while
// 31.02, a two-digit year, slashes, a trailing dot or a stray letter give no value, which value_or
// turns into a null QDate.
TEST(JournalDate, TakesTheJournalFormOnly)
{
    const struct {
        const char *text;
        QDate expected;
    } cases[] = {
        {"09.12.2026", QDate(2026, 12, 9)}, {"9.1.2026", QDate(2026, 1, 9)}, {" 01.12.2026 ", QDate(2026, 12, 1)},
        {"", {}}, {"31.02.2026", {}}, {"1.2.", {}}, {"12/09/2026", {}}, {"01.12.26", {}}, {"01.12.2026.", {}},
        {"x1.12.2026", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseJournalDate(s(c.text)).value_or(QDate()), c.expected) << c.text;
}

TEST_F(JournalView, TextFilterIsACaseSensitivePartOfAnyField)
{
    add({{JArticle, "a"}, {JCustomer, "Kunde A"}});
    add({{JArticle, "b"}, {JCustomer, "Kunde AB"}});
    add({{JArticle, "c"}, {JFreetext, "für Kunde A"}});
    add({{JArticle, "d"}, {JCustomer, "kunde a"}});
    open();
    // Kunde A finds a exactly, b as part of Kunde AB and c in the free text, but not the
    // lower-case d.
    JournalFilter::forText(s("Kunde A")).applyTo(table);
    EXPECT_EQ(shown().join(u','), s("a,b,c"));
    JournalFilter::forText(s("kunde a")).applyTo(table);
    EXPECT_EQ(shown().join(u','), s("d"));
    JournalFilter::forText({}).applyTo(table);
    EXPECT_FALSE(table.isFiltered()) << "an empty text turns filtering off";
    EXPECT_EQ(shown().size(), 4);
}

TEST_F(JournalView, DateFilterIncludesBothBoundsAndHidesUndatedRecords)
{
    add({{JArticle, "before"}, {JDate, "30.11.2026"}});
    add({{JArticle, "first"}, {JDate, "01.12.2026"}});
    add({{JArticle, "last"}, {JDate, "09.12.2026"}});
    add({{JArticle, "after"}, {JDate, "10.12.2026"}});
    add({{JArticle, "undated"}});
    add({{JArticle, "garbled"}, {JDate, "5.12.20x6"}});
    open();
    // Both bounds count, so 01.12 and 09.12 pass and 30.11 and 10.12 do not; a missing or
    // unreadable date hides the record.
    JournalFilter::forTextAndDates({}, QDate(2026, 12, 1), QDate(2026, 12, 9)).applyTo(table);
    EXPECT_EQ(shown().join(u','), s("first,last"));
    // Text and dates must both hold, so only last, which contains la, is left.
    JournalFilter::forTextAndDates(s("la"), QDate(2026, 12, 1), QDate(2026, 12, 9)).applyTo(table);
    EXPECT_EQ(shown().join(u','), s("last"));
}

TEST_F(JournalView, CustomerAndArticleFilters)
{
    const QString longName = QString(60, u'L');
    // The records hold only the first 45 characters of the 60-character name.
    const QByteArray cut = longName.left(45).toLatin1();
    add({{JArticle, cut.constData()}, {JBarcode, "400"}, {JArtNo, "7"}, {JCustomer, " Meier "}});
    add({{JArticle, cut.constData()}, {JBarcode, "400"}, {JArtNo, "8"}, {JCustomer, "Meier"}});
    add({{JArticle, cut.constData()}, {JBarcode, "401"}, {JArtNo, "7"}, {JCustomer, "Meierhof"}});
    open();

    // Once both sides are trimmed, Meier matches both Meier records but not Meierhof.
    JournalFilter::forCustomer(s("Meier ")).applyTo(table);
    EXPECT_EQ(table.recordCount(), 2u) << "customers compared trimmed, not as a part";

    const articles::Article article =
        test::makeArticle(longName, {{articles::Barcode, s("400")}, {articles::ArtikelNr, s("7")}});
    // Name, barcode and article number must all agree: the second record differs in article number
    // and the third in barcode.
    JournalFilter::forArticle(article).applyTo(table);
    ASSERT_EQ(table.recordCount(), 1u) << "a 60-character name finds its 45-character records";
    table.first();
    EXPECT_EQ(table.fieldText(JArtNo), s("7"));
    // accepts() applies the same test to one record without a table.
    EXPECT_TRUE(JournalFilter::forArticle(article).accepts(record({{JArticle, cut.constData()}, {JBarcode, "400"},
                                                                   {JArtNo, "7"}})));
}

TEST(JournalColumns, MoveByVisiblePositionsAroundHiddenFieldsAndRestore)
{
    articles::ArticleFileSettings settings;
    settings.buchspaltevis[1] = false;  // Article hidden
    const int n = kJournalFieldCount;
    // With field 1 hidden the visible list runs 0, 2, 3, ..., so visible position 2 is field 3.
    EXPECT_EQ(visibleJournalFields(settings, n).front(), 0);
    EXPECT_EQ(visibleJournalFields(settings, n)[1], 2);

    // Visible column 2 (field 3) to the front.
    ASSERT_TRUE(moveJournalColumn(settings, n, 2, 0));
    std::vector<int> v = visibleJournalFields(settings, n);
    EXPECT_EQ((std::vector<int>(v.begin(), v.begin() + 4)), (std::vector<int>{3, 0, 2, 4}));
    // spaltedbf keeps the full order including hidden fields, here 3, 0, 1, 2, 4, ...; inverseAt
    // gives a field's position.
    EXPECT_EQ(settings.spaltedbf.at(0), 3);
    EXPECT_EQ(settings.spaltedbf.at(2), 1) << "the hidden field stays behind the field it followed";
    EXPECT_EQ(settings.spaltedbf.inverseAt(3), 0);

    // And back to the end.
    ASSERT_TRUE(moveJournalColumn(settings, n, 0, int(v.size()) - 1));
    EXPECT_EQ(visibleJournalFields(settings, n).back(), 3);
    EXPECT_FALSE(moveJournalColumn(settings, n, 0, int(v.size())));
    EXPECT_FALSE(moveJournalColumn(settings, n, -1, 0));

    // Restoring sets the identity order and shows all fields again; asked for 14 fields, the list
    // stops at the 14 of an older journal.
    restoreJournalColumns(settings);
    EXPECT_TRUE(settings.spaltedbf.isIdentity());
    EXPECT_EQ(visibleJournalFields(settings, n).size(), std::size_t(n));
    EXPECT_EQ(visibleJournalFields(settings, 14).size(), 14u) << "an older journal shows its own fields";
}

TEST(JournalColumns, ChangesAreSavedWithTheArticleFileOrNotAtAll)
{
    // Column settings are stored with the article file, so that file is saved first; reread()
    // opens a second workspace on the same folders to see what is on disk.
    test::TempWorkspace t;
    app::Workspace &ws = *t.ws;
    ws.articles = {test::makeArticle(s("Schraube"))};
    ASSERT_EQ(articles::SaveFile(ws), articles::SaveResult::Saved);
    auto reread = [&] {
        test::TempWorkspace other;
        other.ws->folders = ws.folders;
        EXPECT_EQ(articles::OpenFile(*other.ws), articles::ReadResult::Read);
        return other.ws->articleSettings;
    };
    const int n = kJournalFieldCount;

    // moveJournalField takes a field number, not a visible position.
    EXPECT_EQ(moveJournalField(ws, n, JArticle, 0), articles::SharedAccess::Change::Saved);
    EXPECT_EQ(visibleJournalFields(reread(), n).front(), int(JArticle));
    auto hidden = ws.articleSettings.buchspaltevis;
    hidden[JKind] = false;
    EXPECT_EQ(showJournalColumns(ws, hidden), articles::SharedAccess::Change::Saved);
    EXPECT_FALSE(reread().buchspaltevis[JKind]);
    EXPECT_EQ(moveJournalField(ws, n, JKind, 3), articles::SharedAccess::Change::Cancelled) << "a hidden column";

    // Another workstation in the write phase: nothing changes, here or on disk.
    ASSERT_TRUE(base::MarkerFile(t.path(s("lagerschreibe.dat"))).tryCreate());
    // The marker makes the save ask the scripted question, which is answered Cancel; nothing may
    // then change, in memory or on disk.
    t.prompter.expectAsk(42, base::Answer::Cancel);
    const auto before = ws.articleSettings;
    EXPECT_NE(restoreJournalColumns(ws), articles::SharedAccess::Change::Saved);
    EXPECT_EQ(ws.articleSettings.spaltedbf, before.spaltedbf);
    QFile::remove(t.path(s("lagerschreibe.dat")));
    EXPECT_EQ(visibleJournalFields(reread(), n).front(), int(JArticle));
    EXPECT_EQ(restoreJournalColumns(ws), articles::SharedAccess::Change::Saved);
    EXPECT_TRUE(reread().spaltedbf.isIdentity());
}

TEST_F(JournalView, SortsByArticleAndByCostCentreAlsoInAnUpgradedJournal)
{
    add({{JArticle, "b"}, {JCostcenter, "K2"}});
    add({{JArticle, "c"}, {JCostcenter, "K1"}});
    add({{JArticle, "a"}, {JCostcenter, "K3"}});
    open();
    // By article gives a,b,c; by cost centre, K1,K2,K3 gives c,b,a; unsorted is append order.
    sortJournal(table, JournalOrder::ByArticle);
    EXPECT_EQ(shown().join(u','), s("a,b,c"));
    sortJournal(table, JournalOrder::ByCostCentre);
    EXPECT_EQ(shown().join(u','), s("c,b,a"));
    sortJournal(table, JournalOrder::Unsorted);
    EXPECT_EQ(shown().join(u','), s("b,c,a"));
    table.close();

    // A journal of the old 14-field layout, upgraded by the next booking: its
    // cost-centre field carries the upgrade's own name.
    QFile::remove(t.path(s("buchungen.dbf")));
    dbase::Table old;
    old.setFolder(ws().folders.progpath);
    old.setFileName(ws().files.buchungendbf);
    // The old file has only the first 14 fields; the next add() widens it to kJournalFieldCount,
    // as the assert after open() checks.
    old.setFieldList(journalFields().mid(0, 14));
    old.create();
    add({{JArticle, "y"}, {JCostcenter, "K9"}});
    add({{JArticle, "z"}, {JCostcenter, "K0"}});
    open();
    ASSERT_EQ(table.fieldCount(), kJournalFieldCount);
    EXPECT_NE(table.field(JCostcenter).name, s("COSTCENTER"));
    // Though the field's name differs, sorting by cost centre still puts K0 before K9.
    sortJournal(table, JournalOrder::ByCostCentre);
    EXPECT_EQ(shown().join(u','), s("z,y"));
}

TEST_F(JournalView, CsvExportQuotesEscapesAndFollowsTheFilter)
{
    add({{JKind, "-"}, {JArticle, "Mutter \"M6\"\nfein"}, {JAmount, "1"}});
    add({{JKind, "+"}, {JArticle, "Scheibe"}, {JAmount, "2"}, {JCustomer, "Müller; Söhne"}});
    open();
    // The default format quotes each field, joins fields with ;, writes a header of field names
    // and ends lines with \r\n; false asks for one line per record rather than a summary.
    // Splitting on \n leaves the \r on each line and an empty last part, so 4 parts mean a header
    // and two records.
    const QByteArray bytes = journalCsvBytes(table, CsvFormat{}, false, u',');
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4) << bytes.constData();
    EXPECT_TRUE(lines[0].startsWith("\"KIND\";\"ARTICLE\";\"BARCODE\";\"ART.NO.\";\"AMOUNT\";\"NEW AMOUNT\""));
    EXPECT_TRUE(lines[0].endsWith("\"VAT RATE\"\r"));
    // An inner quote is doubled and the line break is written as backslash n, which keeps each
    // record on one line.
    EXPECT_TRUE(lines[1].startsWith("\"-\";\"Mutter \"\"M6\"\"\\nfein\";\"\";\"\";\"1\";"));
    EXPECT_EQ(lines[1].count(';'), kJournalFieldCount - 1);
    // FC and F6 are the single bytes for ü and ö.
    EXPECT_TRUE(lines[2].contains("\"M\xFCller; S\xF6hne\"")) << "CP1252, separator inside quotes";
    EXPECT_TRUE(bytes.endsWith("\"\r\n"));

    JournalFilter::forText(s("Scheibe")).applyTo(table);
    // With its second member false the format writes no header, so the filtered export is only the
    // Scheibe record, tab-separated.
    CsvFormat tabs{s("\t"), false};
    const QByteArray filtered = journalCsvBytes(table, tabs, false, u',');
    EXPECT_TRUE(filtered.startsWith("\"+\"\t\"Scheibe\"")) << filtered.constData();
    EXPECT_EQ(filtered.count("\r\n"), 1);
    EXPECT_EQ(journalCsvBytes(table, CsvFormat{s(";;"), false}, false, u',').count('\t'), 0)
        << "a separator longer than one character falls back to ;";
}

TEST_F(JournalView, SummarisedExportSumsAmountsPerKindAndArticle)
{
    add({{JKind, "-"}, {JArticle, "Dübel"}, {JAmount, "1"}, {JNewAmount, "9"}, {JCustomer, "erster"}});
    add({{JKind, "+"}, {JArticle, "Dübel"}, {JAmount, "4"}, {JNewAmount, "13"}});
    add({{JKind, "-"}, {JArticle, "Dübel"}, {JAmount, "2"}, {JNewAmount, "11"}});
    add({{JKind, "-"}, {JArticle, "Haken"}, {JAmount, "x"}, {JNewAmount, "0"}});
    add({{JKind, "-"}, {JArticle, "Dübel"}, {JAmount, "2,5"}, {JNewAmount, "8,5"}});
    open();
    // In the summary, records are grouped by kind and article, each group placed where it first
    // appears, and no header is written.
    const QByteArray bytes = journalCsvBytes(table, CsvFormat{s(";"), false}, true, u',');
    const QList<QByteArray> lines = bytes.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << bytes.constData();
    // The - Dübel group sums 1+2+2,5 to 5,5 and shows the new amount of its last record, 8,5; its
    // other fields come from its first record.
    EXPECT_TRUE(lines[0].startsWith("\"-\";\"D\xFC" "bel\";\"\";\"\";\"5,5\";\"8,5\"")) << lines[0].constData();
    EXPECT_TRUE(lines[0].contains("\"erster\"")) << "the first record's other fields";
    // The + Dübel record forms a group of its own, since kind is part of the key.
    EXPECT_TRUE(lines[1].startsWith("\"+\";\"D\xFC" "bel\";\"\";\"\";\"4\";\"13\""));
    EXPECT_TRUE(lines[2].startsWith("\"-\";\"Haken\";\"\";\"\";\"0\";\"0\"")) << "no number counts 0";
}

TEST_F(JournalView, ExportThatCannotBeCreatedSaysSoAndWritesNothing)
{
    add({{JKind, "-"}, {JArticle, "a"}});
    open();
    // The folder does not exist, so the export must answer CannotCreate with one message that ends
    // in the path in parentheses, and leave no file.
    const QString path = t.path(s("missing/folder/out.csv"));
    t.prompter.expectInform(12);
    EXPECT_EQ(exportJournalCsv(ws(), table, path, {}, false), JournalExport::CannotCreate);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
    ASSERT_EQ(t.prompter.shown().size(), 1);
    EXPECT_TRUE(t.prompter.shown()[0].text.endsWith(u'(' + path + u')'));
    EXPECT_FALSE(QFile::exists(path));

    const QString good = t.path(s("out.csv"));
    EXPECT_EQ(exportJournalCsv(ws(), table, good, {}, false), JournalExport::Written);
    // With the default format the file holds a header and one record, so it has two line ends.
    EXPECT_EQ(test::readAll(good).count("\r\n"), 2);
}
