#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace morvane::base {

struct LockedResult {
    bool ok = false;
    QString error;  // for the user when !ok
    explicit operator bool() const { return ok; }
    static LockedResult done() { return {true, {}}; }
    static LockedResult failed(QString why) { return {false, std::move(why)}; }
};

// Runs `work` while this process holds the lock file `lockPath` of a shared
// data folder. The lock file is created exclusively under its given name,
// so an older build that only checks whether the name exists still keeps
// out while it is held. A lock left by a crashed process is taken over: at
// once when its holder is known to be gone, otherwise once it is older than
// any real hold. Waits at most `waitMs` for another holder; `work` must not
// wait for a person either (no dialogs while the lock is held).
LockedResult withExclusiveLock(const QString &lockPath, int waitMs, const std::function<LockedResult()> &work);

// A small shared file that is read, changed and saved in one step under
// `lockPath` (a running number). `change` gets the bytes the file holds now
// (nullopt when there is no file yet) and answers the bytes to save, or
// nullopt with `error` set to leave the file alone. The file is replaced
// whole, so a failed write leaves the old content. A file that exists but
// cannot be read is never written over.
using FileChange = std::function<std::optional<QByteArray>(const std::optional<QByteArray> &old, QString *error)>;
LockedResult updateLockedFile(const QString &lockPath, int waitMs, const QString &path, const FileChange &change);

}  // namespace morvane::base
