/*
 * Tests CSV export and import of address tables on the shared AddressFixture, which supplies the
 * customer and supplier books, a temporary workspace with a scripted prompter, and the add, rows
 * and path helpers. Each test writes or reads a file under path() and then compares table rows or
 * file bytes. One test sends awkward texts through export, import into a second data folder and a
 * second export. One reads a hand-made file whose lines are short or too long. One checks that
 * export follows the search and that paths it cannot use give error results.
 */
#include "address_fixture.h"

#include "core/addresses/address_csv.h"
#include "core/base/cp1252.h"
#include "core/base/csv.h"

#include <QFile>

using namespace morvane;
using namespace morvane::addresses;
using namespace morvane::addresses::test;

namespace {

using AddressCsvTest = AddressFixture;

// Decodes the literal explicitly as UTF-8, for texts that hold umlauts and other non-ASCII
// characters.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

TEST_F(AddressCsvTest, HostileValuesComeBackExactly)
{
    // The texts hold quotes, both separators, every form of line break, backslashes, non-ASCII
    // characters and outer blanks.
    const QStringList hostile{
        u8("Müller \"Der Bäcker\" & Söhne"),
        "a;b,c",
        "\"",
        "\"\"\"",
        "line\r\nbreak\nand\rmore",
        "C:\\new\\root\\",
        "\\n is not a line break here",
        "trailing backslash \\",
        u8("€ ÿ Œ"),
        "  blanks  ",
        "\",\"",
        "x\";\"y",
    };
    // Each text lands in field i % 12, so the twelve texts fill fields 0 to 11 once each. Field 12
    // gets the text plus " memo", field 14 gets the next text cut to 45 characters, and field 13
    // stays empty. For i = 11 the next text wraps to hostile[0].
    for (int i = 0; i < hostile.size(); ++i) {
        QStringList values(15);
        values[i % 12] = hostile[i];
        values[12] = hostile[i] + " memo";  // the memo keeps trailing blanks
        values[14] = hostile[(i + 1) % hostile.size()].left(45);
        add(customers, values);
    }
    const QList<QStringList> before = rows(customers.table());

    // The same options serve the export, the import and the second export, so the two files can be
    // compared byte for byte.
    const AddressCsvOptions options{true, true};
    auto out = exportAddressCsv(*temp.ws, customers.table(), path("out.csv"), options);
    ASSERT_EQ(out.result, AddressCsvResult::Done);
    EXPECT_EQ(out.records, hostile.size());

    // Into an empty customer table of a second data folder.
    morvane::test::TempWorkspace other;
    // A second workspace keeps the import away from the source table. InitDataBase must return
    // Created, so the target starts empty.
    AddressBook target(*other.ws, AddressKind::Customers);
    ASSERT_EQ(target.InitDataBase(), InitResult::Created);
    auto in = importAddressCsv(*other.ws, target.table(), path("out.csv"), options);
    EXPECT_EQ(in.result, AddressCsvResult::Done);
    EXPECT_EQ(in.records, hostile.size());
    EXPECT_EQ(rows(target.table()), before);

    // Exporting the imported table gives the same file.
    ASSERT_EQ(exportAddressCsv(*other.ws, target.table(), path("again.csv"), options).result,
              AddressCsvResult::Done);
    // A byte-identical second file shows that the import kept every value the export wrote,
    // quoting and line breaks included.
    EXPECT_EQ(morvane::test::readAll(path("again.csv")), morvane::test::readAll(path("out.csv")));
}

TEST_F(AddressCsvTest, ImportFillsFieldsByPositionAndDropsSurplusValues)
{
    // No header: "a;b;c" is already the first record, and "x" is a record with a single value.
    QByteArray file = "a;b;c\r\nx\r\n";
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty << QString("v%1").arg(i);
    // The 30-value line uses the library's own joiner and code page, so it differs from an
    // exported line only in its count of values.
    file += base::Cp1252::encode(base::csv::joinLine(thirty)) + "\r\n";
    morvane::test::writeAll(path("in.csv"), file);
    const auto in = importAddressCsv(*temp.ws, suppliers.table(), path("in.csv"), {});
    EXPECT_EQ(in.records, 3);
    const auto all = rows(suppliers.table());
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].first(3), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(all[0][3], "");
    EXPECT_EQ(all[1][0], "x");
    // The supplier row keeps v1 to v14, and v15 to v30 are dropped.
    EXPECT_EQ(all[2], thirty.first(14));
}

TEST_F(AddressCsvTest, ExportFollowsTheSearchAndReportsFilesItCannotUse)
{
    add(customers, {"Alpha"});
    add(customers, {"Beta"});
    // "bet" matches only "Beta", in spite of the capital letter, so the export writes one record.
    customers.setSearchText("bet");
    ASSERT_EQ(exportAddressCsv(*temp.ws, customers.table(), path("b.csv"), {}).records, 1);
    // Every value is quoted and followed by a semicolon, so the empty second field appears as "".
    EXPECT_TRUE(morvane::test::readAll(path("b.csv")).startsWith("\"Beta\";\"\";"));

    // In this order, the export into a folder that does not exist must show message 12, and the
    // import of a missing file must show message 13.
    temp.prompter.expectInform(12).expectInform(13);
    EXPECT_EQ(exportAddressCsv(*temp.ws, customers.table(), path("missing/x.csv"), {}).result,
              AddressCsvResult::CannotCreate);
    EXPECT_EQ(importAddressCsv(*temp.ws, customers.table(), path("none.csv"), {}).result,
              AddressCsvResult::CannotOpen);
    // After the failed calls, clearing the search brings both records back.
    customers.clearSearch();
    EXPECT_EQ(rows(customers.table()).size(), 2);
}

}  // namespace
