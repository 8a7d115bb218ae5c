/*
 * Helpers for folder paths: adding a trailing slash, reading the two accepted command-line
 * switches, locating the per-user data folder, and testing whether a folder can be written.
 */
#include "core/app/folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace morvane::app {

QString withTrailingSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    // Only one or two arguments in exactly these forms are recognised; anything else, including an
    // empty path, leaves both unset.
    if (arguments.size() == 1 && arguments[0] == QLatin1String("-showpath"))
        line.showPath = true;
    else if (arguments.size() == 2 && arguments[0] == QLatin1String("-setpath") && !arguments[1].isEmpty())
        line.setPath = withTrailingSlash(arguments[1]);
    return line;
}

QString GetProgramDir(bool create, const QString &fallback)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a writable data location, the fallback is returned as given, with no slash added.
    if (dataHome.isEmpty())
        return fallback;
    const QString folder = withTrailingSlash(dataHome) + QStringLiteral("Korvell/Tessaro/");
    if (create)
        QDir().mkpath(folder);
    return folder;
}

bool canWriteTestFile(const QString &folder)
{
    // A name of its own, created exclusively: a file the user keeps in the
    // folder under any name must survive the test.
    QByteArray name = QFile::encodeName(withTrailingSlash(folder) + QStringLiteral(".test.dat.XXXXXX"));
    // mkostemp replaces the XXXXXX with unique characters and creates the file exclusively.
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The one byte written is the literal's terminating NUL. The file is removed whatever the
    // result.
    const bool written = ::write(fd, "", 1) == 1;
    ::close(fd);
    ::unlink(name.constData());
    return written;
}

}  // namespace morvane::app
