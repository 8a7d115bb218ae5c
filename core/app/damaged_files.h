#pragma once

#include "core/base/prompter.h"
#include "core/i18n/translator.h"

#include <QDateTime>
#include <QString>

#include <map>

namespace morvane::app {

// Data files of the folder that did not read completely (a block or group
// cut off, a count that does not fit, a value no program writes). What could
// be read is shown, but no change is saved over such a file: the next save
// would write back less than the file held. A copy of it is kept beside it.
// Changes are refused until the file reads completely again (a backup was
// put back) or the user chose to save what was read.
class DamagedFiles {
public:
    struct Damage {
        qsizetype at = 0;   // byte where reading found the damage
        QString keptCopy;   // "<name>.damaged-<date-time>" beside the file
        bool told = false;
    };

    // A read found `path` damaged at byte `at`: keeps a copy (one per
    // content, reused on every later read). The user is told once per
    // damage: at once when `announce`, else by the next tellPending (a
    // reader inside a phase tells only once the phase is over).
    void found(const QString &path, qsizetype at, const QDateTime &now, i18n::Translator &translator,
               base::Prompter &prompter, bool announce = true);
    void tellPending(i18n::Translator &translator, base::Prompter &prompter);
    // The user was told in a message of the caller's own.
    void markTold(const QString &path);
    // `path` read completely, or what was read has been saved.
    void cleared(const QString &path);
    const Damage *of(const QString &path) const;

    // A change to the damaged file was refused: says so and asks whether
    // what was read shall be saved over it. True = yes. Asked only while no
    // phase or lock is held.
    bool askToSaveWhatWasRead(const QString &path, i18n::Translator &translator, base::Prompter &prompter);

    // The message naming the file, the place and the copy.
    QString describe(const QString &path, i18n::Translator &translator) const;

    // A copy of the file beside it, named after `now`; an earlier copy with
    // the same bytes is taken instead of a new one. Empty when none could be
    // made.
    static QString keepCopy(const QString &path, const QDateTime &now);

private:
    static QString key(const QString &path);
    std::map<QString, Damage> damaged_;
};

}  // namespace morvane::app
