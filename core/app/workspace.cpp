#include "core/app/workspace.h"

#include "core/base/atomic_file.h"
#include "core/base/cp1252.h"
#include "core/i18n/starter_dictionary.h"

#include <QDir>
#include <QFile>

namespace morvane::app {

Workspace::Workspace(Folders folders_, const base::Clock &clock_, base::Prompter &prompter_)
    : folders(std::move(folders_)), clock(clock_), prompter(&prompter_)
{
}

void Workspace::inform(int number, base::Icon icon, const QString &title, const QString &suffix)
{
    prompter->inform(translator.makeMessage(number, icon, title, suffix));
}

base::Answer Workspace::ask(int number, base::Buttons buttons, base::Icon icon, const QString &title)
{
    return prompter->ask(translator.makeMessage(number, icon, title), buttons);
}

void Workspace::addProtocolLine(const QString &line)
{
    QFile file(dataFile(files.protokolltxt));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(base::Cp1252::encode(line) + "\r\n");
    if (protocolListener)
        protocolListener(line);
}

QString Workspace::readProtocol() const
{
    QFile file(dataFile(files.protokolltxt));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return base::Cp1252::decode(file.readAll());
}

i18n::Dictionary::LoadStatus Workspace::loadDictionary()
{
    // The user's own copy wins; then the one beside the program (build tree,
    // or a copy placed there), then the one an installed package ships.
    const QStringList candidates{
        folders.appdatapath + QStringLiteral("translate.dat"),
        folders.realprogpath + QStringLiteral("translate.dat"),
        QDir::cleanPath(folders.realprogpath + QStringLiteral("../share/morvane/translate.dat")),
    };
    QString path = candidates[1];
    for (const QString &candidate : candidates) {
        if (QFile::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    QFile file(path);
    if (!file.exists()) {
        dictionary.clear();
        i18n::addStarterTranslations(dictionary);
        translator.markDirty();
        return i18n::Dictionary::LoadStatus::Missing;
    }
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        // Whatever this run adds stays in memory: saving would replace the
        // user's renamed columns and warehouse names with the few texts known.
        dictionaryUnreadable_ = true;
        inform(13, base::Icon::Error, path);
        return i18n::Dictionary::LoadStatus::Unreadable;
    }
    dictionaryUnreadable_ = false;
    const auto status = dictionary.parse(bytes);
    translator.markSaved();
    // Texts a newer program ships reach the user's copy without touching
    // what the user translated or renamed there.
    if (path == candidates[0] && status == i18n::Dictionary::LoadStatus::Loaded) {
        for (const QString &shipped : candidates.sliced(1)) {
            QFile file(shipped);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            i18n::Dictionary fallback;
            fallback.parse(file.readAll());
            if (dictionary.fillGapsFrom(fallback))
                translator.markDirty();
            break;
        }
    }
    if (status == i18n::Dictionary::LoadStatus::Corrupted) {
        // Keep the damaged file for whoever wants to rescue translations
        // from it; the next save writes a sound one.
        const QString aside = path + QStringLiteral(".corrupt");
        QFile::remove(aside);
        QFile::copy(path, aside);
        prompter->inform({0, QStringLiteral("The file translation.dat has been corrupted."), {}, base::Icon::Error});
    }
    return status;
}

bool Workspace::saveDictionaryIfChanged()
{
    if (!translator.isDirty())
        return true;
    if (folders.appdatapath.isEmpty() || dictionaryUnreadable_)
        return false;
    const bool ok = base::AtomicFile::write(folders.appdatapath + QStringLiteral("translate.dat"),
                                            dictionary.serialize()).ok;
    if (ok)
        translator.markSaved();
    return ok;
}

}  // namespace morvane::app
