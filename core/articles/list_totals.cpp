/*
 * Builds the text reports of the value window and the quantity sums from the article list. Each
 * function walks the rows and parses a field with the number format, skipping text that is not a
 * number. The rest goes into a base::Decimal total, and a report ends with an empty line and a
 * total line with two decimals.
 */
#include "core/articles/list_totals.h"

namespace morvane::articles {

ValueReport columnSum(const ArticleList &list, int field, const QString &title, const base::FormatSettings &format)
{
    ValueReport report;
    // A field number outside 0..kFieldCount-1 gives an empty report, without even a total line.
    if (field < 0 || field >= kFieldCount)
        return report;
    const QString number = QString::number(field);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Article &a = list[i];
        const QString text = a.field(field);
        report.lines << a.name + QStringLiteral(" ; ") + number + u';' + QString::number(i) + u';' + text;
        // Only text that parses in the given format adds to the total; other text still appears in
        // the report lines.
        if (const auto v = base::Decimal::parse(text, format)) {
            report.lines << a.name + QStringLiteral(" ; ") + text;
            report.total += *v;
        }
    }
    report.lines << QString() << title + u' ' + report.total.toFixed(2, format.decimalSeparator);
    return report;
}

base::Decimal totalQuantity(const ArticleList &list, const std::vector<int> &rows, const base::FormatSettings &format)
{
    base::Decimal sum;
    // Rows outside the list are skipped, so a stale selection never indexes past the end.
    for (int row : rows)
        if (row >= 0 && std::size_t(row) < list.size())
            if (const auto v = base::Decimal::parse(list[std::size_t(row)].view(Menge), format))
                sum += *v;
    return sum;
}

QString totalQuantityText(app::Workspace &ws, const std::vector<int> &rows)
{
    // Message 263, then ": ", then the sum in its own number of decimals, with the workspace's
    // decimal separator.
    return ws.translator.message(263) + QStringLiteral(": ")
           + totalQuantity(ws.articles, rows, ws.format).toString(ws.format.decimalSeparator);
}

ValueReport stockValue(app::Workspace &ws, ValueKind kind)
{
    ValueReport report;
    const base::FormatSettings &format = ws.format;
    const QChar sep = format.decimalSeparator;
    const int price = kind == ValueKind::Stock ? EkPreis : VkPreis;
    for (const Article &a : ws.articles) {
        std::optional<base::Decimal> value;
        if (kind == ValueKind::Stock) {
            value = base::Decimal::parse(a.view(Wert), format);
        } else {
            const auto menge = base::Decimal::parse(a.view(Menge), format);
            const auto vk = base::Decimal::parse(a.view(VkPreis), format);
            if (menge && vk)
                value = (*menge * *vk).rounded(2);
        }
        // An article whose value is not a number or is zero gets no line and adds nothing.
        if (!value || value->isZero())
            continue;
        // The line shows the quantity and the EK price for the stock value, or the VK price for
        // the sales value, as the fields' texts stand.
        report.lines << a.name + QStringLiteral(" ; ") + a.field(Menge) + QStringLiteral(" x ") + a.field(price)
                            + QStringLiteral(" = ") + value->toFixed(2, sep);
        report.total += *value;
    }
    report.lines << QString()
                 << ws.translator.message(kind == ValueKind::Stock ? 41 : 191) + u' ' + report.total.toFixed(2, sep);
    return report;
}

}  // namespace morvane::articles
