#pragma once

#include "core/app/workspace.h"
#include "core/articles/list_changes.h"

#include <QStringList>

#include <vector>

namespace morvane::articles {

// "Haltbarkeitsdaten überprüfen...". An expiry date stands for midnight at
// the start of its day, so an article due today is already expired.
struct ExpirySettings {
    int warnDays = 14;         // "Warung X Tage vor Ablauf:"
    bool autoCheck = false;    // "Automatische Prüfung beim Programmstart"
    bool markColour = false;   // "Artikel nicht auflisten, sondern farbig markieren ..."
};

struct ExpiryFindings {
    std::vector<int> expired;  // rows, in list order
    std::vector<int> due;      // not expired, but within the warning days
};

// Rows without a readable "Haltbarkeitsdatum" are in neither list.
ExpiryFindings findExpiry(const ArticleList &list, const QDateTime &now, int warnDays,
                          const base::FormatSettings &format);

// The text of the result window: message 157, the expired rows, message
// 158, the due rows. Empty when no row is listed: then nothing is shown.
QString expiryReport(app::Workspace &ws, const ExpiryFindings &findings);

// The colour marking instead of the list: expired rows light yellow, every
// other row with a readable date without colour. Saved at once.
ListChangeResult markExpiryColours(app::Workspace &ws);

}  // namespace morvane::articles
