/*
 * Makes and restores the five kinds of backup. makeBackup reads each source: the article file
 * through the shared save, options.dat, the two dBase tables under their header lock, and the
 * per-user settings file wrapped with its size and an end line. It then writes the target in one
 * AtomicFile step. restoreBackup reads the whole backup and checks it with isCompleteBackup before
 * changing anything. It then puts it back: articles inside a write phase, options by writing and
 * reloading them, and tables only under the whole-table lock, with the old production index
 * removed. Every failure becomes a BackupOutcome through failed(), and its message names the file.
 */
#include "core/transfer/backups.h"

#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/base/atomic_file.h"
#include "core/booking/journal.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/file_handle.h"
#include "core/dbase/table.h"
#include "core/dbase/table_header.h"
#include "core/settings/options_file.h"
#include "core/settings/options_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace morvane::transfer {

namespace {

// The settings backup: a first line naming it, the settings file's size,
// its bytes, and a closing line, so that a cut anywhere is noticed.
constexpr char kSettingsMagic[] = "Morvane Einstellungen 1\r\n";
// Eight bytes; it must sit exactly `size` bytes after the size line.
constexpr char kSettingsEnd[] = "\r\nEnde\r\n";

// Example: an ini of the 5 bytes "a=1\r\n" gives the first line, "5\r\n", those 5 bytes, then the
// end line.
QByteArray settingsBackupBytes(const QByteArray &ini)
{
    QByteArray out(kSettingsMagic);
    out += QByteArray::number(ini.size()) + "\r\n";
    out += ini;
    out += kSettingsEnd;
    return out;
}

std::optional<QByteArray> settingsFromBackup(QByteArrayView bytes)
{
    const QByteArrayView magic(kSettingsMagic);
    if (!bytes.startsWith(magic))
        return std::nullopt;
    bytes = bytes.sliced(magic.size());
    const qsizetype eol = bytes.indexOf("\r\n");
    // The size line must be one to twelve characters long; an empty or longer line is rejected
    // before parsing.
    if (eol < 1 || eol > 12)
        return std::nullopt;
    bool ok = false;
    const qint64 size = bytes.first(eol).toLongLong(&ok);
    const QByteArrayView end(kSettingsEnd);
    // After the size line the rest must be exactly size + 8 bytes. Example: "5\r\n" has eol 1, so
    // bytes.size() - 3 must equal 13; a missing or extra byte anywhere fails.
    if (!ok || size < 0 || bytes.size() - eol - 2 != size + end.size())
        return std::nullopt;
    bytes = bytes.sliced(eol + 2);
    // The length alone is not enough, because the end line itself must be intact.
    if (!bytes.endsWith(end))
        return std::nullopt;
    return bytes.first(size).toByteArray();
}

// dBase field names as the tables of each kind hold them (stored in capitals,
// ten characters at most). Older journals have fewer fields.
QStringList expectedFieldNames(BackupKind kind)
{
    QStringList names;
    if (kind == BackupKind::Journal) {
        for (const dbase::Field &f : booking::journalFields())
            names << f.name.left(10).toUpper();
    } else {
        // The link table's fields, in their stored order; their count must match exactly.
        names = {QStringLiteral("ART.NO"), QStringLiteral("LINKTO.NO."), QStringLiteral("RATIO"), QStringLiteral("MODE")};
    }
    return names;
}

bool isCompleteTable(BackupKind kind, QByteArrayView bytes)
{
    dbase::TableHeader h;
    try {
        // parse throws DbfError on a header it cannot read, and that counts as incomplete.
        h = dbase::TableHeader::parse(bytes, bytes.size());
    } catch (const dbase::DbfError &) {
        return false;
    }
    // Only the table file is kept in the backup: a table with memos would
    // come back without them.
    if (h.hasMemo())
        return false;
    const QStringList expected = expectedFieldNames(kind);
    // A journal may hold only a leading prefix of today's fields; the link table needs all four.
    const bool partial = kind == BackupKind::Journal;
    if (h.fields.size() > expected.size() || (!partial && h.fields.size() != expected.size()))
        return false;
    for (qsizetype i = 0; i < h.fields.size(); ++i) {
        if (h.fields[i].name.toUpper() != expected[i])
            return false;
    }
    // Example: header 322 bytes, 10 records of 50 bytes gives 822; 823 is accepted only with the
    // end-of-file byte.
    const qint64 records = qint64(h.headerLength) + qint64(h.storedRecordCount) * h.recordLength;
    if (bytes.size() == records)
        return true;
    return bytes.size() == records + 1 && bytes.back() == dbase::TableHeader::kEndOfFile;
}

int fullOptionGroups()
{
    // Computed once: the number of groups a complete options file has, found by serializing
    // default options and parsing them back with a local dictionary.
    static const int count = [] {
        i18n::Dictionary scratch;
        return settings::OptionsFile::parse(settings::OptionsFile::serialize(settings::Options(), scratch), scratch)
            .groupsRead;
    }();
    return count;
}

std::optional<QByteArray> readWhole(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // The error is checked after readAll, so a read that stops partway fails instead of returning
    // short bytes.
    if (file.error() != QFileDevice::NoError) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    return bytes;
}

BackupOutcome failed(const QString &error, BackupResult result = BackupResult::Failed)
{
    BackupOutcome out;
    out.result = result;
    if (!error.isEmpty())
        out.errors << error;
    return out;
}

BackupOutcome written(const QString &target, QByteArrayView bytes)
{
    const base::AtomicFile::Result r = base::AtomicFile::write(target, bytes);
    if (!r)
        return failed(target + QStringLiteral(": ") + r.error);
    return {BackupResult::Done, {}};
}

QString tablePath(const app::Workspace &ws, BackupKind kind)
{
    // Called only for Journal and Links; any other kind gets the links table.
    return ws.dataFile(kind == BackupKind::Journal ? ws.files.buchungendbf : ws.files.linksdbf);
}

BackupOutcome restoreTable(const QString &path, const QByteArray &bytes)
{
    // Whoever has the table open holds a shared lock inside the table's
    // lock range; the whole-table lock is refused while one does, and it
    // keeps new openers waiting until the new file is in place.
    dbase::FileHandle current;
    // Missing: no lock is needed and the write creates the table. Opened: `current` keeps the
    // whole-table lock until the function returns, so the lock covers the write and the index
    // removal.
    switch (current.open(path)) {
    case dbase::FileHandle::OpenResult::Missing:
        break;
    case dbase::FileHandle::OpenResult::Failed:
        return failed(path + QStringLiteral(": cannot be opened"));
    case dbase::FileHandle::OpenResult::Opened:
        if (current.isReadOnly())
            return failed(path + QStringLiteral(": may not be written"));
        if (!current.tryLock(dbase::Table::kTableLockStart, dbase::Table::kTableLockLength))
            return failed(path + QStringLiteral(": in use by another program or workstation"),
                          BackupResult::TableInUse);
        break;
    }
    BackupOutcome out = written(path, bytes);
    if (!out.ok())
        return out;
    // An index of the old table would order the records of another file.
    const QFileInfo info(path);
    const QString index = info.dir().filePath(info.completeBaseName() + QStringLiteral(".mdx"));
    // Both spellings are tried, because the directory may tell case apart.
    for (const QString &name : {index, info.dir().filePath(info.completeBaseName() + QStringLiteral(".MDX"))}) {
        QFile stale(name);
        if (stale.exists() && !stale.remove())
            out.errors << name + QStringLiteral(": ") + stale.errorString();
    }
    // A leftover index turns the result into Failed even though the table is already replaced.
    if (!out.errors.isEmpty())
        out.result = BackupResult::Failed;
    return out;
}

}  // namespace

QString backupExtension(BackupKind kind)
{
    switch (kind) {
    case BackupKind::Articles: return QStringLiteral(".bck");
    case BackupKind::Options: return QStringLiteral(".bok");
    case BackupKind::Journal: return QStringLiteral(".bbk");
    case BackupKind::Links: return QStringLiteral(".bvk");
    case BackupKind::Settings: return QStringLiteral(".bre");
    }
    // Reached only for a value outside the enum.
    return {};
}

std::optional<BackupKind> backupKindNamed(const QString &name)
{
    static const std::pair<const char *, BackupKind> names[] = {
        {"articles", BackupKind::Articles}, {"options", BackupKind::Options}, {"journal", BackupKind::Journal},
        {"links", BackupKind::Links},       {"settings", BackupKind::Settings},
    };
    for (const auto &[text, kind] : names) {
        // The names match exactly, case included.
        if (name == QLatin1String(text))
            return kind;
    }
    return std::nullopt;
}

bool isCompleteBackup(BackupKind kind, QByteArrayView bytes)
{
    switch (kind) {
    case BackupKind::Articles: {
        const auto content = articles::ArticleFile::parse(bytes, articles::ArticleFileSettings());
        // Complete only when it is non-empty, every block was read and none is damaged.
        return !bytes.isEmpty() && content.blocksRead == articles::ArticleFile::kBlockCount && !content.damagedAt;
    }
    case BackupKind::Options: {
        i18n::Dictionary scratch;
        const auto loaded = settings::OptionsFile::parse(bytes, scratch);
        // As many groups as a complete default file, with no damage.
        return loaded.groupsRead == fullOptionGroups() && !loaded.damagedAt;
    }
    case BackupKind::Journal:
    case BackupKind::Links:
        return isCompleteTable(kind, bytes);
    case BackupKind::Settings:
        return settingsFromBackup(bytes).has_value();
    }
    return false;
}

std::optional<QByteArray> readTableLocked(const QString &path, QString *error)
{
    dbase::FileHandle table;
    if (table.open(path) != dbase::FileHandle::OpenResult::Opened) {
        *error = path + QStringLiteral(": cannot be opened");
        return std::nullopt;
    }
    // Appends hold the header lock from the new record to the new count.
    const std::uint64_t headerLock = dbase::Table::kRecordLockBase;
    // A shared lock on a read-only handle, otherwise an exclusive one; either way an append waits
    // until the read is done.
    const bool locked = table.lock(headerLock, 1, table.isReadOnly() ? dbase::FileHandle::LockKind::Shared
                                                                      : dbase::FileHandle::LockKind::Exclusive);
    if (!locked) {
        *error = path + QStringLiteral(": cannot be locked");
        return std::nullopt;
    }
    const qint64 size = table.size();
    QByteArray bytes(size < 0 ? 0 : size, Qt::Uninitialized);
    const qint64 got = size < 0 ? -1 : table.readAt(0, bytes.data(), size);
    // Unlocked straight after the read and before the check, so each path releases it.
    table.unlock(headerLock, 1);
    if (got != size) {
        *error = path + QStringLiteral(": cannot be read");
        return std::nullopt;
    }
    return bytes;
}

BackupOutcome makeBackup(app::Workspace &ws, BackupKind kind, const QString &target, const QString &settingsPath)
{
    QString error;
    switch (kind) {
    case BackupKind::Articles: {
        if (!articles::SharedAccess::IstDBAktuell(ws))
            return failed(ws.articleFilePath() + QStringLiteral(": the list could not be brought up to date"));
        if (articles::SaveFileUnderName(ws, target) != articles::SaveResult::Saved)
            return failed(target + QStringLiteral(": cannot be written"));
        return {BackupResult::Done, {}};
    }
    case BackupKind::Options: {
        const QString path = settings::OptionsStore::path(ws);
        // Without an options.dat yet, the options in memory are backed up instead.
        if (!QFileInfo::exists(path))
            return written(target, settings::OptionsFile::serialize(ws.options, ws.dictionary));
        const auto bytes = readWhole(path, &error);
        return bytes ? written(target, *bytes) : failed(error);
    }
    case BackupKind::Journal:
    case BackupKind::Links: {
        const auto bytes = readTableLocked(tablePath(ws, kind), &error);
        return bytes ? written(target, *bytes) : failed(error);
    }
    case BackupKind::Settings: {
        QByteArray ini;
        // A missing settings file gives a backup of size 0; restoring it writes an empty file.
        if (QFileInfo::exists(settingsPath)) {
            const auto bytes = readWhole(settingsPath, &error);
            if (!bytes)
                return failed(error);
            ini = *bytes;
        }
        return written(target, settingsBackupBytes(ini));
    }
    }
    return failed({});
}

BackupOutcome restoreBackup(app::Workspace &ws, BackupKind kind, const QString &source, const QString &settingsPath)
{
    QString error;
    const auto bytes = readWhole(source, &error);
    if (!bytes)
        return failed(error);
    if (!isCompleteBackup(kind, *bytes))
        return failed(source + QStringLiteral(": not a complete backup of this kind"), BackupResult::NotABackup);

    switch (kind) {
    case BackupKind::Articles: {
        // Putting a backup back is how a damaged article file is mended:
        // it replaces the file whole, so it is not asked about.
        ws.damagedFiles.cleared(ws.articleFilePath());
        bool readOk = false;
        // The lambda's result tells the write phase whether the read succeeded; the Cancelled case
        // is reported as an unreadable source.
        const auto change = articles::SharedAccess::inWritePhase(ws, [&] {
            readOk = articles::readArticleFile(ws, source) == articles::ReadResult::Read;
            return readOk;
        });
        switch (change) {
        case articles::SharedAccess::Change::Saved:
            return {BackupResult::Done, {}};
        case articles::SharedAccess::Change::Refused:
            return failed(ws.markerPath() + QStringLiteral(": another workstation is changing the articles"),
                          BackupResult::AccessRefused);
        case articles::SharedAccess::Change::Cancelled:
            return failed(source + QStringLiteral(": cannot be read"));
        case articles::SharedAccess::Change::IoError:
            return failed(ws.articleFilePath() + QStringLiteral(": cannot be written"));
        }
        return failed({});
    }
    case BackupKind::Options: {
        BackupOutcome out = written(settings::OptionsStore::path(ws), *bytes);
        // Reloads only after a successful write, so memory follows the file.
        if (out.ok())
            settings::OptionsStore::LoadOptions(ws);
        return out;
    }
    case BackupKind::Journal:
    case BackupKind::Links:
        return restoreTable(tablePath(ws, kind), *bytes);
    case BackupKind::Settings:
        // The per-user folder may not exist yet.
        QDir().mkpath(QFileInfo(settingsPath).absolutePath());
        // Holds a value here, because isCompleteBackup ran the same parse.
        return written(settingsPath, *settingsFromBackup(*bytes));
    }
    return failed({});
}

}  // namespace morvane::transfer
