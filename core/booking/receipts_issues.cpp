/*
 * Walks the journal once and totals receipts and issues per article within a date period. A hash
 * from article key to vector position keeps the entries in first-appearance order. Each entry's
 * stock after is seeded from its first record's new amount and then moved by every later record,
 * so the stock before is fixed once while the stock after follows.
 */
#include "core/booking/receipts_issues.h"

#include "core/booking/journal_filter.h"

#include <QHash>

namespace morvane::booking {

bool withinPeriod(QDate date, QDate from, QDate to)
{
    // An invalid bound leaves that side open, and both bounds are inclusive.
    return (!from.isValid() || date >= from) && (!to.isValid() || date <= to);
}

std::vector<ReceiptsIssuesEntry> receiptsIssues(const JournalSource &journal, QDate from, QDate to,
                                                const base::FormatSettings &format)
{
    std::vector<ReceiptsIssuesEntry> entries;
    if (!journal)
        return entries;
    QHash<QString, std::size_t> byArticle;
    auto number = [&](const QString &text) {
        return base::Decimal::parse(text.trimmed(), format).value_or(base::Decimal());
    };
    journal([&](const JournalRecord &r) {
        const auto date = parseJournalDate(r[JDate]);
        if (!date || !withinPeriod(*date, from, to))
            return true;
        const base::Decimal amount = number(r[JAmount]);
        // Kinds "-" and "V" count as issues; every other kind counts as a receipt.
        const bool issue = r[JKind] == u"-" || r[JKind] == u"V";
        // The three texts joined by a character no journal field holds.
        const QString key = r[JArticle] + QChar(0) + r[JBarcode] + QChar(0) + r[JArtNo];
        const auto found = byArticle.constFind(key);
        if (found != byArticle.cend()) {
            ReceiptsIssuesEntry &e = entries[*found];
            if (issue) {
                e.issues += amount;
                e.after -= amount;
            } else {
                e.receipts += amount;
                e.after += amount;
            }
            return true;
        }
        ReceiptsIssuesEntry e{r[JArticle], r[JBarcode], r[JArtNo], {}, {}, {}, number(r[JNewAmount])};
        if (issue) {
            e.issues = amount;
            // Worked back from the recorded new amount: an issue of 3 leaving 7 means 10 before,
            // and a receipt of 3 leaving 7 means 4 before.
            e.before = e.after + amount;
        } else {
            e.receipts = amount;
            e.before = e.after - amount;
        }
        byArticle.insert(key, entries.size());
        entries.push_back(std::move(e));
        return true;
    });
    return entries;
}

}  // namespace morvane::booking
