#pragma once

#include "core/app/workspace.h"
#include "core/base/decimal.h"

#include <QStringList>

#include <vector>

namespace morvane::articles {

// The text of the value window: one line per article, an empty line, the
// total line.
struct ValueReport {
    QStringList lines;
    base::Decimal total;
    QString text() const { return lines.join(u'\n'); }
};

// "Gesamtsumme aus einer Spalte bilden": every article's field (internal
// number `field`), and the sum of those that are numbers. `title` is the
// heading of the total line (message 99).
ValueReport columnSum(const ArticleList &list, int field, const QString &title, const base::FormatSettings &format);

// The sum of "Menge" over the given rows; quantities that are not numbers
// count nothing.
base::Decimal totalQuantity(const ArticleList &list, const std::vector<int> &rows, const base::FormatSettings &format);
// Message 263 with that sum, as shown to the user.
QString totalQuantityText(app::Workspace &ws, const std::vector<int> &rows);

// "Wert des Bestandes" (the stored "Wert" of each article) or
// "Verkaufswert" (Menge x VK Preis): one line per article with a value other
// than 0, then the total under message 41 or 191.
enum class ValueKind { Stock, Sales };
ValueReport stockValue(app::Workspace &ws, ValueKind kind);

}  // namespace morvane::articles
