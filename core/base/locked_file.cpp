/*
 * Runs changes to files shared between processes while holding a QLockFile. withExclusiveLock
 * polls for the lock until a deadline and then runs the work. updateLockedFile uses it to read the
 * file, let the caller compute new bytes and save them through AtomicFile, all under the one lock.
 */
#include "core/base/locked_file.h"

#include "core/base/atomic_file.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>

namespace morvane::base {

LockedResult withExclusiveLock(const QString &lockPath, int waitMs, const std::function<LockedResult()> &work)
{
    QLockFile lock(lockPath);
    const QDeadlineTimer deadline(waitMs);
    // One attempt at a time with short sleeps: a hold lasts milliseconds,
    // and the lock's own waiting doubles its sleep up to seconds.
    while (!lock.tryLock(0)) {
        // Any error other than a held lock, such as a folder without write access, fails at once
        // instead of waiting.
        if (lock.error() != QLockFile::LockFailedError)
            return LockedResult::failed(lockPath + QStringLiteral(": the lock file cannot be created here"));
        if (deadline.hasExpired())
            return LockedResult::failed(QStringLiteral("another workstation holds %1")
                                            .arg(QFileInfo(lockPath).fileName()));
        // The random sleep of 1 to 10 ms keeps waiters from retrying in step.
        QThread::msleep(1 + QRandomGenerator::global()->bounded(10));
    }
    // The lock is released when `lock` leaves scope, after `work` has returned.
    return work();
}

LockedResult updateLockedFile(const QString &lockPath, int waitMs, const QString &path, const FileChange &change)
{
    return withExclusiveLock(lockPath, waitMs, [&]() {
        std::optional<QByteArray> old;
        QFile file(path);
        // A missing file leaves `old` empty. A read error returns before `change` runs, so the
        // file is not replaced.
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return LockedResult::failed(path + QStringLiteral(": ") + file.errorString());
            old = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return LockedResult::failed(path + QStringLiteral(": ") + file.errorString());
        }
        QString error;
        const std::optional<QByteArray> bytes = change(old, &error);
        if (!bytes)
            return LockedResult::failed(error);
        if (const auto written = AtomicFile::write(path, *bytes); !written)
            return LockedResult::failed(path + QStringLiteral(": ") + written.error);
        return LockedResult::done();
    });
}

}  // namespace morvane::base
