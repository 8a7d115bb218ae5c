/*
 * Works out figures from the journal: consumption per article or per list row, average purchase
 * prices from receipts, customer record counts, and a rebuild of the article list. Each reader
 * walks the journal once through scanJournal with a callback and returns the value together with
 * the JournalRead status of that walk. Each writer first asks the user and returns Cancelled on
 * any answer but Yes. It then hands its walk to changeFromJournal, which runs it inside the
 * shared-access write phase and maps the outcome to JournalChange. ConsumptionRule reads the clock
 * once per query, so every record of a walk is judged against the same moment.
 */
#include "core/booking/journal_evaluations.h"

#include "core/articles/column_titles.h"
#include "core/articles/shared_access.h"
#include "core/booking/journal.h"
#include "core/booking/journal_filter.h"

#include <QCollator>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace morvane::booking {

using base::Decimal;

namespace {

// Parses with the workspace's decimal separator. Text that is not a number gives nullopt, and
// every caller treats that as a value to skip.
std::optional<Decimal> number(const QString &text, const app::Workspace &ws)
{
    return Decimal::parse(text, ws.format.decimalSeparator);
}

// The signed quantity a record adds to the consumption, nullopt when it does
// not count.
struct ConsumptionRule {
    // The customer is trimmed once here; contribution compares it with each record's trimmed
    // customer.
    ConsumptionRule(const app::Workspace &ws, const ConsumptionQuery &query)
        : ws(ws), query(query), customer(query.customer.trimmed())
    {
        const QDateTime now = ws.clock.now();
        today = now.date();
        // dayPart is the part of today already past, for example 0.75 at 18:00 (64,800,000 of
        // 86,400,000 ms).
        dayPart = now.time().msecsSinceStartOfDay() / 86400000.0;
    }

    std::optional<Decimal> contribution(const JournalRecord &r) const
    {
        const bool receipt = isReceiptKind(r[JKind]);
        // Receipts count only with countReceipts set. Any other kind counts only when it is "-" or
        // "V"; every other kind is dropped.
        if (receipt ? !query.countReceipts : (r[JKind] != u"-" && r[JKind] != u"V"))
            return std::nullopt;
        if (!customer.isEmpty() && r[JCustomer].trimmed() != customer)
            return std::nullopt;
        const auto date = parseJournalDate(r[JDate]);
        // The age in days plus dayPart must not exceed days. With days 30 at 18:00, a record 30
        // days old gives 30.75 and is dropped, while one 29 days old gives 29.75 and counts. A
        // future date gives a negative age and counts. A date that does not parse drops the
        // record.
        if (!date || double(date->daysTo(today)) + dayPart > double(query.days))
            return std::nullopt;
        const auto amount = number(r[JAmount], ws);
        if (!amount)
            return std::nullopt;
        // The sign makes a sum with counted receipts equal to issues minus receipts.
        return receipt ? -*amount : *amount;
    }

    const app::Workspace &ws;
    const ConsumptionQuery &query;
    QString customer;
    QDate today;
    double dayPart = 0;
};

// Runs `change` in the write phase. The journal is read to its end before
// any row is touched, so a journal that cannot be read leaves the list and
// the article file as they were.
JournalChange changeFromJournal(app::Workspace &ws, const std::function<JournalRead()> &change)
{
    JournalRead read;
    // The lambda's verdict for the phase is read.ok(). The read result is kept outside the lambda
    // so that an unreadable journal can be reported after the phase has ended.
    const articles::SharedAccess::Change done = articles::SharedAccess::inWritePhase(ws, [&] {
        read = change();
        return read.ok();
    });
    // An unreadable journal takes precedence over whatever the phase reported, and
    // informUnreadable shows it to the user.
    if (!read.ok()) {
        informUnreadable(ws, read);
        return JournalChange::JournalUnreadable;
    }
    switch (done) {
    case articles::SharedAccess::Change::Saved: return JournalChange::Saved;
    case articles::SharedAccess::Change::Cancelled: return JournalChange::Cancelled;
    case articles::SharedAccess::Change::Refused: return JournalChange::Refused;
    case articles::SharedAccess::Change::IoError: return JournalChange::IoError;
    }
    // Reached only for a value outside the four cases above, which is reported as an I/O error.
    return JournalChange::IoError;
}

}  // namespace

FromJournal<Decimal> consumption(app::Workspace &ws, const articles::Article &article, const ConsumptionQuery &query)
{
    // The key decides whether a record belongs to this article before the rule weighs it. Only the
    // seven fields these two need are read.
    const ConsumptionRule rule(ws, query);
    const JournalArticleKey key(article);
    FromJournal<Decimal> sum;
    sum.read = scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JDate, JCustomer},
                           [&](const JournalRecord &r) {
                               if (!key.matches(r))
                                   return;
                               if (const auto c = rule.contribution(r))
                                   sum.value += *c;
                           });
    return sum;
}

FromJournal<std::vector<Decimal>> consumptionOfAll(app::Workspace &ws, const ConsumptionQuery &query)
{
    const ConsumptionRule rule(ws, query);
    FromJournal<std::vector<Decimal>> sums;
    // There is one sum per list row, in row order, each starting at zero. A record adds to every
    // row that rowsOf returns for it, so it may add to several rows.
    sums.value.resize(ws.articles.size());
    const JournalArticleIndex index(ws.articles);
    sums.read = scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JDate, JCustomer},
                            [&](const JournalRecord &r) {
                                if (const auto c = rule.contribution(r))
                                    for (int row : index.rowsOf(r))
                                        sums.value[std::size_t(row)] += *c;
                            });
    return sums;
}

JournalChange writeConsumptionColumn(app::Workspace &ws, const ConsumptionQuery &query, int freeColumn)
{
    // Out-of-range columns are clamped: 0 writes free column 1, and 9 writes free column 5.
    freeColumn = std::clamp(freeColumn, 1, 5);
    // This is the article field of the chosen free column. The title list is indexed one past it.
    const int field = articles::FreieSpalte1 + freeColumn - 1;
    base::Message question = ws.translator.makeMessage(48, base::Icon::Question, ws.translator.message(49));
    // The text names column "5."; that text is replaced by the chosen number, so column 3 shows
    // "3.".
    question.text.replace(QStringLiteral("5."), QString::number(freeColumn) + u'.');
    question.text += ws.translator.translate(articles::listColumnTitles()[std::size_t(field + 1)]);
    if (ws.prompter->ask(question, base::Buttons::YesNoCancel) != base::Answer::Yes)
        return JournalChange::Cancelled;
    // The sums are computed inside the write phase, so they are sized by the same list they are
    // written into. Rows change only when the walk succeeded.
    return changeFromJournal(ws, [&] {
        const auto sums = consumptionOfAll(ws, query);
        if (sums.ok())
            for (std::size_t row = 0; row < ws.articles.size(); ++row)
                ws.articles[row].setField(field, sums.value[row].toString(ws.format.decimalSeparator));
        return sums.read;
    });
}

std::optional<Decimal> averagePurchasePrice(Decimal stock, const std::vector<PricedReceipt> &newestFirst, bool partial)
{
    Decimal counted, value;
    for (const PricedReceipt &r : newestFirst) {
        // Once the stock is fully priced, older receipts are ignored.
        if (counted >= stock)
            break;
        // A receipt is taken whole while it fits. With stock 10 and receipts newest first of (6
        // pieces, 60) and (8 pieces, 96), the first gives counted 6 and value 60. With partial,
        // the second adds 96*4/8 = 48, so the result is 108/10 = 10.8. Without partial the second
        // is skipped, and the result is 60/6 = 10.
        if (counted + r.amount <= stock) {
            value += r.value;
            counted += r.amount;
        } else if (partial) {
            const auto share = (r.value * (stock - counted)).dividedBy(r.amount);
            // When dividedBy yields nothing, the receipt is passed over and the next one is tried.
            if (!share)
                continue;
            value += *share;
            counted = stock;
        }
    }
    // A stock of zero or less prices nothing, because the loop stops at once, so it also gives
    // nullopt.
    if (counted <= Decimal())
        return std::nullopt;
    return value.dividedBy(counted);
}

JournalChange writeAveragePurchasePrices(app::Workspace &ws, bool partial)
{
    if (ws.ask(182, base::Buttons::YesNoCancel, base::Icon::Question, ws.translator.message(183))
        != base::Answer::Yes)
        return JournalChange::Cancelled;
    return changeFromJournal(ws, [&] {
        // One walk collects each row's receipts; they are priced newest first.
        std::vector<std::vector<PricedReceipt>> receipts(ws.articles.size());
        const JournalArticleIndex index(ws.articles);
        const JournalRead read =
            scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JBuyingPrice}, [&](const JournalRecord &r) {
                // Only records of kind "+" price stock, and both the amount and the buying price
                // must parse.
                if (r[JKind] != u"+")
                    return;
                const auto amount = number(r[JAmount], ws);
                const auto value = number(r[JBuyingPrice], ws);
                if (!amount || !value)
                    return;
                for (int row : index.rowsOf(r))
                    receipts[std::size_t(row)].push_back({*amount, *value});
            });
        // A failed walk writes no price at all.
        if (!read.ok())
            return read;
        for (std::size_t row = 0; row < ws.articles.size(); ++row) {
            articles::Article &a = ws.articles[row];
            // The walk collects receipts in journal order; reversing them gives the newest-first
            // order that averagePurchasePrice expects.
            std::reverse(receipts[row].begin(), receipts[row].end());
            // A stock that does not parse counts as zero, which yields no average.
            const Decimal stock = number(a.field(articles::Menge), ws).value_or(Decimal());
            // Without an average, the current price is kept, or 0 when it does not parse. Either
            // way it is written back with two decimals.
            const Decimal price = averagePurchasePrice(stock, receipts[row], partial)
                                      .value_or(number(a.field(articles::EkPreis), ws).value_or(Decimal()));
            a.setField(articles::EkPreis, price.toFixed(2, ws.format.decimalSeparator));
        }
        return read;
    });
}

QStringList sortedDistinct(const QStringList &values, const QLocale &collation)
{
    QStringList out;
    QSet<QString> seen;
    // Duplicates are removed by exact text before sorting, so texts that differ but that the
    // collator ranks equal both stay. For example, {"b", "", "a", "b"} gives {"a", "b"}.
    for (const QString &v : values)
        if (!v.isEmpty() && !seen.contains(v)) {
            seen.insert(v);
            out << v;
        }
    const QCollator collator(collation);
    std::sort(out.begin(), out.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return out;
}

FromJournal<std::vector<std::pair<QString, int>>> bestCustomers(app::Workspace &ws)
{
    FromJournal<std::vector<std::pair<QString, int>>> best;
    auto &counts = best.value;
    QHash<QString, std::size_t> slot;
    // slot maps each customer text, untrimmed, to its index in counts, so each record costs one
    // hash lookup.
    best.read = scanJournal(ws, {JCustomer}, [&](const JournalRecord &r) {
        const auto it = slot.constFind(r[JCustomer]);
        if (it != slot.constEnd()) {
            ++counts[*it].second;
        } else {
            slot.insert(r[JCustomer], counts.size());
            counts.emplace_back(r[JCustomer], 1);
        }
    });
    // stable_sort keeps first-appearance order among equal counts.
    std::stable_sort(counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return best;
}

namespace {

// The record holds the value of the whole booking; the list wants the price
// of one piece.
QString unitPrice(const QString &total, const QString &amount, const app::Workspace &ws)
{
    // With '.' as separator, a total of 12.50 and an amount of 5 give 2.50. Text that does not
    // parse gives empty text, and so does a division that dividedBy cannot do.
    const auto t = number(total, ws);
    const auto a = number(amount, ws);
    if (!t || !a)
        return {};
    const auto unit = t->dividedBy(*a);
    return unit ? unit->toFixed(2, ws.format.decimalSeparator) : QString();
}

}  // namespace

JournalChange reconstructFromJournal(app::Workspace &ws)
{
    if (ws.ask(19, base::Buttons::YesNo, base::Icon::Question) != base::Answer::Yes)
        return JournalChange::Cancelled;
    return changeFromJournal(ws, [&] {
        // The rows change while the journal is walked: a walk that breaks
        // off must leave the list as it was.
        articles::ArticleList list = ws.articles;
        // The index is built on the copy and extended for every appended row, so later records of
        // a new article find that row instead of appending it again.
        JournalArticleIndex index(list);
        const JournalRead read = scanJournal(
            ws,
            {JArticle, JBarcode, JArtNo, JAmount, JNewAmount, JBatchNo, JGooduntil, JPrice, JCategory, JBuyingPrice,
             JVatRate},
            [&](const JournalRecord &r) {
                const std::vector<int> rows = index.rowsOf(r);
                // Every matching row takes the record's new amount, so after the walk each row
                // holds the new amount of its last record.
                for (int row : rows)
                    list[std::size_t(row)].setField(articles::Menge, r[JNewAmount]);
                if (!rows.empty())
                    return;
                // A record that matches no row becomes a new article built from the record's
                // fields.
                articles::Article a;
                a.name = r[JArticle];
                a.setField(articles::ArtikelNr, r[JArtNo]);
                a.setField(articles::Barcode, r[JBarcode]);
                a.setField(articles::Menge, r[JNewAmount]);
                a.setField(articles::Chargennr, r[JBatchNo]);
                // The record holds booking totals, so both prices are divided by the record's
                // amount.
                a.setField(articles::EkPreis, unitPrice(r[JBuyingPrice], r[JAmount], ws));
                a.setField(articles::VkPreis, unitPrice(r[JPrice], r[JAmount], ws));
                a.setField(articles::Haltbarkeitsdatum, r[JGooduntil]);
                a.setField(articles::Kategorie, r[JCategory]);
                a.setField(articles::MwstSatz, r[JVatRate]);
                list.push_back(std::move(a));
                index.add(int(list.size()) - 1);
            });
        // The copy replaces the list only when the walk finished.
        if (read.ok())
            ws.articles = std::move(list);
        return read;
    });
}

}  // namespace morvane::booking
