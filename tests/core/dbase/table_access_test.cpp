/*
 * Exercises the dbase Table over files in a temporary folder. The tests cover creating and
 * opening, navigation past deleted and filtered records, and record locks between two handles.
 * They also cover damaged table and memo files, index tags, rebuilds that keep an old generation,
 * append layout, duplicate field names, and file-system faults injected through SimulatedFault.
 * The TableAccess fixture adds two ten-character fields and errorOf. Many cases patch the raw
 * bytes of a valid file and read header values with le16 and le32: the header length at offset 8,
 * the record length at offset 10 and the record count at offset 4.
 */
#include "dbase_fixtures.h"

#include "core/dbase/dbf_error.h"

#include "support/fault_injection.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace morvane::dbase;
using morvane::dbase::fixtures::DbaseTest;
using morvane::dbase::fixtures::le16;
using morvane::dbase::fixtures::le32;
using morvane::dbase::fixtures::readAll;
using morvane::dbase::fixtures::writeAll;
using morvane::test::SimulatedFault;

namespace {

class TableAccess : public DbaseTest {
protected:
    FieldList nameFields() { return {Field::character("Name", 10), Field::character("Place", 10)}; }

    // Only DbfError is caught, and its text is returned. A normal return yields an empty string,
    // so callers can compare against "" to mean no error.
    QString errorOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const DbfError &e) {
            return e.text();
        }
        return {};
    }
};

TEST_F(TableAccess, MissingTableIsCreatedOpenAndEmpty)
{
    Table t;
    prepare(t, "buchungen.dbf", fixtures::journalFields());
    EXPECT_EQ(t.openOrCreate(), Table::OpenOutcome::Created);
    EXPECT_TRUE(t.isOpen());
    EXPECT_TRUE(t.eof());
    // journalFields gives 29 fields. A freshly created table is open with no records, so eof holds
    // at once.
    EXPECT_EQ(t.fieldCount(), 29);
    EXPECT_EQ(t.recordCount(), 0u);
}

// A table that is there but cannot be opened is the user's data: it must be
// reported, never replaced by an empty table.
TEST_F(TableAccess, ExistingTableThatCannotBeOpenedIsLeftUntouched)
{
    Table good;
    makeTable(good, "t.dbf", nameFields(), {{"a", "b"}});
    good.close();
    const QByteArray valid = readAll(path("t.dbf"));
    QByteArray badVersion = valid;
    // Each copy changes one spot of a valid file: the first byte, the type letter of the first
    // field descriptor at 32 + 11, and byte 9. Byte 9 is the high byte of the header length, so
    // setting it pushes the header past the file's end.
    badVersion[0] = 0x07;
    QByteArray badType = valid;
    badType[32 + 11] = 'N';
    QByteArray headerPastEnd = valid;
    headerPastEnd[9] = char(0x7F);
    struct Case {
        const char *name;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"empty file", QByteArray(), "Invalid DBF file."},
        {"short header", valid.left(20), "Invalid DBF file."},
        {"unknown version", badVersion, "Invalid DBF file."},
        {"numeric field", badType, "Invalid field type 'N' for field 'NAME'."},
        {"header past the end", headerPastEnd, "Invalid DBF file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path("t.dbf"), c.bytes);
        Table t;
        prepare(t, "t.dbf", nameFields());
        EXPECT_EQ(errorOf([&] { t.openOrCreate(); }), c.error);
        EXPECT_FALSE(t.isOpen());
        // The file still holds exactly the bytes written, so a failed open neither rewrote nor
        // truncated it.
        EXPECT_EQ(readAll(path("t.dbf")), c.bytes);
    }
    // Mode 0 makes the file unreadable to an ordinary user, so the open must fail. The mode is
    // restored before the bytes are compared.
    if (::geteuid() != 0) {  // root reads any file
        writeAll(path("t.dbf"), valid);
        ::chmod(QFile::encodeName(path("t.dbf")).constData(), 0);
        Table t;
        prepare(t, "t.dbf", nameFields());
        EXPECT_FALSE(errorOf([&] { t.openOrCreate(); }).isEmpty());
        ::chmod(QFile::encodeName(path("t.dbf")).constData(), 0644);
        EXPECT_EQ(readAll(path("t.dbf")), valid);
    }
    Table t;
    prepare(t, "missing.dbf", nameFields());
    // open, unlike openOrCreate, reports a missing file, giving its full path.
    EXPECT_EQ(errorOf([&] { t.open(); }), QStringLiteral("Open: file not found: \"%1\".").arg(path("missing.dbf")));
}

TEST_F(TableAccess, NavigationSkipsDeletedAndFilteredRecords)
{
    Table t;
    makeTable(t, "t.dbf", nameFields(), {{"a", "x"}, {"b", "y"}, {"c", "x"}, {"d", "y"}});
    t.first();
    t.next();
    // Deleting moves the cursor on to the next live record. The record stays in the file, so the
    // physical count is still 4 while the view shows three.
    t.deleteRecord();  // "b"
    EXPECT_EQ(t.fieldText(0), "c");
    EXPECT_EQ(column(t, 0), (QStringList{"a", "c", "d"}));
    EXPECT_EQ(t.physicalRecordCount(), 4u);

    t.setFilter([](const Table &r) { return r.fieldText(1) == "y"; });
    t.setFiltered(true);
    // Only b and d have Place y, and b is deleted, so only d remains in view.
    EXPECT_EQ(column(t, 0), (QStringList{"d"}));
    EXPECT_EQ(t.recordCount(), 1u);
    t.last();
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.fieldText(0), "d");
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.fieldText(0), "d");  // the cursor stays on the last record
    t.prior();
    // No record before d matches the filter, so stepping back from it sets bof.
    EXPECT_TRUE(t.bof());

    t.setFilter([](const Table &) { return false; });
    t.setFiltered(true);
    EXPECT_TRUE(t.eof());
    // A filter that matches nothing leaves the view at eof with record number 0. Turning filtering
    // off brings back the three live records.
    EXPECT_EQ(t.recordNumber(), 0u);
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 3u);

    // Walking backwards sees the same records.
    QStringList backwards;
    for (t.last(); !t.bof(); t.prior())
        backwards << t.fieldText(0);
    EXPECT_EQ(backwards, (QStringList{"d", "c", "a"}));
}

TEST_F(TableAccess, TwoHandlesSeeEachOtherAndContestRecordLocks)
{
    Table one, two;
    makeTable(one, "t.dbf", nameFields(), {{"a", "1"}});
    prepare(two, "t.dbf", {});
    two.open();

    one.insert();
    one.setFieldText(0, "b");
    one.post();
    EXPECT_EQ(column(two, 0), (QStringList{"a", "b"}));  // no reopen needed

    one.first();
    one.edit();
    one.setFieldText(1, "changed");
    two.first();
    // While one handle holds the record in edit, the other can neither edit nor delete it and
    // still reads the stored value 1.
    EXPECT_EQ(errorOf([&] { two.edit(); }), "Record locked.");
    EXPECT_EQ(errorOf([&] { two.deleteRecord(); }), "Record locked.");
    EXPECT_EQ(two.fieldText(1), "1");
    one.post();

    // The editor starts from the newest stored version of the record.
    two.edit();
    EXPECT_EQ(two.fieldText(1), "changed");
    two.setFieldText(0, "A");
    two.post();
    one.first();
    EXPECT_EQ(one.fieldText(0), "A");
    EXPECT_EQ(one.fieldText(1), "changed");

    one.edit();
    one.setFieldText(0, "never");
    // cancel drops the unsaved change and releases the lock, as the later edit by the other handle
    // shows.
    one.cancel();
    two.first();
    EXPECT_EQ(two.fieldText(0), "A");
    two.edit();  // the cancel released the lock
    two.cancel();
}

TEST_F(TableAccess, HostileFilesReadSafely)
{
    Table t;
    makeTable(t, "c.dbf", fixtures::addressFields(), {{"one", "", "memo one"}, {"two", "", ""}, {"three", "", ""}});
    t.close();
    const QByteArray valid = readAll(path("c.dbf"));
    const int hl = le16(valid, 8);
    const int rl = le16(valid, 10);
    // Skips the record's deletion flag and the 40 and 30 characters of the two fields before the
    // memo. That lands on the first record's ten-character memo block pointer, which the cases
    // below overwrite.
    const int memoAt = hl + 1 + 40 + 30;

    QByteArray wildPointer = valid;
    wildPointer.replace(memoAt, 10, "0000099999");
    QByteArray letters = valid;
    letters.replace(memoAt, 10, "00000abcde");
    QByteArray badFlag = valid;
    badFlag[hl + rl] = '\0';  // record 2 half-written
    // Keeps two whole records and 7 bytes of the third, so only two records read back.
    QByteArray truncated = valid.left(hl + 2 * rl + 7);

    struct Case {
        const char *name;
        QByteArray dbf;
        QByteArray dbtPatch;  // replaces the memo's length field when set
        QStringList companies;
        QString memoError;
    } cases[] = {
        {"memo block past the end", wildPointer, {}, {"one", "two", "three"}, "Invalid DBF file."},
        {"memo pointer not a number", letters, {}, {"one", "two", "three"}, "Invalid DBF file."},
        {"memo length past the end", valid, QByteArray("\xFF\xFF\xFF\x7F", 4), {"one", "two", "three"}, "Invalid DBF file."},
        {"flag neither blank nor star", badFlag, {}, {"one", "three"}, ""},
        {"last record cut short", truncated, {}, {"one", "two"}, ""},
    };
    const QByteArray dbt = readAll(path("c.dbt"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path("c.dbf"), c.dbf);
        QByteArray memo = dbt;
        if (!c.dbtPatch.isEmpty())
            memo.replace(516, 4, c.dbtPatch);
        writeAll(path("c.dbt"), memo);
        Table r;
        prepare(r, "c.dbf", {});
        r.open();
        // The record list always reads in full, except that a record with a bad flag or cut short
        // is skipped rather than reported. A broken memo only fails when the memo field itself is
        // read.
        EXPECT_EQ(column(r, 0), c.companies);
        r.first();
        EXPECT_EQ(errorOf([&] { r.fieldText(2); }), c.memoError);
    }
}

TEST_F(TableAccess, MissingMemoFileReadsEmptyAndIsMadeOnWrite)
{
    Table t;
    makeTable(t, "c.dbf", fixtures::addressFields(), {{"one", "", "memo"}});
    t.close();
    QFile::remove(path("c.dbt"));
    t.open();
    // With no memo file the memo reads as empty, and the post below creates the file again.
    EXPECT_EQ(t.fieldText(2), "");
    t.edit();
    t.setFieldText(2, "new memo");
    t.post();
    t.close();
    t.open();
    EXPECT_EQ(t.fieldText(2), "new memo");
}

TEST_F(TableAccess, IndexTagOrdersStablyAndFollowsChanges)
{
    Table t;
    makeTable(t, "t.dbf", nameFields(), {{"b", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}});
    t.addIndexTag("fielda", "Name");
    EXPECT_EQ(t.indexNames(), QStringList{"FIELDA"});
    t.selectIndexTag("FIELDA");
    EXPECT_EQ(t.indexTag(), "FIELDA");
    // The tag sorts by Name and keeps equal keys in record order, giving a2, a4, b1, b3.
    EXPECT_EQ(column(t, 1), (QStringList{"2", "4", "1", "3"}));

    t.insert();
    t.setFieldText(0, "a");
    t.setFieldText(1, "5");
    t.post();
    EXPECT_EQ(t.fieldText(1), "5");  // the cursor stays on the new record
    t.next();
    EXPECT_EQ(t.fieldText(1), "1");
    // The new a record goes after the existing a records and before the b records.
    EXPECT_EQ(column(t, 1), (QStringList{"2", "4", "5", "1", "3"}));

    Table other;
    prepare(other, "t.dbf", {});
    other.open();
    other.insert();
    other.setFieldText(0, "0");
    other.setFieldText(1, "6");
    other.post();
    // A record posted by another handle appears in tag order without reselecting the tag, and "0"
    // sorts before "a".
    EXPECT_EQ(column(t, 1), (QStringList{"6", "2", "4", "5", "1", "3"}));

    // A jump by record number continues in tag order.
    ASSERT_TRUE(t.go(4));
    t.next();
    EXPECT_EQ(t.fieldText(1), "5");
    t.prior();
    t.prior();
    EXPECT_EQ(t.fieldText(1), "2");

    t.selectIndexTag("");
    EXPECT_EQ(column(t, 1), (QStringList{"1", "2", "3", "4", "5", "6"}));

    EXPECT_EQ(errorOf([&] { t.addIndexTag("X", "Nope"); }), "Field \"Nope\" not found.");
    Table wide;
    makeTable(wide, "w.dbf", {Field::character("Freetext", 101)});
    // Index keys are limited to 100 characters, so a 101-character field is refused.
    EXPECT_EQ(errorOf([&] { wide.addIndexTag("F", "Freetext"); }), "Index result for \"Freetext\" too long, >100 characters (101).");
    Table many;
    makeTable(many, "m.dbf", {Field::character("A", 5)});
    // Fills every tag slot, so any further tag is refused.
    for (int i = 0; i < Table::kMaxTags; ++i)
        many.addIndexTag(QStringLiteral("T%1").arg(i), "A");
    EXPECT_EQ(errorOf([&] { many.addIndexTag("T47", "A"); }), "Can not create index: too many indexes in file.");
}

TEST_F(TableAccess, RebuildCopiesEveryLiveRecordWhateverTheView)
{
    Table t;
    makeTable(t, "customers.dbf", fixtures::addressFields(),
              {{"a", "1", "memo a"}, {"b", "2", ""}, {"c", "3", QString(700, u'c')}, {"d", "4", "memo d"}});
    t.first();
    t.next();
    t.deleteRecord();  // "b"
    // A filter and an order that would hide or reorder records if the copy
    // went through the view.
    t.setFilter([](const Table &r) { return r.fieldText(0) == "a"; });
    t.setFiltered(true);
    t.addIndexTag("NAME", "Name");
    t.selectIndexTag("NAME");
    const qint64 sizeBefore = QFileInfo(path("customers.dbf")).size();

    Table::RebuildPlan plan;
    plan.fields = {Field::character("Company", 40), Field::character("Name", 30), Field::memo("Memo"),
                   Field::character("Email", 50)};
    plan.keepOldAs = "customers0.dbf";
    // The copy ignores the view. Deleted b is dropped, the records hidden by the filter or
    // reordered by the tag all come across, and the new Email field starts empty.
    t.rebuild(plan);

    EXPECT_EQ(t.fieldCount(), 4);
    t.setFiltered(false);
    t.selectIndexTag("");
    EXPECT_EQ(column(t, 0), (QStringList{"a", "c", "d"}));
    EXPECT_EQ(column(t, 2), (QStringList{"memo a", QString(700, u'c'), "memo d"}));
    EXPECT_EQ(column(t, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(t.physicalRecordCount(), 3u);
    // Memos are packed: 1 + 1 + 2 + 1 blocks behind block 0.
    EXPECT_EQ(QFileInfo(path("customers.dbt")).size(), 5 * 512);
    // Block 1 holds memo a, blocks 2 and 3 the 700 characters, and block 4 memo d, so the next
    // free block number at offset 0 is 5.
    EXPECT_EQ(le32(readAll(path("customers.dbt")), 0), 5u);
    // The old table is kept under the planned name at its original size, with its memo file beside
    // it, and the work files are gone.
    EXPECT_EQ(QFileInfo(path("customers0.dbf")).size(), sizeBefore);
    EXPECT_TRUE(QFileInfo::exists(path("customers0.dbt")));
    EXPECT_FALSE(QFileInfo::exists(path("temp.dbf")));
    EXPECT_FALSE(QFileInfo::exists(path("temp.dbt")));

    // A second rebuild finds the kept name taken: the old file just goes.
    const QByteArray kept = readAll(path("customers0.dbf"));
    // sourceFields picks the old field for each new field by position, so new column 0 takes old
    // column 1.
    plan.sourceFields = {1, 0, 2, 3};  // swap the first two columns
    t.rebuild(plan);
    EXPECT_EQ(column(t, 0), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(column(t, 1), (QStringList{"a", "c", "d"}));
    // The kept name already exists, so the first generation stays as it was and this rebuild keeps
    // no copy.
    EXPECT_EQ(readAll(path("customers0.dbf")), kept);
}

TEST_F(TableAccess, ReplacingATableIsRefusedWhileAnotherHandleHasItOpen)
{
    Table t, other;
    makeTable(t, "t.dbf", nameFields(), {{"a", "1"}});
    prepare(other, "t.dbf", nameFields());
    other.open();
    const QByteArray before = readAll(path("t.dbf"));

    Table::RebuildPlan plan;
    plan.fields = {Field::character("Name", 20)};
    // Both the rebuild and a fresh create need the file to themselves. They fail while other has
    // it open, and neither the table nor a work file is touched.
    EXPECT_EQ(errorOf([&] { t.rebuild(plan); }), "Exclusive access is required for this operation.");
    EXPECT_EQ(errorOf([&] { Table c; prepare(c, "t.dbf", nameFields()); c.create(); }),
              "Exclusive access is required for this operation.");
    EXPECT_EQ(readAll(path("t.dbf")), before);
    EXPECT_FALSE(QFileInfo::exists(path("temp.dbf")));
    // Both handles still work after the refusal.
    t.insert();
    t.setFieldText(0, "b");
    t.post();
    EXPECT_EQ(column(other, 0), (QStringList{"a", "b"}));

    other.close();
    // Once other is closed, the same plan succeeds, widening Name to 20 characters with both rows
    // kept.
    t.rebuild(plan);
    EXPECT_EQ(t.field(0).length, 20);
    EXPECT_EQ(column(t, 0), (QStringList{"a", "b"}));
}

TEST_F(TableAccess, AppendWritesHeaderCountAndEndMarker)
{
    Table t;
    makeTable(t, "t.dbf", nameFields());
    t.appendRecord();
    t.edit();
    t.setFieldText(0, "x");
    t.post();
    t.appendRecord();
    const QByteArray b = readAll(path("t.dbf"));
    EXPECT_EQ(le32(b, 4), 2u);
    // Each record is 21 bytes, one flag plus two ten-character fields. The file is therefore the
    // header, two records and one end marker.
    EXPECT_EQ(b.size(), le16(b, 8) + 2 * 21 + 1);
    EXPECT_EQ(b.right(1), QByteArray("\x1A"));
    // The first record is a blank flag, then x padded with spaces to the two field widths.
    EXPECT_EQ(b.mid(le16(b, 8), 21), QByteArray(" x") + QByteArray(19, ' '));
    EXPECT_EQ(column(t, 0), (QStringList{"x", ""}));
}

TEST_F(TableAccess, DuplicateFieldNamesAreMadeUnique)
{
    Table t;
    makeTable(t, "t.dbf", {Field::character("Name", 5), Field::character("name", 5), Field::character("NAME", 5)},
              {{"1", "2", "3"}});
    EXPECT_EQ(t.field(1).name, "NAME2");
    EXPECT_EQ(t.field(2).name, "NAME3");
    // Field lookup by name ignores case and finds the renamed third field.
    EXPECT_EQ(t.fieldText(QStringLiteral("name3")), "3");
}

// FAT sticks and some shares have no hard links: new tables, their memo
// files and the kept generation must still be made.
TEST_F(TableAccess, FolderWithoutHardLinksStillCreatesAndKeepsGenerations)
{
    // Every link call in the test folder fails with EPERM for as long as this object lives.
    const SimulatedFault noLinks(SimulatedFault::Call::Link, dir.path().toStdString(), EPERM);
    Table t;
    prepare(t, "customers.dbf", fixtures::addressFields());
    EXPECT_EQ(t.openOrCreate(), Table::OpenOutcome::Created);
    t.insert();
    t.setFieldText(0, "a");
    t.setFieldText(2, "memo a");
    t.post();
    const QByteArray oldTable = readAll(path("customers.dbf"));
    const QByteArray oldMemo = readAll(path("customers.dbt"));

    Table::RebuildPlan plan;
    plan.fields = fixtures::addressFields() << Field::character("Email", 50);
    plan.keepOldAs = "customers0.dbf";
    t.rebuild(plan);
    // The fault was hit, yet the rebuild still kept both old files byte for byte.
    EXPECT_GT(noLinks.hits(), 0);
    EXPECT_EQ(column(t, 2), QStringList{"memo a"});
    EXPECT_EQ(readAll(path("customers0.dbf")), oldTable);
    EXPECT_EQ(readAll(path("customers0.dbt")), oldMemo);

    // A memo file lost meanwhile is made again on the next memo written.
    t.close();
    ASSERT_TRUE(QFile::remove(path("customers.dbt")));
    t.open();
    t.first();
    t.edit();
    t.setFieldText(2, "memo neu");
    t.post();
    EXPECT_EQ(column(t, 2), QStringList{"memo neu"});
}

// Another workstation's rebuild may be writing its work file right now.
TEST_F(TableAccess, RebuildNeverTouchesAnotherWorkFile)
{
    Table t;
    makeTable(t, "orders.dbf", nameFields(), {{"a", "1"}});
    writeAll(path("temp.dbf"), "someone else's copy");
    Table::RebuildPlan plan;
    plan.fields = {Field::character("Name", 20)};
    // The rebuild succeeds without using or removing the existing temp.dbf.
    t.rebuild(plan);
    EXPECT_EQ(readAll(path("temp.dbf")), "someone else's copy");
    EXPECT_EQ(column(t, 0), QStringList{"a"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no work file left behind";
}

// When the table cannot be replaced, the old table must keep its own memos.
TEST_F(TableAccess, FailedRenameDuringARebuildKeepsTheOldPair)
{
    Table t;
    makeTable(t, "customers.dbf", fixtures::addressFields(), {{"a", "1", "memo a"}, {"b", "2", QString(700, u'b')}});
    t.first();
    t.deleteRecord();  // the copy's memo blocks then differ from the old ones
    const QByteArray oldTable = readAll(path("customers.dbf"));
    const QByteArray oldMemo = readAll(path("customers.dbt"));

    Table::RebuildPlan plan;
    plan.fields = fixtures::addressFields();
    {
        // Renames onto /customers.dbf fail with EIO while this block lasts, and the rebuild
        // reports a write failure.
        const SimulatedFault renameFails(SimulatedFault::Call::Rename, "/customers.dbf", EIO);
        EXPECT_EQ(errorOf([&] { t.rebuild(plan); }), DbfError::writeFailed().text());
    }
    EXPECT_EQ(readAll(path("customers.dbf")), oldTable);
    EXPECT_EQ(readAll(path("customers.dbt")), oldMemo);
    // The handle still reads the old pair: live record b with its 700-character memo.
    EXPECT_EQ(column(t, 2), QStringList{QString(700, u'b')});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no work file left behind";
}

TEST_F(TableAccess, HostileStateFromOtherFilesIsNotTrusted)
{
    // A tag made on a wide table must not point past the fields of a
    // narrower table opened later with the same object.
    Table t;
    makeTable(t, "wide.dbf", {Field::character("A", 5), Field::character("B", 5), Field::character("C", 5)},
              {{"1", "2", "z"}, {"3", "4", "y"}});
    t.addIndexTag("BYC", "C");
    t.close();
    Table narrow;
    makeTable(narrow, "narrow.dbf", {Field::character("A", 5)}, {{"x"}});
    narrow.close();
    t.setFileName("narrow.dbf");
    t.open();
    // Tags belong to the file they were made on. After switching to narrow.dbf none is listed, and
    // selecting BYC fails.
    EXPECT_TRUE(t.indexNames().isEmpty());
    EXPECT_NE(errorOf([&] { t.selectIndexTag("BYC"); }), "");
    t.close();
    t.setFileName("wide.dbf");
    t.open();
    t.addIndexTag("BYC", "C");
    t.selectIndexTag("BYC");
    // Reopening wide.dbf and adding the tag again orders column C as y, z.
    EXPECT_EQ(column(t, 2), (QStringList{"y", "z"}));

    // A record count in the header far beyond the file: the append goes to
    // the end of the records, not gigabytes away.
    QFile file(path("wide.dbf"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(4);
    file.write(QByteArray("\xF0\xFF\xFF\x7F", 4));
    file.close();
    t.selectIndexTag("");
    t.insert();
    t.setFieldText(0, "5");
    t.post();
    const QByteArray b = readAll(path("wide.dbf"));
    // The appended record lands after the two real ones, and the header count is set to 3. The
    // file holds the header, three 16-byte records (a flag plus three five-character fields) and
    // the end marker.
    EXPECT_EQ(b.size(), le16(b, 8) + 3 * 16 + 1);
    EXPECT_EQ(le32(b, 4), 3u);
    EXPECT_EQ(column(t, 0), (QStringList{"1", "3", "5"}));
}

}  // namespace
