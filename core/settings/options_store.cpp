#include "core/settings/options_store.h"

#include "core/base/atomic_file.h"
#include "core/settings/options_file.h"

#include <QFile>

namespace morvane::settings {

namespace {

struct FileRead {
    bool unreadable = false;  // the file exists but could not be read
    std::optional<OptionsFile::Loaded> loaded;
};

FileRead readFile(const app::Workspace &ws, i18n::Dictionary &dictionary)
{
    QFile file(OptionsStore::path(ws));
    if (!file.exists())
        return {};
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError)
        return {true, std::nullopt};
    return {false, OptionsFile::parse(bytes, dictionary)};
}

}  // namespace

QString OptionsStore::path(const app::Workspace &ws)
{
    return ws.dataFile(QStringLiteral("options.dat"));
}

void OptionsStore::LoadOptions(app::Workspace &ws)
{
    const auto loaded = readFile(ws, ws.dictionary).loaded;
    ws.options = loaded ? loaded->options : Options();
    ws.optionsAsLoaded = ws.options;
    ws.translator.setLanguage(ws.options.language);
    if (loaded && loaded->dictionaryChanged) {
        ws.translator.markDirty();
        ws.saveDictionaryIfChanged();
    }
}

bool OptionsStore::SaveOptions(app::Workspace &ws)
{
    // The file is read only for its options: its warehouse names are older
    // than the dictionary's, which may hold a name just changed.
    i18n::Dictionary scratch;
    const FileRead file = readFile(ws, scratch);
    if (file.unreadable) {
        // Saving would drop whatever another workstation keeps in the file.
        ws.inform(13, base::Icon::Error, path(ws));
        return false;
    }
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
