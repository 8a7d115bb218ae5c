#include "core/base/work_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace morvane::base {

namespace {

// Host names may hold dots but no "@" and no "/"; the name keeps them as
// they are so a clean-up on the same host recognises its own processes.
QString hostName()
{
    QString host = QSysInfo::machineHostName();
    host.replace(u'/', u'_').replace(u'@', u'_');
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

bool processRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool heldByAnyone(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return true;  // what cannot be looked at is left alone
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

enum class Writer { ThisHostGone, ThisHostRunning, Unknown };

// The suffix after ".<name>." is "<pid>@<host>.XXXXXX", or "XXXXXX" for the
// work files of older versions.
Writer writerOf(const QString &suffix)
{
    const qsizetype at = suffix.indexOf(u'@');
    const qsizetype lastDot = suffix.lastIndexOf(u'.');
    if (at <= 0 || lastDot <= at)
        return Writer::Unknown;
    bool numeric = false;
    const qint64 pid = suffix.left(at).toLongLong(&numeric);
    if (!numeric || suffix.mid(at + 1, lastDot - at - 1) != hostName())
        return Writer::Unknown;
    return processRuns(pid) ? Writer::ThisHostRunning : Writer::ThisHostGone;
}

}  // namespace

QByteArray WorkFiles::pattern(const QString &target)
{
    const QFileInfo info(target);
    const QString name = QStringLiteral(".%1.%2@%3.XXXXXX").arg(info.fileName()).arg(::getpid()).arg(hostName());
    return QFile::encodeName(QDir(info.absolutePath()).filePath(name));
}

void WorkFiles::hold(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A file system without such locks still saves; only an old left-over
    // of another host then waits for its hour.
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

void WorkFiles::removeLeftovers(const QString &target)
{
    const QFileInfo info(target);
    const QString prefix = QStringLiteral(".%1.").arg(info.fileName());
    const QDir folder(info.absolutePath());
    const QDateTime anHourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo &entry : folder.entryInfoList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString suffix = entry.fileName().mid(prefix.size());
        bool gone = false;
        switch (writerOf(suffix)) {
        case Writer::ThisHostGone:
            gone = true;
            break;
        case Writer::ThisHostRunning:
            break;
        case Writer::Unknown:
            // Only names this program makes: an older version's six
            // random characters, or another host's "<pid>@<host>.XXXXXX".
            gone = (suffix.size() == 6 || suffix.contains(u'@')) && entry.lastModified().toUTC() < anHourAgo
                   && !heldByAnyone(entry.absoluteFilePath());
            break;
        }
        if (gone)
            QFile::remove(entry.absoluteFilePath());
    }
}

}  // namespace morvane::base
