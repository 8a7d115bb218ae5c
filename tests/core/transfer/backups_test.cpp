/*
 * Tests making and restoring backups of five kinds of data: the article file, the options, the
 * journal table, the links table and a window settings file. The Backups fixture maps each kind to
 * its live file through dataFile, and fill(round) writes different content of every kind, so that
 * a restore can be checked byte for byte against a saved copy. Tests cover a plain restore, the
 * rejection of cut or foreign backup files, restores refused while the table is open, copying that
 * waits on the header lock, and the generations kept by the automatic backup.
 */
#include "core/transfer/backups.h"

#include "core/articles/article_io.h"
#include "core/booking/journal.h"
#include "core/dbase/file_handle.h"
#include "core/dbase/table.h"
#include "core/settings/options_store.h"
#include "core/transfer/automatic_runs.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

#include <atomic>
#include <thread>
#include <QFile>

using namespace morvane;
using namespace morvane::transfer;
using test::makeArticle;
using test::readAll;
using test::s;
using test::writeAll;

namespace {

struct Backups : ::testing::Test {
    // The settings file lives in a "user" subfolder that must exist before anything writes to it.
    Backups()
    {
        ws().format = base::FormatSettings::german();
        settingsPath = t.path(QStringLiteral("user/fensterstatus.ini"));
        QDir().mkpath(t.path(QStringLiteral("user")));
    }
    app::Workspace &ws() { return *t.ws; }
    // Returns the live file that a backup of the given kind copies and a restore overwrites. The
    // settings path comes from the fixture and is not part of the workspace.
    QString dataFile(BackupKind kind)
    {
        switch (kind) {
        case BackupKind::Articles: return ws().articleFilePath();
        case BackupKind::Options: return settings::OptionsStore::path(ws());
        case BackupKind::Journal: return ws().dataFile(ws().files.buchungendbf);
        case BackupKind::Links: return ws().dataFile(ws().files.linksdbf);
        case BackupKind::Settings: return settingsPath;
        }
        return {};
    }
    // Appends one "+" journal record with amount 1. A record number above zero shows that the
    // append succeeded.
    void book(const QString &article)
    {
        booking::JournalRecord r;
        r[booking::JKind] = s("+");
        r[booking::JArticle] = article;
        r[booking::JAmount] = s("1");
        ASSERT_TRUE(booking::appendJournalRecord(ws(), r).recordNumber > 0);
    }
    // Opens the links table, creating it if needed with four character fields, and adds one record
    // that carries set in its first field.
    void makeLinks(const QString &set)
    {
        dbase::Table table;
        table.setFolder(ws().folders.progpath);
        table.setFileName(ws().files.linksdbf);
        table.setFieldList({dbase::Field::character(s("Art.no"), 45), dbase::Field::character(s("Linkto.no."), 45),
                         dbase::Field::character(s("Ratio"), 45), dbase::Field::character(s("Mode"), 1)});
        table.openOrCreate();
        table.insert();
        table.setFieldText(0, set);
        table.post();
    }
    // Puts the data of every kind in place; `round` makes it differ.
    void fill(int round)
    {
        const QString tag = QString::number(round);
        ws().articles = {makeArticle(s("Artikel ") + tag, {{articles::Menge, tag}})};
        ASSERT_EQ(articles::SaveFile(ws()), articles::SaveResult::Saved);
        ws().options.receiptHeader = s("Kopf ") + tag;
        ASSERT_TRUE(settings::OptionsStore::SaveOptions(ws()));
        book(s("Buchung ") + tag);
        makeLinks(s("Set ") + tag);
        writeAll(settingsPath, "[TMainForm]\nValue/Runde=" + tag.toLatin1() + "\n");
    }
    test::TempWorkspace t;
    QString settingsPath;
};

// All five kinds, in the order the loops below use.
constexpr BackupKind kKinds[] = {BackupKind::Articles, BackupKind::Options, BackupKind::Journal, BackupKind::Links,
                                 BackupKind::Settings};

TEST_F(Backups, RestoreGivesBackTheFilesAsTheyWere)
{
    // Round 1 is backed up, then overwritten by round 2, then restored, and each file must come
    // back as it was in round 1.
    fill(1);
    QMap<BackupKind, QByteArray> original;
    for (BackupKind kind : kKinds) {
        original[kind] = readAll(dataFile(kind));
        const QString file = t.path(QStringLiteral("sicherung") + backupExtension(kind));
        const BackupOutcome made = makeBackup(ws(), kind, file, settingsPath);
        ASSERT_TRUE(made.ok()) << made.errors.join(u'\n').toStdString();
    }
    fill(2);
    for (BackupKind kind : kKinds) {
        // Round 2 must really have changed every file, otherwise the restore check below would
        // prove nothing.
        ASSERT_NE(readAll(dataFile(kind)), original[kind]) << int(kind);
        const BackupOutcome restored =
            restoreBackup(ws(), kind, t.path(QStringLiteral("sicherung") + backupExtension(kind)), settingsPath);
        ASSERT_TRUE(restored.ok()) << int(kind) << restored.errors.join(u'\n').toStdString();
        EXPECT_EQ(readAll(dataFile(kind)), original[kind]) << int(kind);
    }
    // What is in memory follows at once.
    EXPECT_EQ(ws().articles.front().name, s("Artikel 1"));
    EXPECT_EQ(ws().options.receiptHeader, s("Kopf 1"));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

// Every cut-off or foreign candidate must be rejected as NotABackup, and afterwards the folder and
// the settings file must be byte-identical to their state before.
TEST_F(Backups, TruncatedOrForeignBackupsChangeNothing)
{
    fill(1);
    QMap<BackupKind, QByteArray> backups;
    for (BackupKind kind : kKinds) {
        const QString file = t.path(QStringLiteral("b") + backupExtension(kind));
        ASSERT_TRUE(makeBackup(ws(), kind, file, settingsPath).ok());
        backups[kind] = readAll(file);
    }
    fill(2);
    const auto before = t.folderBytes();
    const QByteArray settingsBefore = readAll(settingsPath);
    const QString candidate = t.path(QStringLiteral("kandidat"));
    for (BackupKind kind : kKinds) {
        const QByteArray whole = backups[kind];
        QList<QByteArray> wrong;
        // A table without its end-of-file mark still holds every record.
        const bool table = kind == BackupKind::Journal || kind == BackupKind::Links;
        // For the two tables the full file minus its last byte is still a valid backup, so cuts
        // only go up to end.
        const qsizetype end = whole.size() - (table ? 1 : 0);
        // Cut at every byte for the small files, at many places for the rest.
        const qsizetype step = std::max<qsizetype>(1, whole.size() / 300);
        for (qsizetype cut = 0; cut < end; cut += step)
            wrong << whole.first(cut);
        wrong << whole.first(end - 1);
        for (BackupKind other : kKinds) {
            // Every other kind's backup counts as foreign, except that a links backup is not tried
            // as a journal backup.
            if (other != kind && !(kind == BackupKind::Journal && other == BackupKind::Links))
                wrong << backups[other];
        }
        for (const QByteArray &bytes : wrong) {
            writeAll(candidate, bytes);
            const BackupOutcome out = restoreBackup(ws(), kind, candidate, settingsPath);
            ASSERT_EQ(out.result, BackupResult::NotABackup) << int(kind) << " size " << bytes.size();
        }
    }
    // The candidate is removed so that it does not count in the folder comparison.
    QFile::remove(candidate);
    EXPECT_EQ(t.folderBytes(), before);
    EXPECT_EQ(readAll(settingsPath), settingsBefore);
}

TEST_F(Backups, TableRestoreIsRefusedWhileTheTableIsOpenAndDropsAStaleIndex)
{
    fill(1);
    const QString file = t.path(QStringLiteral("b.bbk"));
    ASSERT_TRUE(makeBackup(ws(), BackupKind::Journal, file).ok());
    book(s("danach"));
    const QByteArray current = readAll(dataFile(BackupKind::Journal));
    {
        // While this Table holds the journal open, a restore must be refused and the file left
        // untouched.
        dbase::Table open;
        open.setFolder(ws().folders.progpath);
        open.setFileName(ws().files.buchungendbf);
        open.open();
        EXPECT_EQ(restoreBackup(ws(), BackupKind::Journal, file).result, BackupResult::TableInUse);
        EXPECT_EQ(readAll(dataFile(BackupKind::Journal)), current);
    }
    // A leftover index file beside the journal must be deleted by the restore, since it would no
    // longer match the restored table.
    writeAll(ws().dataFile(QStringLiteral("buchungen.mdx")), "alter Index");
    ASSERT_TRUE(restoreBackup(ws(), BackupKind::Journal, file).ok());
    EXPECT_FALSE(QFile::exists(ws().dataFile(QStringLiteral("buchungen.mdx"))));
    EXPECT_EQ(readAll(dataFile(BackupKind::Journal)), readAll(file));
}

TEST_F(Backups, TableCopyWaitsForAnAppendInProgress)
{
    book(s("eins"));
    const QString journal = dataFile(BackupKind::Journal);
    // An append holds the header lock from the new record to the new count.
    dbase::FileHandle appender;
    ASSERT_EQ(appender.open(journal), dbase::FileHandle::OpenResult::Opened);
    ASSERT_TRUE(appender.lock(dbase::Table::kRecordLockBase, 1));
    std::atomic<bool> copied = false;
    std::optional<QByteArray> copy;
    std::thread copier([&] {
        QString error;
        // readTableLocked runs on a second thread because it blocks while the lock is held.
        copy = readTableLocked(journal, &error);
        copied = true;
    });
    // Within 200 ms the copier must still be waiting. The file read during that time is what the
    // copy must equal once the lock is released.
    QThread::msleep(200);
    EXPECT_FALSE(copied);
    const QByteArray whole = readAll(journal);
    appender.unlock(dbase::Table::kRecordLockBase, 1);
    copier.join();
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, whole);
}

TEST_F(Backups, AutomaticBackupKeepsThePreviousGenerationOnlyWhenThereIsOne)
{
    // Each run writes the article and journal backups to their files. A file already there is
    // first moved to its second copy.
    fill(1);
    AutoBackupSettings a;
    a.articleFile = t.path(QStringLiteral("auto.bck"));
    a.articleSecondCopy = t.path(QStringLiteral("auto2.bck"));
    a.journalFile = t.path(QStringLiteral("auto.bbk"));
    a.journalSecondCopy = t.path(QStringLiteral("auto2.bbk"));
    // The first run has nothing to keep yet: no message 246.
    AutoBackupReport first = runAutoBackup(ws(), a);
    EXPECT_TRUE(first.articlesWritten && first.journalWritten);
    EXPECT_TRUE(first.copyErrors.isEmpty());
    EXPECT_FALSE(QFile::exists(a.articleSecondCopy));
    const QByteArray firstArticles = readAll(a.articleFile);
    const QByteArray firstJournal = readAll(a.journalFile);

    fill(2);
    // The second run keeps the round 1 backups as second copies and writes the current data to the
    // main files.
    runAutoBackup(ws(), a);
    EXPECT_EQ(readAll(a.articleSecondCopy), firstArticles);
    EXPECT_EQ(readAll(a.journalSecondCopy), firstJournal);
    EXPECT_EQ(readAll(a.articleFile), readAll(ws().articleFilePath()));
    EXPECT_EQ(readAll(a.journalFile), readAll(dataFile(BackupKind::Journal)));

    // No articles, no article backup and no second copy.
    ws().articles.clear();
    ASSERT_EQ(articles::SaveFile(ws()), articles::SaveResult::Saved);
    QFile::remove(a.articleSecondCopy);
    const QByteArray kept = readAll(a.articleFile);
    // An empty article list writes no article backup, leaves the previous one as it was and makes
    // no second copy.
    EXPECT_FALSE(runAutoBackup(ws(), a).articlesWritten);
    EXPECT_EQ(readAll(a.articleFile), kept);
    EXPECT_FALSE(QFile::exists(a.articleSecondCopy));

    // Running numbers: a new file per run, no second copy.
    fill(3);
    a.runningNumbers = true;
    // With running numbers each run writes a new numbered file, so after two runs the name
    // numbered 2 exists for both kinds.
    runAutoBackup(ws(), a);
    runAutoBackup(ws(), a);
    EXPECT_TRUE(QFile::exists(t.path(QStringLiteral("auto00002.bck"))));
    EXPECT_TRUE(QFile::exists(t.path(QStringLiteral("auto00002.bbk"))));
    EXPECT_FALSE(QFile::exists(a.articleSecondCopy));
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

}  // namespace
