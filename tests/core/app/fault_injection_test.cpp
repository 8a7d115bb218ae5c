/*
 * Runs five operations that change the data folder under injected faults and checks that failure
 * leaves every byte where it was. The faults are an unreadable target file, a read-only folder, a
 * zero file-size limit, a failing rename and failing hard links. For each row a fresh folder is
 * seeded and the fault applied. The operation then runs in a child process whose scripted prompter
 * expects the listed message numbers. Snapshots of all files taken before and after are compared.
 * Only the table rebuild without hard links is expected to succeed; it must replace the table,
 * keep the old file as customers0.dbf and leave no work files behind.
 */
#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/table.h"
#include "core/settings/options_store.h"
#include "core/settings/users.h"

#include "support/child_process.h"
#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using namespace morvane;
using morvane::test::SimulatedFault;

namespace {

enum class Fault { UnreadableFile, ReadOnlyFolder, FullDisk, RenameFails, NoHardLinks };

// Gives the text shown by SCOPED_TRACE; the empty string is reached only by a value outside the
// enum.
const char *faultName(Fault f)
{
    switch (f) {
    case Fault::UnreadableFile: return "unreadable file";
    case Fault::ReadOnlyFolder: return "read-only folder";
    case Fault::FullDisk: return "full disk";
    case Fault::RenameFails: return "rename fails";
    case Fault::NoHardLinks: return "no hard links";
    }
    return "";
}

// Every file of the folder, hidden work files included.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Hidden files are listed too, so a leftover work file starting with a dot makes the snapshots
    // differ.
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, test::readAll(QDir(folder).filePath(name)));
    return files;
}

// A data folder with one file of each kind the operations below change.
void seed(test::TempWorkspace &t)
{
    t.ws->articles = {test::makeArticle(QStringLiteral("Schraube"))};
    ASSERT_EQ(articles::SaveFile(*t.ws), articles::SaveResult::Saved);
    settings::OptionsStore::LoadOptions(*t.ws);
    ASSERT_TRUE(settings::OptionsStore::SaveOptions(*t.ws));
    settings::User anna;
    anna.name = QStringLiteral("Anna");
    ASSERT_EQ(settings::SaveBenutzer(t.dir.path() + u'/', {anna}), settings::UsersSaveResult::Saved);
    t.ws->translator.translate(QStringLiteral("Lager"));
    ASSERT_TRUE(t.ws->saveDictionaryIfChanged());
    // The table gets one record with a name and a memo, so the rebuild below can check that the
    // memo text survives.
    dbase::Table table;
    table.setFolder(t.dir.path());
    table.setFileName(QStringLiteral("customers.dbf"));
    table.setFieldList({dbase::Field::character("Name", 20), dbase::Field::memo("Memo")});
    table.create();
    table.open();
    table.insert();
    table.setFieldText(0, QStringLiteral("Alpha"));
    table.setFieldText(1, QStringLiteral("Notiz"));
    table.post();
}

// One operation in a fresh workspace of the child: true when it reported
// success. Messages go to the prompter.
struct Operation {
    const char *name;
    const char *file;  // the file it changes
    // Runs against the child's own Workspace and returns true only when the operation reported
    // success.
    std::function<bool(app::Workspace &)> run;
};

const Operation operations[] = {
    {"article change", "lager.dat",
     [](app::Workspace &ws) {
         articles::OpenFile(ws);
         // The new article is added inside the write phase, and only the Saved outcome counts as
         // success.
         return articles::SharedAccess::inWritePhase(ws, [&] {
                    ws.articles.push_back(test::makeArticle(QStringLiteral("neu")));
                    return true;
                }) == articles::SharedAccess::Change::Saved;
     }},
    {"options save", "options.dat",
     [](app::Workspace &ws) {
         settings::OptionsStore::LoadOptions(ws);
         ws.options.defaultVat = 7;
         return settings::OptionsStore::SaveOptions(ws);
     }},
    {"user management", "users.dat",
     [](app::Workspace &ws) {
         // base is what is on disk and ours adds "Bert"; both go to saveUsersMerged.
         const settings::UserList base = settings::LoadBenutzer(ws.folders.progpath);
         settings::UserList ours = base;
         ours.emplace_back().name = QStringLiteral("Bert");
         return settings::saveUsersMerged(ws.folders.progpath, base, ours) == settings::UsersSaveResult::Saved;
     }},
    {"dictionary", "translate.dat",
     [](app::Workspace &ws) {
         ws.loadDictionary();
         // Translating a text not yet known changes the dictionary, so saveDictionaryIfChanged has
         // something to write.
         ws.translator.translate(QStringLiteral("Ein neuer Text"));
         return ws.saveDictionaryIfChanged();
     }},
    {"table rebuild", "customers.dbf",
     [](app::Workspace &ws) {
         dbase::Table t;
         t.setFolder(ws.folders.progpath);
         t.setFileName(QStringLiteral("customers.dbf"));
         // DbfError is caught, so the child prints its text to stderr and reports failure instead
         // of ending on the exception.
         try {
             t.open();
             dbase::Table::RebuildPlan plan;
             plan.fields = {dbase::Field::character("Name", 20), dbase::Field::memo("Memo"),
                            dbase::Field::character("Ort", 20)};
             // The previous table is kept under this name, which the succeeding row compares with
             // the seeded bytes.
             plan.keepOldAs = QStringLiteral("customers0.dbf");
             t.rebuild(plan);
             // Field 1 is the memo in the new layout, so reading "Notiz" shows the memo survived
             // the rebuild.
             return t.fieldText(1) == QStringLiteral("Notiz");
         } catch (const dbase::DbfError &e) {
             std::fprintf(stderr, "%s\n", qPrintable(e.text()));
             return false;
         }
     }},
};

struct Row {
    int operation;  // index into operations
    Fault fault;
    bool succeeds;
    std::vector<int> messages;  // message numbers shown, in order
};

}  // namespace

// Each operation under each fault: the files stay byte for byte as they were
// unless the operation said it succeeded, and the user reads the right message.
TEST(FaultInjection, FilesStayAsTheyWereUnlessTheOperationSucceeded)
{
    // Message 12 or 13 is expected where listed, once per entry. The article change on an
    // unreadable file expects 13 twice, user management expects no message in any row, and the
    // rebuild has no unreadable-file row.
    const Row rows[] = {
        {0, Fault::UnreadableFile, false, {13, 13}},
        {0, Fault::ReadOnlyFolder, false, {12}},
        {0, Fault::FullDisk, false, {12}},
        {0, Fault::RenameFails, false, {12}},
        {1, Fault::UnreadableFile, false, {13}},
        {1, Fault::ReadOnlyFolder, false, {12}},
        {1, Fault::FullDisk, false, {12}},
        {1, Fault::RenameFails, false, {12}},
        {2, Fault::UnreadableFile, false, {}},
        {2, Fault::ReadOnlyFolder, false, {}},
        {2, Fault::FullDisk, false, {}},
        {2, Fault::RenameFails, false, {}},
        {3, Fault::UnreadableFile, false, {13}},
        {3, Fault::ReadOnlyFolder, false, {}},
        {3, Fault::FullDisk, false, {}},
        {3, Fault::RenameFails, false, {}},
        {4, Fault::ReadOnlyFolder, false, {}},
        {4, Fault::FullDisk, false, {}},
        {4, Fault::RenameFails, false, {}},
        {4, Fault::NoHardLinks, true, {}},
    };
    for (const Row &row : rows) {
        const Operation &op = operations[row.operation];
        SCOPED_TRACE(std::string(op.name) + ", " + faultName(row.fault));
        test::TempWorkspace t;
        seed(t);
        const QString target = t.path(QString::fromLatin1(op.file));
        test::ChildLimits limits;
        std::optional<SimulatedFault> simulated;
        // The unprivileged child may open every file for writing, as the
        // user of a shared folder can; only the fault stands in its way.
        for (const QString &name : QDir(t.dir.path()).entryList(QDir::Files))
            QFile::setPermissions(t.path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                    | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
        switch (row.fault) {
        case Fault::UnreadableFile:
            // Everyone may work in the folder, but the target loses all permissions, so the child
            // cannot even read it.
            test::openToEveryone(t.dir.path());
            QFile::setPermissions(target, {});
            break;
        case Fault::ReadOnlyFolder:
            // Only the owner may write in the folder; others may only list and enter it.
            QFile::setPermissions(t.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther);
            break;
        case Fault::FullDisk:
            test::openToEveryone(t.dir.path());
            // With a file-size limit of zero in the child, any write that makes a file grow fails,
            // as on a full disk.
            limits.fileSizeLimit = 0;
            break;
        case Fault::RenameFails:
            test::openToEveryone(t.dir.path());
            // Only a rename whose path ends in "/" plus the operation's file fails, with EIO.
            simulated.emplace(SimulatedFault::Call::Rename, "/" + std::string(op.file), EIO);
            break;
        case Fault::NoHardLinks:
            test::openToEveryone(t.dir.path());
            // Every hard link under the data folder fails with EPERM, and yet the rebuild must
            // still succeed.
            simulated.emplace(SimulatedFault::Call::Link, t.dir.path().toStdString(), EPERM);
            break;
        }
        const auto before = snapshot(t.dir.path());

        // The child returns 1 when the reported outcome is wrong, 2 when the messages differ, and
        // 0 otherwise.
        const int child = test::runInChild(
            [&] {
                base::ScriptedPrompter prompter;
                for (int m : row.messages)
                    prompter.expectInform(m);
                // The child builds its own Workspace on the same folders and clock with its own
                // prompter, so the messages are checked inside the child.
                app::Workspace ws(t.ws->folders, t.clock, prompter);
                const bool succeeded = op.run(ws);
                if (succeeded != row.succeeds) {
                    std::fprintf(stderr, "reported %s\n", succeeded ? "success" : "failure");
                    return 1;
                }
                // finished() requires every expected message to have been shown, and failures()
                // lists any that went wrong.
                if (!prompter.failures().isEmpty() || !prompter.finished()) {
                    std::fprintf(stderr, "messages: %s\n", qPrintable(prompter.failures().join(u'\n')));
                    return 2;
                }
                return 0;
            },
            limits);
        EXPECT_EQ(child, 0);
        // The owner gets the folder and the target back, so the parent can take the snapshot, the
        // unreadable file included.
        QFile::setPermissions(t.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        const auto after = snapshot(t.dir.path());
        if (!row.succeeds) {
            EXPECT_EQ(after, before);
        } else {
            // On success the table's bytes changed, and customers0.dbf holds exactly the bytes it
            // had before the rebuild.
            EXPECT_NE(after.value(QString::fromLatin1(op.file)), before.value(QString::fromLatin1(op.file)));
            EXPECT_EQ(after.value(QStringLiteral("customers0.dbf")), before.value(QString::fromLatin1(op.file)))
                << "the old generation is kept";
            // No name may start with a dot or "temp" afterwards.
            for (auto it = after.constBegin(); it != after.constEnd(); ++it)
                EXPECT_FALSE(it.key().startsWith(u'.') || it.key().startsWith(QStringLiteral("temp")))
                    << "work file left: " << it.key().toStdString();
        }
    }
}
