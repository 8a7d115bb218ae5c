#pragma once

#include "core/base/format_settings.h"
#include "core/purchasing/order_journal.h"

#include <QByteArray>
#include <QDate>

#include <vector>

namespace morvane::purchasing {

// The order journal window's view: "Filter:" (a case-sensitive part of any
// field), the dates "von"/"bis" (both inclusive; a record whose date cannot
// be read is hidden while they apply) and "Sortieren nach Artikel".
struct OrderJournalFilter {
    QString text;
    bool byDate = false;
    QDate from, to;
    bool sortByArticle = false;
};
std::vector<StoredOrder> filteredOrders(const std::vector<StoredOrder> &orders, const OrderJournalFilter &filter,
                                        const base::FormatSettings &format);

// "Bestellungen als CSV Datei exportieren...": the records as shown, every
// value quoted, with the field names in front when asked.
QByteArray ordersCsv(const std::vector<StoredOrder> &orders, QChar separator, bool withFieldNames);

// The same written to a file in one piece; false when it could not be written.
bool writeOrdersCsv(const QString &path, const std::vector<StoredOrder> &orders, QChar separator, bool withFieldNames);

// The journal's field names, as the grid shows them before translation.
QStringList orderFieldNames();

}  // namespace morvane::purchasing
