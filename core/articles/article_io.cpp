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

ReadResult readArticleFile(app::Workspace &ws, const QString &path)
{
    const bool exists = QFile::exists(path);
    std::optional<ArticleFileContent> read;
    QString error;
    if (exists)
        read = ArticleFile::read(path, ws.articleSettings, &error, &ws.articles);
    const bool ownFile = isOwnFile(ws, path);
    if (exists && !read) {
        // The list in memory no longer matches the file: until a read
        // succeeds, every change must be refused, or the next save would
        // replace the file with a stale or empty list. The user hears of it
        // once; retries go on quietly until the file reads again.
        if (ownFile) {
            ws.kownfileage = base::FileStamp::unknown();
            const bool known = !ws.articleReadFailure.isEmpty();
            ws.articleReadFailure = error.isEmpty() ? QStringLiteral("?") : error;
            if (known)
                return ReadResult::Unreadable;
        }
        ws.inform(13, base::Icon::Error, path, error.isEmpty() ? QString() : QStringLiteral(": ") + error);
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
    const ReadResult result = readArticleFile(ws, path);
    SharedAccess::EndWriteMow(ws);
    // Told with no phase held, so nobody waits while the user reads.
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
