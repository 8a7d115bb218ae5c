#include "core/articles/batches.h"

#include "core/articles/article_editing.h"
#include "core/articles/article_numbers.h"

#include <QHash>

#include <algorithm>

namespace morvane::articles {

namespace {

// The distinct number lines of a row. Rows without a number are batches of
// each other; they share the empty line.
QStringList batchLines(const Article &a)
{
    const QString field = a.field(ArtikelNr);
    if (field.isEmpty())
        return {QString()};
    QStringList lines;
    for (const QString &line : numberLines(field))
        if (!line.isEmpty() && !lines.contains(line))
            lines << line;
    return lines;
}

QString bucketKey(const QString &name, const QString &line)
{
    // A name cannot hold a line break that survives the file, so the pair
    // cannot collide with another.
    return name + u'\n' + line;
}

}  // namespace

QString batchNumber(QDate today, const QString &articleNumber)
{
    return today.toString(QStringLiteral("yyMMdd")) + GetFirstartnr(articleNumber);
}

ListChangeResult createBatchNumber(app::Workspace &ws, const ArticleIdentity &id, int *row)
{
    const QDate today = ws.clock.today();
    return changeArticle(
        ws, id, [&](Article &a) { a.setField(Chargennr, batchNumber(today, a.field(ArtikelNr))); }, row);
}

base::Decimal batchTotal(const ArticleList &list, int row, const base::FormatSettings &format)
{
    base::Decimal sum;
    if (row < 0 || std::size_t(row) >= list.size())
        return sum;
    const Article &a = list[std::size_t(row)];
    const QString number = a.field(ArtikelNr);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Article &b = list[i];
        if (int(i) != row && (b.name != a.name || !checkartnr2(number, b.field(ArtikelNr))))
            continue;
        if (const auto v = base::Decimal::parse(b.view(Menge), format))
            sum += *v;
    }
    return sum;
}

std::vector<base::Decimal> batchTotals(const ArticleList &list, const base::FormatSettings &format)
{
    const std::size_t n = list.size();
    std::vector<QStringList> lines(n);
    std::vector<base::Decimal> quantity(n);
    // Rows per (name, number line), and the sum of each such bucket.
    QHash<QString, std::vector<int>> buckets;
    QHash<QString, base::Decimal> bucketSums;
    for (std::size_t i = 0; i < n; ++i) {
        const Article &a = list[i];
        lines[i] = batchLines(a);
        if (const auto v = base::Decimal::parse(a.view(Menge), format))
            quantity[i] = *v;
        for (const QString &line : lines[i]) {
            const QString key = bucketKey(a.name, line);
            buckets[key].push_back(int(i));
            bucketSums[key] += quantity[i];
        }
    }
    std::vector<base::Decimal> totals(n);
    std::vector<int> seen;
    for (std::size_t i = 0; i < n; ++i) {
        const QString &name = list[i].name;
        if (lines[i].size() == 1) {
            // The usual case: one number, one bucket that already holds the sum.
            totals[i] = bucketSums.value(bucketKey(name, lines[i].front()));
            continue;
        }
        // Several numbers: the rows sharing any of them, each counted once.
        seen.clear();
        seen.push_back(int(i));
        for (const QString &line : lines[i]) {
            const auto it = buckets.constFind(bucketKey(name, line));
            if (it != buckets.cend())
                seen.insert(seen.end(), it->begin(), it->end());
        }
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        for (int r : seen)
            totals[i] += quantity[std::size_t(r)];
    }
    return totals;
}

QString batchTotalText(app::Workspace &ws, int row)
{
    return ws.translator.message(81) + u' ' + batchTotal(ws.articles, row, ws.format).toString(ws.format.decimalSeparator);
}

ListChangeResult writeBatchTotals(app::Workspace &ws, const QString &columnTitle)
{
    const base::Message question{48, ws.translator.message(48) + columnTitle, ws.translator.message(87),
                                 base::Icon::Question};
    if (ws.prompter->ask(question, base::Buttons::YesNoCancel) != base::Answer::Yes)
        return ListChangeResult::Cancelled;
    return changeAll(ws, [&] {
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
