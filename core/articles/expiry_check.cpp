/*
 * Finds rows whose "Haltbarkeitsdatum" has passed or falls within the warning days. It can turn
 * them into a report text, or write a colour into "Farbe" instead of listing them. All three paths
 * read dates through expiryOf, which turns the date text into midnight at the start of that day
 * and skips rows it cannot read. markExpiryColours runs inside changeAll's write phase and takes
 * the time from the workspace clock.
 */
#include "core/articles/expiry_check.h"

#include "core/articles/article_numbers.h"

namespace morvane::articles {

namespace {

const QString kExpiredColour = QStringLiteral("AAFFFF");

std::optional<QDateTime> expiryOf(const Article &a, const base::FormatSettings &format)
{
    const QStringView text = a.view(Haltbarkeitsdatum);
    // A blank or whitespace-only date means no date, rather than a parse error.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const auto date = format.parseDate(text);
    if (!date || !date->isValid())
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0));
}

}  // namespace

ExpiryFindings findExpiry(const ArticleList &list, const QDateTime &now, int warnDays,
                          const base::FormatSettings &format)
{
    ExpiryFindings findings;
    // With warnDays 14, a date after now but before now plus 14 days is due. A date exactly at
    // either limit falls outside the strict comparisons below.
    const QDateTime warnUntil = now.addDays(warnDays);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto d = expiryOf(list[i], format);
        if (!d)
            continue;
        if (now > *d)
            findings.expired.push_back(int(i));
        else if (*d < warnUntil)
            findings.due.push_back(int(i));
    }
    return findings;
}

QString expiryReport(app::Workspace &ws, const ExpiryFindings &findings)
{
    if (findings.expired.empty() && findings.due.empty())
        return {};
    const QString sep = QStringLiteral("  ;  ");
    QStringList lines;
    auto add = [&](const std::vector<int> &rows) {
        for (int row : rows) {
            // The rows index into ws.articles, so the findings must come from that list, unchanged
            // since.
            const Article &a = ws.articles[std::size_t(row)];
            lines << a.name + sep + GetFirstartnr(a.field(ArtikelNr)) + sep + a.field(Barcode) + sep
                         + a.field(Haltbarkeitsdatum);
        }
    };
    // Both headings are written even when only one group has rows.
    lines << ws.translator.message(157);
    add(findings.expired);
    lines << ws.translator.message(158);
    add(findings.due);
    return lines.join(u'\n');
}

ListChangeResult markExpiryColours(app::Workspace &ws)
{
    return changeAll(ws, [&] {
        const QDateTime now = ws.clock.now();
        for (Article &a : ws.articles) {
            const auto d = expiryOf(a, ws.format);
            // Rows without a readable date keep whatever colour they had.
            if (d)
                a.setField(Farbe, now > *d ? kExpiredColour : QString());
        }
    });
}

}  // namespace morvane::articles
