#pragma once

#include <QString>
#include <QStringList>

namespace morvane::i18n::tables {

// Texts that windows build only while an action runs (file-dialog filters,
// questions, results) are never met by showing the windows. They are found
// in the code instead: every string literal handed straight to the
// translator, as in translate(QStringLiteral("...")), tr_("...") or
// tr(u"..."), adjacent literals joined and C escapes resolved.
QStringList translatedLiterals(const QString &code);

// translatedLiterals of every .cpp and .h below the given folders, sorted,
// each text once.
QStringList translatedLiteralsIn(const QStringList &folders);

}  // namespace morvane::i18n::tables
