/*
 * Tracks data files that did not read completely, keyed by absolute path. For each file it records
 * the byte offset, the path of a copy kept beside the file, and whether the user has been told.
 * `found` records a damage and makes or reuses the copy. `tellPending` and `markTold` make sure
 * each damage is reported once, and `cleared` forgets the file. `describe` builds the message that
 * `tellPending` and `askToSaveWhatWasRead` show.
 */
#include "core/app/damaged_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace morvane::app {

namespace {

// A file that cannot be opened yields the same empty array as an empty file.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Absolute paths let a relative and an absolute spelling of the same path share one entry.
QString DamagedFiles::key(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

QString DamagedFiles::keepCopy(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    const QByteArray bytes = contentOf(path);
    const QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + QStringLiteral(".damaged-");
    // Earlier copies are visited in name order. Comparing sizes first means a copy's bytes are
    // read only when its length matches.
    for (const QFileInfo &earlier : folder.entryInfoList({prefix + u'*'}, QDir::Files, QDir::Name)) {
        if (earlier.size() == bytes.size() && contentOf(earlier.absoluteFilePath()) == bytes)
            return earlier.absoluteFilePath();
    }
    QString copy = folder.filePath(prefix + now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // When a copy with this second's stamp already exists, "-2", "-3" and so on are appended until
    // the name is free.
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = folder.filePath(prefix + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'-' + QString::number(n));
    QFile out(copy);
    // NewOnly refuses to overwrite a file that appeared in the meantime. A short write or a failed
    // flush removes the partial copy and returns empty, and describe then leaves out the sentence
    // about the copy.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        out.remove();
        return {};
    }
    return copy;
}

void DamagedFiles::found(const QString &path, qsizetype at, const QDateTime &now,
                         i18n::Translator &translator, base::Prompter &prompter, bool announce)
{
    const auto known = damaged_.find(key(path));
    // The same file damaged at the same byte is already known. A different offset replaces the
    // entry, makes or reuses a copy, and resets told, so the user hears of the new damage.
    if (known != damaged_.end() && known->second.at == at)
        return;
    damaged_[key(path)] = {at, keepCopy(path, now), false};
    if (announce)
        tellPending(translator, prompter);
}

void DamagedFiles::tellPending(i18n::Translator &translator, base::Prompter &prompter)
{
    for (auto &[path, damage] : damaged_) {
        if (damage.told)
            continue;
        // Set before informing, so the flag is already up when the message is shown.
        damage.told = true;
        prompter.inform({0, describe(path, translator), {}, base::Icon::Error});
    }
}

void DamagedFiles::markTold(const QString &path)
{
    if (const auto known = damaged_.find(key(path)); known != damaged_.end())
        known->second.told = true;
}

void DamagedFiles::cleared(const QString &path)
{
    damaged_.erase(key(path));
}

const DamagedFiles::Damage *DamagedFiles::of(const QString &path) const
{
    const auto found = damaged_.find(key(path));
    return found == damaged_.end() ? nullptr : &found->second;
}

QString DamagedFiles::describe(const QString &path, i18n::Translator &translator) const
{
    const Damage *damage = of(path);
    if (!damage)
        return {};
    QString text = translator.translate(QStringLiteral("Die Datei %1 ist ab Byte %2 beschädigt."))
                       .arg(QDir::toNativeSeparators(key(path)))
                       .arg(damage->at);
    if (!damage->keptCopy.isEmpty())
        text += u' ' + translator.translate(QStringLiteral("Eine Kopie wurde als %1 angelegt."))
                           .arg(QDir::toNativeSeparators(damage->keptCopy));
    text += u' ' + translator.translate(QStringLiteral(
                       "Änderungen an dieser Datei werden abgelehnt, bis eine Sicherung zurückgespielt oder das "
                       "Gelesene gespeichert wird."));
    return text;
}

bool DamagedFiles::askToSaveWhatWasRead(const QString &path, i18n::Translator &translator,
                                        base::Prompter &prompter)
{
    // Marked first, so a later tellPending does not repeat what this question already says.
    markTold(path);
    const QString question = describe(path, translator) + QStringLiteral("\n\n")
                             + translator.translate(QStringLiteral(
                                 "Soll das Gelesene jetzt gespeichert werden? Was nach der beschädigten Stelle "
                                 "stand, ist dann nur noch in der Kopie."));
    // Only an explicit Yes counts; No, which the buttons offer first, and any other answer mean
    // false.
    return prompter.ask({0, question, {}, base::Icon::Warning}, base::Buttons::YesNoNoFirst) == base::Answer::Yes;
}

}  // namespace morvane::app
