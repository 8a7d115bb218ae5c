#pragma once

#include "core/app/workspace.h"
#include "core/articles/article_identity.h"
#include "core/articles/list_changes.h"
#include "core/base/decimal.h"

#include <vector>

namespace morvane::articles {

// Several rows of the list may be batches of one article: the same name
// (exactly) and at least one shared line of "Artikel Nr.".

// "Chargennummer erzeugen": two digits each of year, month and day, followed
// by the first line of the article number.
QString batchNumber(QDate today, const QString &articleNumber);
ListChangeResult createBatchNumber(app::Workspace &ws, const ArticleIdentity &id, int *row = nullptr);

// The total "Menge" of the batches of one row; quantities that are not
// numbers count nothing.
base::Decimal batchTotal(const ArticleList &list, int row, const base::FormatSettings &format);
// The same for every row at once, without comparing every row with every
// other one.
std::vector<base::Decimal> batchTotals(const ArticleList &list, const base::FormatSettings &format);

// Message 81 with the total of the batches of `row`, as the user reads it.
QString batchTotalText(app::Workspace &ws, int row);

// "Gesamtmengen aller Chargen in die 5. freie Spalte eintragen...": message
// 48 with the current title of that column is asked first (`columnTitle`);
// on Yes every row's batch total goes into "Freie Spalte 5".
ListChangeResult writeBatchTotals(app::Workspace &ws, const QString &columnTitle);

// Both answer in `row` the row they changed: the batch number and the expiry
// date are part of the article's identity.
// "Haltbarkeitsdatum berechnen": today plus "Haltbarkeit" days, empty when
// that is not a whole number.
ListChangeResult computeExpiryDate(app::Workspace &ws, const ArticleIdentity &id, int *row = nullptr);

}  // namespace morvane::articles
