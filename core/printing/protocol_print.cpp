/*
 * Prints the booking protocol and the receipts and issues summary for a period. Both run in two
 * modes: drawing every page, or walking the same layout while drawing only the wanted page, so a
 * preview gets the same page breaks and page count. PeriodPages lays out the protocol, one
 * protocol line per printed line under a period heading. The summary is turned into a TextTable
 * and laid out by printTextTable.
 */
#include "core/printing/protocol_print.h"

#include "core/printing/table_print.h"

#include "core/booking/journal_filter.h"
#include "core/printing/fixed_resolution.h"

#include <algorithm>

namespace morvane::printing {

QString periodHeading(const QString &heading, bool appendPeriod, QDate from, QDate to, i18n::Translator &translator,
                      const base::FormatSettings &format)
{
    QString text = heading;
    // Without appendPeriod the heading stays bare. Each date bound is added only when it is valid,
    // so an open bound leaves its part out.
    if (!appendPeriod)
        return text;
    if (from.isValid())
        text += u' ' + translator.message(33) + u' ' + format.formatDate(from);
    if (to.isValid())
        text += u' ' + translator.message(34) + u' ' + format.formatDate(to);
    return text;
}

QStringList protocolLinesWithin(const QStringList &lines, QDate from, QDate to, i18n::Translator &translator)
{
    // The marker text comes from the translator. The date is read from the ten characters that
    // follow it.
    const QString marker = translator.message(35);
    QStringList chosen;
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(marker);
        // Lines without the marker are skipped entirely.
        if (at < 0)
            continue;
        const auto date = booking::parseJournalDate(line.mid(at + marker.size(), 10).trimmed());
        // A date that cannot be parsed drops the line, as does one outside the period.
        if (date && booking::withinPeriod(*date, from, to))
            chosen << line;
    }
    return chosen;
}

namespace {

// Heading on the first page, then lines of the table font; a full page
// starts the next one.
class PeriodPages {
public:
    // Works on a bounded copy of the settings, so the margin and fonts are in range. The margin,
    // page height and line height are measured once, here.
    PeriodPages(Canvas &canvas, const PrintSettings &print, int page, bool printing)
        : u(canvas), p(print.bounded()), wanted(page), printing(printing)
    {
        M = FixedResolution::mmRounded(p.margin);
        pageH = u.pageHeight();
        line = u.textHeight(p.bodyFont, QStringLiteral("L"));
        y = M;
    }

    // Draws every page when printing, else only the wanted page.
    bool drawing() const { return printing || pageNo == wanted; }

    void heading(const QString &text)
    {
        if (drawing())
            u.textOut(p.headingFont, M, M, text);
        // y moves on even when nothing is drawn, so page breaks fall in the same places in both
        // modes.
        y = M + 2 * u.textHeight(p.headingFont, QStringLiteral("L"));
    }

    void newPage()
    {
        // Only a real printout starts a canvas page. pageNo counts in both modes, so a preview
        // learns the total.
        if (printing)
            u.canvas().newPage();
        ++pageNo;
        y = M;
    }

    FixedResolution u;
    const PrintSettings p;
    int wanted;
    bool printing;
    int M = 0, pageH = 0, line = 0, y = 0;
    int pageNo = 1;
};

}  // namespace

int printProtocol(Canvas &canvas, const ProtocolPrintSettings &s, const QStringList &protocol,
                  const PrintSettings &print, i18n::Translator &translator, const base::FormatSettings &format,
                  int page, bool printing)
{
    PeriodPages pages(canvas, print, page, printing);
    pages.heading(periodHeading(s.heading, s.appendPeriod, s.from, s.to, translator, format));
    // A page is only left when another line follows, so no trailing page stays empty.
    bool full = false;
    for (const QString &text : protocolLinesWithin(protocol, s.from, s.to, translator)) {
        if (full)
            pages.newPage();
        if (pages.drawing())
            pages.u.textOut(pages.p.bodyFont, pages.M, pages.y, text);
        pages.y += pages.line;
        // The page is full once y reaches the bottom margin.
        full = pages.y >= pages.pageH - pages.M;
    }
    // At least 1, even when no line falls within the period.
    return pages.pageNo;
}

int printReceiptsIssues(Canvas &canvas, const ReceiptsIssuesPrintSettings &s,
                        const std::vector<booking::ReceiptsIssuesEntry> &entries, const PrintSettings &print,
                        i18n::Translator &translator, const base::FormatSettings &format, int page, bool printing)
{
    using Settings = ReceiptsIssuesPrintSettings;
    TextTable table;
    table.heading = periodHeading(s.heading, s.appendPeriod, s.from, s.to, translator, format);
    // Titles are kept only for the ticked columns, taking message ids 169 to 175 in Column order.
    for (int k = 0; k < Settings::kColumns; ++k)
        if (s.columns[std::size_t(k)])
            table.titles << translator.message(169 + k);
    const QChar sep = format.decimalSeparator;
    for (const auto &e : entries) {
        // Listed in the order of the Column enum, so values[k] belongs to columns[k].
        const QString values[] = {e.name, e.barcode, e.number, e.before.toString(sep), e.receipts.toString(sep),
                                  e.issues.toString(sep), e.after.toString(sep)};
        QStringList row;
        for (int k = 0; k < Settings::kColumns; ++k)
            if (s.columns[std::size_t(k)])
                row << values[k];
        table.rows.push_back(row);
    }
    return printTextTable(canvas, table, print, page, printing);
}

}  // namespace morvane::printing
