/*
 * Checks the CSV booking import: bookingLineValues splits one line into values, importBookings
 * reads a file and books each line against a workspace, and ImportBookingsStore keeps the import
 * settings in an INI file. Before each test the fixture saves two articles in German number format
 * and points the request at its own prompt memory. Every inform the import shows must be scripted
 * on the test prompter in order, and expectScript then checks that nothing went wrong and that the
 * whole script was used.
 */
#include "core/booking/booking_import.h"

#include "core/articles/article_io.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::booking;
using test::makeArticle;
using test::s;

namespace {

TEST(BookingLineValues, SplitsPlainAndQuotedLines)
{
    struct Case {
        const char *line;
        QStringList values;
    };
    // Both ';' and ',' separate values. An empty value between separators is kept but one after
    // the last separator is not, so "4711;;3;" gives three values, and an empty line gives no
    // values at all.
    const Case cases[] = {
        {"4711;3", {s("4711"), s("3")}},
        {"4711;;3;", {s("4711"), s(""), s("3")}},
        {"", {}},
        {"\"4711\",\"2.5\"", {s("4711"), s("2.5")}},
        {"\"A\";7;\"B\"", {s("A"), s("7"), s("B")}},
        // A quoted name before an unquoted quantity, as spreadsheets write
        // it: the quantity is read, not dropped.
        {"\"A\";7;8;\"B\";9", {s("A"), s("7"), s("8"), s("B"), s("9")}},
        {"\"Schraube\";3", {s("Schraube"), s("3")}},
        {"\"A\";\"B", {s("A"), s("B")}},  // an unterminated value runs to the end of the line
        {"\"4711\";\"3\"", {s("4711"), s("3")}},
        {"\"a;b\",\"say \"\"hi\"\"\";2", {s("a;b"), s("say \"hi\""), s("2")}},
        // The escapes of the program's own CSV files: "\\" is one backslash.
        {"a\\nb;c\\\\rd;e\\x;f\\", {s("a\nb"), s("c\\rd"), s("e\\x"), s("f\\")}},
        {"x\"\"\"y;z", {s("x\"\"y"), s("z")}},  // a doubled quote is one; the odd one stays
    };
    for (const Case &c : cases)
        EXPECT_EQ(bookingLineValues(s(c.line)), c.values) << c.line;
}

TEST(BookingLineValues, HostileLinesStayBounded)
{
    // 5000 separators and an x would give 5001 values, but the count stops at kMaxColumn.
    EXPECT_EQ(bookingLineValues(QString(5000, u';') + u'x').size(), ImportBookingsSettings::kMaxColumn);
    const QString quotes[] = {s("\""), s("\"\""), s("\"\"\""), s("\"\"x"), s("\"\"x\""), s("\"\"x\"\""), s("\",\"")};
    for (const QString &q : quotes)
        bookingLineValues(q);  // no crash, no endless loop
}

struct Import : ::testing::Test {
    Import()
    {
        // German format writes a booked stock with a decimal comma and two places, such as
        // "13,00", while an untouched article keeps its saved "10".
        ws().format = base::FormatSettings::german();
        ws().articles = {makeArticle(s("Schraube"), {{ArtikelNr, s("4711\r\n99")}, {Menge, s("10")}}),
                         makeArticle(s("Mutter"), {{ArtikelNr, s("12")}, {Barcode, s("400")}, {Menge, s("5")}})};
        EXPECT_EQ(SaveFile(ws()), SaveResult::Saved);
        request.memory = &memory;
    }
    app::Workspace &ws() { return *t.ws; }
    QString stock(int row) { return ws().articles[std::size_t(row)].field(Menge); }
    // Writes the content to in.csv, replacing any earlier content, and imports that file, so
    // several runs in one test each see only their own lines.
    ImportReport run(const char *content)
    {
        test::writeAll(t.path(s("in.csv")), QByteArray(content));
        return importBookings(ws(), session, request, t.path(s("in.csv")));
    }
    void expectScript()
    {
        EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
        EXPECT_TRUE(t.prompter.finished());
    }

    test::TempWorkspace t;
    settings::Session session;
    PromptMemory memory;
    ImportRequest request;
};

// The default direction is receipt. "4711;3;Meier" adds 3 to 10, giving "13,00", and writes Meier
// because the customer column is on. "12;2" adds 2 to 5, giving "7,00", with an empty customer.
// Only these two lines reach the journal.
TEST_F(Import, BooksEachLineAndNamesTheBadOnes)
{
    request.settings.customer = true;
    // There is one inform per failed line, in file order: 102 for "nix", 103 for "99;abc", and 102
    // again for the empty fourth line, which counts as not found rather than being skipped.
    t.prompter.expectInform(102).expectInform(103).expectInform(102);
    const ImportReport r = run("4711;3;Meier\r\nnix;1\r\n99;abc\r\n\r\n12;2\r\n");
    expectScript();
    ASSERT_EQ(r.lines.size(), 5u);
    const ImportLineOutcome expected[] = {ImportLineOutcome::Booked, ImportLineOutcome::NotFound,
                                          ImportLineOutcome::BadQuantity, ImportLineOutcome::NotFound,
                                          ImportLineOutcome::Booked};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(r.lines[i].outcome, expected[i]) << i;
    EXPECT_EQ(t.prompter.shown()[0].text, ws().translator.message(102) + s(" nix"));
    EXPECT_EQ(t.prompter.shown()[1].text, ws().translator.message(103) + s(" 99;abc"));
    EXPECT_EQ(stock(0), s("13,00"));
    EXPECT_EQ(stock(1), s("7,00"));
    EXPECT_FALSE(r.allBooked());
    const auto journal = readJournal(ws());
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0][JKind], s("+"));
    EXPECT_EQ(journal[0][JAmount], s("3,00"));
    EXPECT_EQ(journal[0][JCustomer], s("Meier"));
    EXPECT_EQ(journal[1][JCustomer], s(""));
}

TEST_F(Import, QuantityIsCheckedBeforeAnythingIsBooked)
{
    request.options.wholePieces = true;
    struct Case {
        const char *line;
        bool reasonFirst;  // a number that cannot be booked says why before the line is named
    };
    const Case cases[] = {{"4711;abc", false}, {"4711;", false},           {"4711;0", true},
                          {"4711;-2", true},   {"4711;1000000001", true}, {"4711;1,5", true}};
    for (const Case &c : cases) {
        // A number that parses but cannot be booked brings one more inform before the 103 that
        // names the line; text or an empty field gets only the 103.
        if (c.reasonFirst)
            t.prompter.expectInform(0);
        t.prompter.expectInform(103);
        const ImportReport r = run(c.line);
        expectScript();
        ASSERT_EQ(r.lines.size(), 1u) << c.line;
        EXPECT_EQ(r.lines[0].outcome, ImportLineOutcome::BadQuantity) << c.line;
        EXPECT_EQ(stock(0), s("10")) << c.line;
        EXPECT_TRUE(readJournal(ws()).empty()) << c.line;
    }
}

// Reads the quantity from column 1 and the barcode from column 2, skips the heading, accepts "2.5"
// with a point and issues it, so the article with barcode 400 goes from 5 to 2,50.
TEST_F(Import, ChosenColumnsDirectionAndDecimalPoint)
{
    request.settings.pointAsDecimal = true;
    request.settings.direction = Direction::Issue;
    request.settings.identify = ImportIdentify::Barcode;
    request.settings.barcodeColumn = 2;
    request.settings.quantityColumn = 1;
    request.settings.ignoreFirstLine = true;
    const ImportReport r = run("\"Menge\",\"Barcode\"\n\"2.5\",\"400\"\n");
    expectScript();
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_TRUE(r.allBooked());
    EXPECT_EQ(stock(1), s("2,50"));

    // Only a heading: nothing to book.
    EXPECT_TRUE(run("\"Menge\",\"Barcode\"\n").lines.empty());
}

TEST_F(Import, UnreadableFileBooksNothing)
{
    t.prompter.expectInform(13);
    const ImportReport r = importBookings(ws(), session, request, t.path(s("missing.csv")));
    expectScript();
    EXPECT_TRUE(r.unreadable);
    EXPECT_FALSE(r.allBooked());
}

TEST_F(Import, StopsBetweenLines)
{
    int calls = 0;
    test::writeAll(t.path(s("in.csv")), "4711;1\n4711;1\n4711;1\n");
    // The callback gets the count of lines done and returns whether to go on. After the first line
    // it returns false, so only one of three lines is booked and stock goes from 10 to 11.
    const ImportReport r = importBookings(ws(), session, request, t.path(s("in.csv")),
                                          [&](int done, int) { return ++calls, done < 1; });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.booked(), 1);
    EXPECT_EQ(stock(0), s("11,00"));
}

TEST(ImportBookingsStore, KeepsTheSettingsAndBoundsTheColumns)
{
    QTemporaryDir dir;
    QSettings ini(dir.filePath(s("f.ini")), QSettings::IniFormat);
    ImportBookingsSettings s0;
    s0.direction = Direction::Issue;
    s0.identify = ImportIdentify::Name;
    s0.nameColumn = 9;
    s0.supplier = true;
    s0.ignoreFirstLine = true;
    // Writes the settings, then overwrites three column values with raw text under the keys the
    // store reads: "4.7" comes back as 4, "5000" as 1000 and "x" as 1.
    ImportBookingsStore::write(ini, s0);
    ini.setValue(s("TImportBookingsForm/Value/MengeEd"), s("4.7"));
    ini.setValue(s("TImportBookingsForm/Value/KundeEd"), s("5000"));
    ini.setValue(s("TImportBookingsForm/Value/BarcodeEd"), s("x"));
    const ImportBookingsSettings r = ImportBookingsStore::read(ini);
    EXPECT_EQ(r.direction, Direction::Issue);
    EXPECT_EQ(r.identify, ImportIdentify::Name);
    EXPECT_EQ(r.nameColumn, 9);
    EXPECT_TRUE(r.supplier);
    EXPECT_TRUE(r.ignoreFirstLine);
    EXPECT_EQ(r.quantityColumn, 4);
    EXPECT_EQ(r.customerColumn, 1000);
    EXPECT_EQ(r.barcodeColumn, 1);
}

}  // namespace
