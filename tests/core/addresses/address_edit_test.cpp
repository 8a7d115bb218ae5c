/*
 * Tests AddressBook::saveEdit against an AddressEdit that holds the shown fields and what the user
 * typed. Each case copies the seeded customer folder into a fresh workspace and, if the case says
 * so, deletes the shown record first. It then replays show and typed and checks the result, the
 * record number given back, and either the rows or that the folder's bytes did not change.
 */
#include "address_fixture.h"

#include "core/addresses/address_edit.h"

using namespace morvane;
using namespace morvane::addresses;
using namespace morvane::addresses::test;

namespace {

using AddressEditTest = AddressFixture;

// Two customers; the window shows the second with its texts, then the user
// types (or does not) and the edit is saved.
TEST_F(AddressEditTest, OnlyWhatTheUserTypedIsWrittenAndIntoTheRecordItWasTypedInto)
{
    // Three named fields and twelve empty ones make 15 fields, as does the new Gamma row with its
    // 14 empty fields.
    const QStringList alpha = QStringList{"Alpha", "Meier", "Hans"} + QStringList(12);
    const QStringList beta = QStringList{"Beta", "Schulz", "Eva"} + QStringList(12);
    add(customers, alpha);
    add(customers, beta);

    QStringList betaNamed = beta;
    betaNamed[1] = "Neumann";
    // record is the record number on screen, or nullopt for the empty form. typed maps a field
    // index to the text entered.
    const struct Case {
        const char *what;
        std::optional<std::uint32_t> record;  // shown
        QMap<int, QString> typed;
        bool deletedMeanwhile;
        RecordResult result;
        QList<QStringList> rows;  // afterwards; empty: the files stay byte for byte
    } cases[] = {
        {"nothing typed", 2, {}, false, RecordResult::Unchanged, {}},
        {"typed what was shown", 2, {{1, "Schulz"}}, false, RecordResult::Unchanged, {}},
        {"typed into the second", 2, {{1, "Neumann"}}, false, RecordResult::Saved, {alpha, betaNamed}},
        {"typed into a record deleted meanwhile", 2, {{1, "Neumann"}}, true, RecordResult::NoRecord, {alpha}},
        {"typed into the empty form", std::nullopt, {{0, "Gamma"}}, false, RecordResult::Saved,
         {alpha, beta, QStringList{"Gamma"} + QStringList(14)}},
    };
    // The folder is captured once after seeding, so every case starts from the same bytes whatever
    // an earlier case saved.
    const auto original = temp.folderBytes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        morvane::test::TempWorkspace other;
        for (const QString &name : original.keys())
            morvane::test::writeAll(other.path(name), original.value(name));
        AddressBook book(*other.ws, AddressKind::Customers);
        ASSERT_EQ(book.InitDataBase(), InitResult::Opened);
        if (c.deletedMeanwhile) {
            // The record is deleted after it was shown but before the save, so saveEdit returns
            // NoRecord and only alpha remains.
            ASSERT_EQ(book.deleteRecord(2), RecordResult::Deleted);
        }
        const auto before = other.folderBytes();

        AddressEdit edit;
        QMap<int, QString> shown;
        // A shown record gets beta's fields in the form; the empty form shows nothing.
        if (c.record)
            for (int f = 0; f < beta.size(); ++f)
                shown.insert(f, beta.at(f));
        edit.show(c.record, shown);
        for (auto it = c.typed.constBegin(); it != c.typed.constEnd(); ++it)
            edit.typed(it.key(), it.value());
        std::uint32_t saved = 0;
        EXPECT_EQ(book.saveEdit(edit, &saved), c.result);
        // When no rows are expected nothing may be written at all, which the byte comparison of
        // the whole folder checks more strictly than rows would.
        if (c.rows.isEmpty()) {
            EXPECT_EQ(other.folderBytes(), before);
            continue;
        }
        EXPECT_EQ(rows(book.table()), c.rows);
        if (c.result == RecordResult::Saved) {
            // A record saved from the empty form must come back as number 3, after the two seeded
            // ones.
            EXPECT_EQ(saved, c.record.value_or(3));
        }
    }
}

}  // namespace
