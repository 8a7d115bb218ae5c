/*
 * Builds batch numbers and adds up "Menge" over rows that are batches of one article: rows with
 * the same name and at least one shared line of "Artikel Nr.". batchTotal compares one row with
 * every other row through checkartnr2, while batchTotals sorts all rows into buckets keyed by name
 * and number line in one pass, so no two rows are compared directly. The workspace functions take
 * today's date, messages and format settings from the workspace and route edits through
 * changeArticle or changeAll. writeBatchTotals asks its question before any change starts.
 */
#include "core/articles/batches.h"

#include "core/articles/article_editing.h"
#include "core/articles/article_numbers.h"

#include <QHash>

#include <algorithm>

namespace morvane::articles {

namespace {

// The distinct number lines of a row, as views into it. Rows without a
// number are batches of each other: they share the empty line.
void batchLines(QStringView field, std::vector<QStringView> &lines)
{
    // The caller reuses one vector for every row, so it is emptied first.
    lines.clear();
    // An empty field gives one empty view, so rows of one name without a number fall into the same
    // bucket.
    if (field.isEmpty()) {
        lines.push_back(field);
        return;
    }
    // A trailing '\r' is chopped, so "A\r\nB" gives "A" and "B". Empty lines are dropped and a
    // repeated line is kept once, so "A\nA" gives one line and the row is not counted twice in its
    // bucket.
    for (QStringView line : field.tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty() && std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    }
}

}  // namespace

QString batchNumber(QDate today, const QString &articleNumber)
{
    // "yyMMdd" gives six digits, two each for year, month and day, followed by whatever
    // GetFirstartnr returns for the number.
    return today.toString(QStringLiteral("yyMMdd")) + GetFirstartnr(articleNumber);
}

ListChangeResult createBatchNumber(app::Workspace &ws, const ArticleIdentity &id, int *row)
{
    // The date is read before the change runs. The article's number is read inside the change,
    // from the list as it is once the write phase is open.
    const QDate today = ws.clock.today();
    return changeArticle(
        ws, id, [&](Article &a) { a.setField(Chargennr, batchNumber(today, a.field(ArtikelNr))); }, row);
}

base::Decimal batchTotal(const ArticleList &list, int row, const base::FormatSettings &format)
{
    // A row outside the list gives the default-constructed sum.
    base::Decimal sum;
    if (row < 0 || std::size_t(row) >= list.size())
        return sum;
    const Article &a = list[std::size_t(row)];
    const QString number = a.field(ArtikelNr);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Article &b = list[i];
        // The row itself is counted even when checkartnr2 would not match its own number. Any
        // other row needs an identical name and a matching number.
        if (int(i) != row && (b.name != a.name || !checkartnr2(number, b.field(ArtikelNr))))
            continue;
        // A quantity that does not parse is skipped, not treated as an error.
        if (const auto v = base::Decimal::parse(b.view(Menge), format))
            sum += *v;
    }
    return sum;
}

std::vector<base::Decimal> batchTotals(const ArticleList &list, const base::FormatSettings &format)
{
    const std::size_t n = list.size();
    // Each row's parsed quantity, default-constructed when it does not parse. The bucket sums and
    // the later pass for rows with several lines both read it from here.
    std::vector<base::Decimal> quantity(n);
    // One bucket per (name, number line), with the sum of its rows. Nothing
    // changes in the list here, so the keys can be views into the rows.
    QHash<std::pair<QStringView, QStringView>, int> bucketOf;
    bucketOf.reserve(qsizetype(n));
    std::vector<base::Decimal> bucketSum;
    std::vector<int> onlyBucket(n, -1);       // the bucket of a row with one number line
    std::vector<std::vector<int>> severalOf;  // the buckets of rows with several
    // The position of a row's entry in severalOf, or -1 for a row with exactly one bucket.
    std::vector<int> severalIndex(n, -1);
    std::vector<QStringView> lines;
    for (std::size_t i = 0; i < n; ++i) {
        const Article &a = list[i];
        if (const auto v = base::Decimal::parse(a.view(Menge), format))
            quantity[i] = *v;
        batchLines(a.view(ArtikelNr), lines);
        std::vector<int> buckets;
        for (QStringView line : lines) {
            // The views stay valid because nothing in the list changes during this function.
            const std::pair<QStringView, QStringView> key(a.name, line);
            auto it = bucketOf.constFind(key);
            if (it == bucketOf.cend()) {
                // A new bucket takes the next index, and bucketSum grows in step, so every stored
                // index points into it.
                it = bucketOf.insert(key, int(bucketSum.size()));
                bucketSum.emplace_back();
            }
            // Each distinct line adds the row's quantity once to that line's bucket.
            bucketSum[std::size_t(*it)] += quantity[i];
            buckets.push_back(*it);
        }
        // A field holding only line breaks, such as "\n", gives no buckets. That row goes to the
        // several branch with an empty list and later counts only itself.
        if (buckets.size() == 1) {
            onlyBucket[i] = buckets.front();
        } else {
            severalIndex[i] = int(severalOf.size());
            severalOf.push_back(std::move(buckets));
        }
    }
    std::vector<base::Decimal> totals(n);
    // A row with one line gets the whole sum of its bucket, which includes rows with several lines
    // that share it. For example, with one name: A "L" 2, B "L\nM" 3, C "M" 5 give buckets L=5 and
    // M=8, so A gets 5, C gets 8 and B gets 10.
    for (std::size_t i = 0; i < n; ++i)
        if (onlyBucket[i] >= 0)
            totals[i] = bucketSum[std::size_t(onlyBucket[i])];
    // Without any row of several lines, the bucket sums are already the totals.
    if (severalOf.empty())
        return totals;

    // Rows with several numbers (or none that counts): the rows sharing any
    // of them, each counted once, the row itself included.
    std::vector<std::vector<int>> rowsOf(bucketSum.size());
    // rowsOf inverts membership: for each bucket, the rows in it. Because lines are deduplicated,
    // a row appears at most once per bucket.
    for (std::size_t i = 0; i < n; ++i) {
        if (onlyBucket[i] >= 0)
            rowsOf[std::size_t(onlyBucket[i])].push_back(int(i));
        else
            for (int b : severalOf[std::size_t(severalIndex[i])])
                rowsOf[std::size_t(b)].push_back(int(i));
    }
    std::vector<int> seen;
    for (std::size_t i = 0; i < n; ++i) {
        if (severalIndex[i] < 0)
            continue;
        // Starting with the row itself means a row with no counted line still gets its own
        // quantity.
        seen.assign(1, int(i));
        for (int b : severalOf[std::size_t(severalIndex[i])])
            seen.insert(seen.end(), rowsOf[std::size_t(b)].begin(), rowsOf[std::size_t(b)].end());
        // Sorting and removing duplicates counts a row that shares two lines only once. In the
        // example above, B sees A, B and C once each.
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        for (int r : seen)
            totals[i] += quantity[std::size_t(r)];
    }
    return totals;
}

QString batchTotalText(app::Workspace &ws, int row)
{
    // The total is written with the format's decimal separator, after message 81 and a space.
    return ws.translator.message(81) + u' ' + batchTotal(ws.articles, row, ws.format).toString(ws.format.decimalSeparator);
}

ListChangeResult writeBatchTotals(app::Workspace &ws, const QString &columnTitle)
{
    const base::Message question{48, ws.translator.message(48) + columnTitle, ws.translator.message(87),
                                 base::Icon::Question};
    // Anything but Yes returns Cancelled before any write phase opens.
    if (ws.prompter->ask(question, base::Buttons::YesNoCancel) != base::Answer::Yes)
        return ListChangeResult::Cancelled;
    return changeAll(ws, [&] {
        // The totals are computed inside the phase, on the list as it is then, and have one entry
        // per row, so index i matches the article.
        const std::vector<base::Decimal> totals = batchTotals(ws.articles, ws.format);
        for (std::size_t i = 0; i < totals.size(); ++i)
            ws.articles[i].setField(FreieSpalte5, totals[i].toString(ws.format.decimalSeparator));
    });
}

ListChangeResult computeExpiryDate(app::Workspace &ws, const ArticleIdentity &id, int *row)
{
    const QDate today = ws.clock.today();
    return changeArticle(ws, id, [&](Article &a) {
        a.setField(Haltbarkeitsdatum, expiryFromShelfLife(a.field(Haltbarkeit), today, ws.format));
    }, row);
}

}  // namespace morvane::articles
