#pragma once

#include "core/app/workspace.h"
#include "core/transfer/transfer_settings.h"

#include <QStringList>

#include <optional>

namespace morvane::transfer {

// The kinds of backup, each with its file extension: ".bck" the article
// file, ".bok" options.dat, ".bbk" the warehouse's booking journal table,
// ".bvk" its linked-article table, ".bre" the per-user settings file.
enum class BackupKind { Articles, Options, Journal, Links, Settings };

QString backupExtension(BackupKind kind);
// "articles", "options", "journal", "links", "settings".
std::optional<BackupKind> backupKindNamed(const QString &name);

enum class BackupResult {
    Done,
    AccessRefused,  // another workstation holds the article file's write phase
    NotABackup,     // the file is not a complete backup of this kind; nothing changed
    TableInUse,     // another program or workstation has the table open; nothing changed
    Failed,         // a read or write failed (see the errors); the old files stay
};

struct BackupOutcome {
    BackupResult result = BackupResult::Failed;
    QStringList errors;  // every error, with the file it concerns
    bool ok() const { return result == BackupResult::Done; }
};

// Writes the backup in one step (a failed write leaves no short file). The
// tables are copied under their header lock, so no half-appended record is
// copied. `settingsPath` is the per-user settings file.
BackupOutcome makeBackup(app::Workspace &ws, BackupKind kind, const QString &target,
                         const QString &settingsPath = perUserSettingsPath());

// Puts a backup back without asking (the window asks message 19 first).
// The backup is checked whole before anything changes. Articles: read and
// saved inside one write phase. Options: replace options.dat and load it.
// Tables: only while no other handle has the table open (whole-table lock);
// the copy goes to a work name that replaces the table in one rename, and a
// production index of the old table is removed. Settings: the file is
// replaced in one step; the windows take the states over afterwards.
BackupOutcome restoreBackup(app::Workspace &ws, BackupKind kind, const QString &source,
                            const QString &settingsPath = perUserSettingsPath());

// Whether `bytes` are a complete backup of `kind` (the checks restore makes).
bool isCompleteBackup(BackupKind kind, QByteArrayView bytes);

// The table file's bytes, read while its header lock is held.
std::optional<QByteArray> readTableLocked(const QString &tablePath, QString *error);

}  // namespace morvane::transfer
