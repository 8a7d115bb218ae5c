#include "core/articles/article_io.h"

#include "core/articles/article_file.h"
#include "core/articles/column_renaming.h"
#include "core/articles/shared_access.h"
#include "core/base/atomic_file.h"

#include <QFile>
#include <QFileInfo>

namespace morvane::articles {

namespace {

bool isOwnFile(const app::Workspace &ws, const QString &path)
{
    return QFileInfo(path).absoluteFilePath() == QFileInfo(ws.articleFilePath()).absoluteFilePath();
}

}  // namespace

void informUnreadable(app::Workspace &ws, const QString &path, const QString &reason)
{
    ws.inform(13, base::Icon::Error, path, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}

SaveResult writeArticleFile(app::Workspace &ws, const QString &path)
{
    const auto written = ArticleFile::save(path, ws.articles, ws.articleSettings,
                                           ColumnRenaming::collect(ws.dictionary, ws.translator.language()),
                                           ColumnRenaming::collectSlots(ws.dictionary));
    if (!written) {
        ws.inform(12, base::Icon::Error, path, QStringLiteral("\n") + written.error);
        return SaveResult::IoError;
    }
    if (isOwnFile(ws, path))
        ws.kownfileage = SharedAccess::fileAge(path);
    return SaveResult::Saved;
}

ReadResult readArticleFile(app::Workspace &ws, const QString &path, QString *error)
{
    const bool exists = QFile::exists(path);
    std::optional<ArticleFileContent> read;
    QString reason;
    if (exists)
        read = ArticleFile::read(path, ws.articleSettings, &reason, &ws.articles);
    const bool ownFile = isOwnFile(ws, path);
    if (exists && !read) {
        // The list in memory no longer matches the file: until a read
        // succeeds, every change must be refused, or the next save would
        // replace the file with a stale or empty list.
        if (ownFile) {
            ws.kownfileage = base::FileStamp::unknown();
            ws.articleReadFailure = reason.isEmpty() ? QStringLiteral("?") : reason;
        }
        if (error)
            *error = reason;
        return ReadResult::Unreadable;
    }
    // The age is always that of the warehouse's own file, also when a backup
    // was read, so the change detection compares against the right file.
    ws.kownfileage = SharedAccess::fileAge(ws.articleFilePath());
    if (ownFile)
        ws.articleReadFailure.clear();
    if (!exists) {
        if (ownFile)
            ws.damagedFiles.cleared(path);
        return ReadResult::Missing;
    }

    ArticleFileContent &content = *read;
    ws.articles = std::move(content.articles);
    ws.articleSettings = content.settings;
    if (ownFile) {
        if (content.damagedAt)
            ws.damagedFiles.found(path, *content.damagedAt, ws.clock.now(), ws.translator, *ws.prompter, false);
        else
            ws.damagedFiles.cleared(path);
    }
    if (ColumnRenaming::apply(content, ws.dictionary)) {
        ws.translator.markDirty();
        ws.saveDictionaryIfChanged();
    }
    return ReadResult::Read;
}

ReadResult OpenFileFromName(app::Workspace &ws, const QString &path)
{
    if (!SharedAccess::canreadnow(ws))
        return ReadResult::Refused;
    // A lasting failure of the warehouse's file is told once; retries go on
    // quietly until it reads again.
    const bool failureKnown = isOwnFile(ws, path) && !ws.articleReadFailure.isEmpty();
    QString error;
    const ReadResult result = readArticleFile(ws, path, &error);
    SharedAccess::EndWriteMow(ws);
    // Told with no phase held, so nobody waits while the user reads.
    if (result == ReadResult::Unreadable && !failureKnown)
        informUnreadable(ws, path, error);
    ws.damagedFiles.tellPending(ws.translator, *ws.prompter);
    return result;
}

ReadResult OpenFile(app::Workspace &ws)
{
    return OpenFileFromName(ws, ws.articleFilePath());
}

SaveResult SaveFileUnderName(app::Workspace &ws, const QString &path)
{
    if (isOwnFile(ws, path) && ws.damagedFiles.of(path)) {
        ws.prompter->inform({0, ws.damagedFiles.describe(path, ws.translator), {}, base::Icon::Error});
        return SaveResult::Refused;
    }
    return writeArticleFile(ws, path);
}

SaveResult SaveFile(app::Workspace &ws)
{
    return SaveFileUnderName(ws, ws.articleFilePath());
}

}  // namespace morvane::articles
