/*
 * Gives each wanted article its stock at the end of a day by starting from its current quantity
 * and undoing every journal booking dated after that day. stockOfDay walks the journal once and
 * finds each record's rows through a JournalArticleIndex. stockJournal wraps scanJournal as a
 * JournalSource whose visitor gets no more records once it answers false.
 */
#include "core/booking/stock_of_day.h"

#include "core/articles/article.h"
#include "core/booking/journal_filter.h"

#include <vector>

namespace morvane::booking {

std::vector<std::optional<base::Decimal>> stockOfDay(const articles::ArticleList &articles,
                                                     const std::vector<bool> &wanted, const JournalSource &journal,
                                                     QDate day, bool byDeliveryDate,
                                                     const base::FormatSettings &format)
{
    std::vector<std::optional<base::Decimal>> stock(articles.size());
    for (std::size_t r = 0; r < articles.size(); ++r)
        if (r < wanted.size() && wanted[r])
            stock[r] = base::Decimal::parse(articles[r].field(articles::Menge), format);
    if (!journal)
        return stock;

    // One walk for all rows: each record finds its rows through the index
    // instead of every row filtering the whole journal.
    JournalArticleIndex index(articles);
    journal([&](const JournalRecord &r) {
        const auto date = parseJournalDate(r[byDeliveryDate ? JDelivDate : JDate]);
        // Bookings on or before the day already belong to that day's stock; a record whose date
        // cannot be read is skipped.
        if (!date || *date <= day)
            return true;
        const auto amount = base::Decimal::parse(r[JAmount].trimmed(), format);
        if (!amount)
            return true;
        // Kinds "-" and "V" are issues and are added back, and any other kind is taken off: 10
        // pieces now, with a later issue of 3 and a later receipt of 4, gives 10 + 3 - 4 = 9.
        const bool issue = r[JKind] == u"-" || r[JKind] == u"V";
        for (int row : index.rowsOf(r)) {
            auto &t = stock[std::size_t(row)];
            if (t)
                *t += issue ? *amount : -*amount;
        }
        return true;
    });
    return stock;
}

JournalSource stockJournal(app::Workspace &ws, JournalRead *read)
{
    return [&ws, read](const std::function<bool(const JournalRecord &)> &visit) {
        bool going = true;
        const JournalRead done =
            scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JNewAmount, JDate, JDelivDate},
                        [&](const JournalRecord &r) {
                            // scanJournal reads on to its end; once visit has answered false, the
                            // remaining records are simply not handed over.
                            if (going)
                                going = visit(r);
                        });
        if (read)
            *read = done;
    };
}

}  // namespace morvane::booking
