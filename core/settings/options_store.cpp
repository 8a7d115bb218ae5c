#include "core/settings/options_store.h"

#include "core/base/atomic_file.h"
#include "core/settings/options_file.h"

#include <QFile>
#include <QFileInfo>

namespace morvane::settings {

QString OptionsStore::path(const app::Workspace &ws)
{
    return ws.dataFile(QStringLiteral("options.dat"));
}

namespace {

struct FileRead {
    bool unreadable = false;  // the file exists but could not be read
    std::optional<OptionsFile::Loaded> loaded;
};

FileRead readFile(const QString &path, i18n::Dictionary &dictionary)
{
    QFile file(path);
    if (!file.exists())
        return {};
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError)
        return {true, std::nullopt};
    return {false, OptionsFile::parse(bytes, dictionary)};
}

// Damage of the data folder's file is kept in the workspace; a file that
// exists but gave no password leaves the administrator menu closed.
void noteCondition(app::Workspace &ws, const QString &filePath, const FileRead &file, bool announce)
{
    // An older file may end before the password group; only damage can
    // have taken a password away.
    ws.adminPasswordUnknown =
        file.unreadable || (file.loaded && file.loaded->damagedAt && !file.loaded->passwordRead());
    if (file.loaded && file.loaded->damagedAt)
        ws.damagedFiles.found(filePath, *file.loaded->damagedAt, ws.clock.now(), ws.translator, *ws.prompter,
                              announce);
    else if (!file.unreadable)
        ws.damagedFiles.cleared(filePath);
}

// Saving over a damaged options file writes back only what was read: the
// user decides. Not where the administrator password was lost with the
// damage: saving would open the administrator menu to everyone.
bool mayReplaceDamaged(app::Workspace &ws)
{
    const QString filePath = OptionsStore::path(ws);
    if (ws.adminPasswordUnknown) {
        ws.prompter->inform({0, ws.damagedFiles.describe(filePath, ws.translator), {}, base::Icon::Error});
        ws.damagedFiles.markTold(filePath);
        return false;
    }
    if (!ws.damagedFiles.askToSaveWhatWasRead(filePath, ws.translator, *ws.prompter))
        return false;
    ws.damagedFiles.cleared(filePath);
    ws.addProtocolLine(ws.translator.translate(QStringLiteral("Beschädigte Datei durch das Gelesene ersetzt: "))
                       + filePath);
    return true;
}

}  // namespace

void OptionsStore::LoadOptions(app::Workspace &ws)
{
    const FileRead file = readFile(path(ws), ws.dictionary);
    noteCondition(ws, path(ws), file, true);
    const auto &loaded = file.loaded;
    ws.options = loaded ? loaded->options : Options();
    ws.optionsAsLoaded = ws.options;
    ws.translator.setLanguage(ws.options.language);
    if (loaded && loaded->dictionaryChanged) {
        ws.translator.markDirty();
        ws.saveDictionaryIfChanged();
    }
}

OptionsStore::LoadResult OptionsStore::LoadOptionsFrom(app::Workspace &ws, const QString &filePath)
{
    if (QFileInfo(filePath).absoluteFilePath() == QFileInfo(path(ws)).absoluteFilePath()) {
        const bool existed = QFile::exists(filePath);
        LoadOptions(ws);
        return existed ? LoadResult::Read : LoadResult::Missing;
    }
    if (!QFile::exists(filePath))
        return LoadResult::Missing;
    const auto loaded = readFile(filePath, ws.dictionary).loaded;
    if (!loaded)
        return LoadResult::Unreadable;
    ws.options = loaded->options;
    ws.translator.setLanguage(ws.options.language);
    if (loaded->dictionaryChanged) {
        ws.translator.markDirty();
        ws.saveDictionaryIfChanged();
    }
    return LoadResult::Read;
}

bool OptionsStore::SaveOptionsUnder(app::Workspace &ws, const QString &filePath)
{
    const auto written = base::AtomicFile::write(filePath, OptionsFile::serialize(ws.options, ws.dictionary));
    if (!written) {
        ws.inform(12, base::Icon::Error, filePath, QStringLiteral("\n") + written.error);
        return false;
    }
    if (QFileInfo(filePath).absoluteFilePath() == QFileInfo(path(ws)).absoluteFilePath()) {
        ws.optionsAsLoaded = ws.options;
        ws.damagedFiles.cleared(filePath);
        ws.adminPasswordUnknown = false;
    }
    return true;
}

bool OptionsStore::SaveOptions(app::Workspace &ws)
{
    // The file is read only for its options: its warehouse names are older
    // than the dictionary's, which may hold a name just changed.
    i18n::Dictionary scratch;
    const FileRead file = readFile(path(ws), scratch);
    if (file.unreadable) {
        // Saving would drop whatever another workstation keeps in the file.
        ws.inform(13, base::Icon::Error, path(ws));
        return false;
    }
    noteCondition(ws, path(ws), file, false);
    if (ws.damagedFiles.of(path(ws)) && !mayReplaceDamaged(ws))
        return false;
    const auto &current = file.loaded;
    const Options merged = current ? OptionsFile::merge(ws.optionsAsLoaded, ws.options, current->options) : ws.options;
    const auto written = base::AtomicFile::write(path(ws), OptionsFile::serialize(merged, ws.dictionary));
    if (!written) {
        ws.inform(12, base::Icon::Error, path(ws), QStringLiteral("\n") + written.error);
        return false;
    }
    ws.options = merged;
    ws.optionsAsLoaded = merged;
    return true;
}

}  // namespace morvane::settings
