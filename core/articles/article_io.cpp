#include "core/articles/article_io.h"

#include "core/articles/article_file.h"
#include "core/articles/column_renaming.h"
#include "core/articles/shared_access.h"
#include "core/base/atomic_file.h"

#include <QFile>
#include <QFileInfo>

namespace morvane::articles {

ReadResult readArticleFile(app::Workspace &ws, const QString &path)
{
    const bool exists = QFile::exists(path);
    std::optional<ArticleFileContent> read;
    if (exists)
        read = ArticleFile::read(path, ws.articleSettings, nullptr, &ws.articles);
    const bool readOk = read.has_value();
    const bool ownFile = QFileInfo(path).absoluteFilePath() == QFileInfo(ws.articleFilePath()).absoluteFilePath();
    if (exists && !readOk) {
        // The list in memory no longer matches the file: until a read
        // succeeds, every change must be refused, or the next save would
        // replace the file with a stale or empty list.
        if (ownFile)
            ws.kownfileage = base::FileStamp::unknown();
        ws.inform(13, base::Icon::Error, path);
        return ReadResult::Unreadable;
    }
    // The age is always that of the warehouse's own file, also when a backup
    // was read, so the change detection compares against the right file.
    ws.kownfileage = SharedAccess::fileAge(ws.articleFilePath());
    if (!exists)
        return ReadResult::Missing;

    ArticleFileContent &content = *read;
    ws.articles = std::move(content.articles);
    ws.articleSettings = content.settings;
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
    return result;
}

ReadResult OpenFile(app::Workspace &ws)
{
    return OpenFileFromName(ws, ws.articleFilePath());
}

SaveResult SaveFileUnderName(app::Workspace &ws, const QString &path)
{
    const bool ownFile = QFileInfo(path).absoluteFilePath() == QFileInfo(ws.articleFilePath()).absoluteFilePath();
    const auto written = ArticleFile::save(path, ws.articles, ws.articleSettings,
                                           ColumnRenaming::collect(ws.dictionary, ws.translator.language()),
                                           ColumnRenaming::collectSlots(ws.dictionary));
    if (!written) {
        ws.inform(12, base::Icon::Error, path, QStringLiteral("\n") + written.error);
        return SaveResult::IoError;
    }
    if (ownFile)
        ws.kownfileage = SharedAccess::fileAge(path);
    return SaveResult::Saved;
}

SaveResult SaveFile(app::Workspace &ws)
{
    return SaveFileUnderName(ws, ws.articleFilePath());
}

}  // namespace morvane::articles
