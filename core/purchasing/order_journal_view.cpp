/*
 * Turns the loaded order journal into what the journal window shows and exports: a filtered copy
 * of the records that can be sorted by article, and the same records as CSV bytes or a CSV file
 * written in one piece. The CSV header's field names come from the journal's field list, so they
 * match the dBase file.
 */
#include "core/purchasing/order_journal_view.h"

#include "core/base/atomic_file.h"
#include "core/base/csv.h"

#include <algorithm>

namespace morvane::purchasing {

QStringList orderFieldNames()
{
    QStringList names;
    for (const dbase::Field &f : orderJournalFields())
        names << f.name;
    return names;
}

std::vector<StoredOrder> filteredOrders(const std::vector<StoredOrder> &orders, const OrderJournalFilter &filter,
                                        const base::FormatSettings &format)
{
    std::vector<StoredOrder> out;
    for (const StoredOrder &o : orders) {
        // A record stays when at least one of its nine fields contains the text, case-sensitively.
        // An empty text keeps all records.
        if (!filter.text.isEmpty()
            && std::none_of(o.record.begin(), o.record.end(),
                            [&](const QString &v) { return v.contains(filter.text, Qt::CaseSensitive); }))
            continue;
        if (filter.byDate) {
            const auto date = format.parseDate(o.record[ODate]);
            // An invalid from or to leaves that end open. For example, with only from set to 1
            // March, every readable date on or after it stays.
            if (!date || (filter.from.isValid() && *date < filter.from) || (filter.to.isValid() && *date > filter.to))
                continue;
        }
        out.push_back(o);
    }
    // The stable sort keeps file order among records with the same article. The comparison is
    // QString's, so it is case-sensitive by code unit.
    if (filter.sortByArticle)
        std::stable_sort(out.begin(), out.end(),
                         [](const StoredOrder &a, const StoredOrder &b) { return a.record[OArticle] < b.record[OArticle]; });
    return out;
}

QByteArray ordersCsv(const std::vector<StoredOrder> &orders, QChar separator, bool withFieldNames)
{
    base::csv::Writer writer(separator);
    if (withFieldNames)
        writer.line(orderFieldNames());
    for (const StoredOrder &o : orders)
        writer.line(QStringList(o.record.begin(), o.record.end()));
    return writer.take();
}

bool writeOrdersCsv(const QString &path, const std::vector<StoredOrder> &orders, QChar separator, bool withFieldNames)
{
    // Only the write's ok flag is passed on, not the failure reason.
    return base::AtomicFile::write(path, ordersCsv(orders, separator, withFieldNames)).ok;
}

}  // namespace morvane::purchasing
