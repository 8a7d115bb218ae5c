#pragma once

#include "core/articles/article.h"
#include "core/base/decimal.h"
#include "core/base/format_settings.h"
#include "core/booking/journal_print.h"

#include <QDate>

#include <optional>
#include <vector>

namespace morvane::booking {

// The stock each wanted row had at the end of `day`: its quantity with every
// later booking undone (issues added back, receipts taken off). The journal
// is walked once for all rows. Records whose date (or delivery date) or
// amount cannot be read are left out. A row whose quantity is not a number,
// and every row not wanted, gets no value.
std::vector<std::optional<base::Decimal>> stockOfDay(const articles::ArticleList &articles,
                                                     const std::vector<bool> &wanted, const JournalSource &journal,
                                                     QDate day, bool byDeliveryDate,
                                                     const base::FormatSettings &format);

// The journal of the current warehouse as a source of records, decoding
// only what the stock and receipts/issues summaries read (kind, article,
// amounts, dates); nothing when there is no journal. After each walk
// `*read` (when given; it must outlive the source) tells how the journal was
// read; what a walk over a journal that could not be read handed over must
// not be used.
JournalSource stockJournal(app::Workspace &ws, JournalRead *read = nullptr);

}  // namespace morvane::booking
