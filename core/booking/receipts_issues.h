#pragma once

#include "core/base/decimal.h"
#include "core/base/format_settings.h"
#include "core/booking/journal_print.h"

#include <QDate>
#include <QString>

#include <vector>

namespace morvane::booking {

// The receipts and issues of one article over a period, the article as the
// journal names it.
struct ReceiptsIssuesEntry {
    QString name, barcode, number;
    base::Decimal before, receipts, issues, after;
};

// A booking date within a period whose empty bounds are open.
bool withinPeriod(QDate date, QDate from, QDate to);

// Totals the journal records dated within the period per article (name,
// barcode and number as recorded), in the order the articles first appear.
// The stock before an article's first booking in the period is worked back
// from the new amount that booking recorded. Records without a readable
// date are left out; amounts that are not numbers count as 0.
std::vector<ReceiptsIssuesEntry> receiptsIssues(const JournalSource &journal, QDate from, QDate to,
                                                const base::FormatSettings &format);

}  // namespace morvane::booking
