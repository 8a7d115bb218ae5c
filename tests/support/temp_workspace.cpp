/*
 * Helpers for tests that need a data folder: they build a workspace whose three folders are all
 * one folder, save its article file, read every file of a folder back, and read or write single
 * files raw. Comparing raw bytes before and after an operation shows whether it changed anything
 * on disk.
 */
#include "support/temp_workspace.h"

#include "core/articles/article_io.h"
#include "core/base/clock.h"

#include <QDir>
#include <QFile>

namespace morvane::test {

bool saveDataFolder(const QString &folder, const std::function<void(app::Workspace &)> &fill)
{
    base::SystemClock clock;
    base::ScriptedPrompter prompter;
    // A folder given without a trailing slash gets one, so the workspace gets the same folder form
    // the TempWorkspace constructor builds from dir.path().
    const QString path = folder.endsWith(u'/') ? folder : folder + u'/';
    app::Workspace ws(app::Folders{path, path, path}, clock, prompter);
    fill(ws);
    // Only SaveResult::Saved counts as success; any other result of SaveFile gives false.
    return articles::SaveFile(ws) == articles::SaveResult::Saved;
}

TempWorkspace::TempWorkspace() : clock(QDateTime(QDate(2026, 12, 11), QTime(12, 0)))
{
    const QString folder = dir.path() + u'/';
    ws = std::make_unique<app::Workspace>(app::Folders{folder, folder, folder}, clock, prompter);
}

QMap<QString, QByteArray> TempWorkspace::folderBytes() const
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        files.insert(name, readAll(path(name)));
    return files;
}

articles::Article makeArticle(const QString &name, std::initializer_list<std::pair<int, QString>> fields)
{
    articles::Article a;
    a.name = name;
    for (const auto &[k, v] : fields)
        a.setField(k, v);
    return a;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, so a caller can't tell a missing file
    // from an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed open writes nothing and reports nothing.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

}  // namespace morvane::test
