/*
 * Manages a file whose presence alone is the signal. claim creates it only when it is absent and
 * reports whether it was created, already existed or failed. touch creates it if needed, and
 * remove deletes it.
 */
#include "core/base/marker_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace morvane::base {

bool MarkerFile::exists() const
{
    return QFile::exists(path_);
}

MarkerFile::Outcome MarkerFile::claim(QString *error) const
{
    // O_EXCL makes the check and the creation one step, so of two processes claiming at once only
    // one gets Created.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int reason = errno;
        if (reason == EEXIST)
            return Outcome::Exists;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(reason));
        return Outcome::Failed;
    }
    ::close(fd);
    return Outcome::Created;
}

void MarkerFile::touch() const
{
    // Without O_EXCL or O_TRUNC, an existing file is left unchanged, and failures are ignored.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::close(fd);
}

void MarkerFile::remove() const
{
    ::unlink(QFile::encodeName(path_).constData());
}

}  // namespace morvane::base
