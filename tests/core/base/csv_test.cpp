/*
 * Tests the csv helpers. joinLine and Writer quote every value, double inner quotes and escape
 * line breaks and backslashes, and Writer emits CR LF in Cp1252. The three splitters must read
 * back what the writer produced. fileLines decodes a file as UTF-8 when it starts with a byte
 * order mark, otherwise as Cp1252, and splits it on either line end. A round-trip test feeds
 * hostile values through each writer and its matching splitter.
 */
#include "core/base/csv.h"

#include <gtest/gtest.h>

#include <functional>

using namespace morvane::base;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Values that have broken CSV files before: separators of every kind,
// quotes alone and in runs, line breaks alone and as escapes, backslashes
// before every letter the escapes use, characters outside ASCII, empty values.
QStringList hostileValues()
{
    return {
        u8("Müller \"Der Bäcker\" & Söhne"),
        "a;b,c",
        "\"",
        "\"\"\"",
        "\"starts with a quote",
        "ends with a quote\"",
        "line\r\nbreak\nand\rmore",
        "C:\\new\\root\\",
        "\\n is not a line break here",
        "\\\\r two backslashes",
        "trailing backslash \\",
        u8("€ 12,50 ÄÖÜäöüß"),
        "  blanks  ",
        "\",\"",
        "x\";\"y",
        "",
        ";",
        ",",
        "ends with a separator;",
        "\\",
    };
}

TEST(Csv, WriterQuotesDoublesEscapesAndEndsLinesWithCrLfInCp1252)
{
    // Each value is quoted; a quote is doubled; CR LF is written as the escape \r\n; a backslash
    // is doubled, so g\h becomes "g\\h"; an empty value becomes "".
    EXPECT_EQ(csv::joinLine({"a\"b", "c;d", "e\r\nf", "g\\h", ""}),
              "\"a\"\"b\";\"c;d\";\"e\\r\\nf\";\"g\\\\h\";\"\"");
    csv::Writer w(u',');
    w.line({u8("Bär"), u8("5 €")});
    w.line({});
    // ä is 0xE4 and € is 0x80 in Cp1252; the empty line is a bare CR LF.
    EXPECT_EQ(w.bytes(), QByteArray("\"B\xE4r\",\"5 \x80\"\r\n\r\n"));
}

// Each writer paired with the splitter that reads its files, on every
// hostile value alone, all of them in one line, and with an empty value last.
TEST(Csv, HostileValuesRoundTripThroughEveryWriterAndItsSplitter)
{
    struct Pair {
        const char *name;
        QChar separator;
        std::function<QStringList(QStringView)> split;
    };
    const Pair pairs[] = {
        {"quoted ;", u';', [](QStringView l) { return csv::splitLine(l, u';'); }},
        {"quoted ,", u',', [](QStringView l) { return csv::splitLine(l, u','); }},
        {"quoted tab", u'\t', [](QStringView l) { return csv::splitLine(l, u'\t'); }},
        {"address", u';', [](QStringView l) { return csv::splitAddressLine(l); }},
        {"booking ;", u';', [](QStringView l) { return csv::splitBookingLine(l); }},
        {"booking ,", u',', [](QStringView l) { return csv::splitBookingLine(l); }},
    };
    const QStringList hostile = hostileValues();
    QList<QStringList> rows;
    // Each hostile value is tried alone and between two plain values.
    for (const QString &v : hostile)
        rows << QStringList{v} << QStringList{QStringLiteral("x"), v, QStringLiteral("y")};
    // One row holds all hostile values; another ends in an empty value, which must not be lost.
    rows << hostile << QStringList{QStringLiteral("last is empty"), QString()};
    for (const Pair &p : pairs) {
        csv::Writer w(p.separator);
        for (const QStringList &row : rows)
            w.line(row);
        // The line count must match the row count, so escaped line breaks inside values never
        // split a record.
        const QStringList lines = csv::fileLines(w.bytes());
        ASSERT_EQ(lines.size(), rows.size()) << p.name;
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(p.split(lines[i]), rows[i]) << p.name << ": " << rows[i].join(u'|').toStdString();
    }
}

TEST(Csv, QuoteAwareSplitterReadsOurLinesAndPlainOnes)
{
    struct Case {
        const char *line;
        QStringList values;
    };
    // An unterminated quote takes the rest of the line; in "\"a\"rest" the quotes go and "arest"
    // stays.
    const Case cases[] = {
        {"", {}},
        {"a;b;c", {"a", "b", "c"}},
        {"a;;b", {"a", "", "b"}},
        // A separator at the very end adds no empty value.
        {"a;b;", {"a", "b"}},
        {"\"a;b\";c", {"a;b", "c"}},
        // Unquoted pieces lose one quote at each end, doubled quotes become one.
        {"\"a\"\"b\";x\"\"y", {"a\"b", "x\"y"}},
        {"x;\"unterminated", {"x", "unterminated"}},
        {"\"a\"rest;b", {"arest", "b"}},
        {"\"C:\\temp\"", {"C:\\temp"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(csv::splitLine(u8(c.line), u';'), c.values) << c.line;
}

TEST(Csv, AddressSplitterReadsOurLinesAndTheOlderForms)
{
    struct Case {
        const char *line;
        QStringList values;
    };
    // Unlike splitLine, an unterminated quoted value is dropped entirely: "\"ok\";\"unterminated"
    // gives only "ok".
    const Case cases[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"x", {"x"}},
        {"a;b;", {"a", "b"}},
        {"a;;b", {"a", "", "b"}},
        {"\"a\";\"b\"", {"a", "b"}},
        // Whatever stands between quoted values only separates them.
        {"\"a\",\"b\"", {"a", "b"}},
        {"\"\"\"quoted\"\" start\";\"x\"", {"\"quoted\" start", "x"}},
        {"\"\";\"\"", {"", ""}},
        {"\"ok\";\"unterminated", {"ok"}},
        {"\"a\\rb\\nc\"", {"a\rb\nc"}},
        // Older files never doubled a backslash: one before another letter stays.
        {"\"C:\\temp\\x\"", {"C:\\temp\\x"}},
        {"\"end\\\"", {"end\\"}},
        {"\"two\\\\n\"", {"two\\n"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(csv::splitAddressLine(u8(c.line)), c.values) << c.line;

    // The 24th value is taken like every other.
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty << QString::number(i);
    // Thirty values joined by joinLine must all come back, including the 24th.
    EXPECT_EQ(csv::splitAddressLine(csv::joinLine(thirty)), thirty);
}

TEST(Csv, BookingSplitterTakesCommasOnlyInQuotedLines)
{
    struct Case {
        const char *line;
        QStringList values;
    };
    // Unquoted lines split only at ';', so the decimal comma in 4711,5 stays; lines that start
    // with a quote split at commas too.
    const Case cases[] = {
        {"4711;3", {"4711", "3"}},
        {"4711,5;3", {"4711,5", "3"}},
        {"\"4711\",\"2.5\"", {"4711", "2.5"}},
        {"\"A\";7;\"B\"", {"A", "7", "B"}},
        {"\"A\",7,\"B\"", {"A", "7", "B"}},
        {"\"A\";", {"A"}},
        {"\"a,b\";c", {"a,b", "c"}},
        {"x;;", {"x", ""}},
        {"\"line\\nbreak\"", {"line\nbreak"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(csv::splitBookingLine(u8(c.line)), c.values) << c.line;
}

TEST(Csv, ValueDecoderUndoesQuotesAndEscapes)
{
    struct Case {
        const char *piece;
        const char *value;
    };
    const Case cases[] = {
        {"\"a\"", "a"},          {"\"a", "a"},           {"a\"", "a"},        {"a\"\"b", "a\"b"},
        {"a\"\"\"\"b", "a\"\"b"}, {"\\r\\n", "\r\n"},      {"\\\\n", "\\n"},    {"\\x", "\\x"},
        {"end\\", "end\\"},      {"\"\"", ""},           {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(csv::decodeValue(u8(c.piece)), u8(c.value)) << c.piece;
}

TEST(Csv, FilesDecodeByteOrderMarkOrCp1252AndEitherLineEnd)
{
    // The byte order mark selects UTF-8 and is dropped; \n and \r\n both end a line, an empty line
    // is kept, and a last line without an ending is kept too.
    EXPECT_EQ(csv::fileLines("\xEF\xBB\xBF\"Firma\"\n\"M\xC3\xBCller\"\r\n\r\nB"),
              (QStringList{"\"Firma\"", u8("\"Müller\""), "", "B"}));
    // Without a byte order mark, 0xFC decodes as ü and 0x80 as €.
    EXPECT_EQ(csv::fileLines("M\xFCller\r\n\x80\r\n"), (QStringList{u8("Müller"), u8("€")}));
    EXPECT_EQ(csv::fileLines("a\r\r\nb"), (QStringList{"a\r", "b"})) << "only one carriage return goes";
    EXPECT_TRUE(csv::fileLines("").isEmpty());
    EXPECT_TRUE(csv::fileLines("\xEF\xBB\xBF").isEmpty());
    // A single line break yields one empty line, while empty input and a lone byte order mark
    // yield none.
    EXPECT_EQ(csv::fileLines("\n"), QStringList{""});
}

}  // namespace
