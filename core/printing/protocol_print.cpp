#include "core/printing/protocol_print.h"

#include "core/booking/journal_filter.h"
#include "core/printing/fixed_resolution.h"

#include <algorithm>

namespace morvane::printing {

QString periodHeading(const QString &heading, bool appendPeriod, QDate from, QDate to, i18n::Translator &translator,
                      const base::FormatSettings &format)
{
    QString text = heading;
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
    const QString marker = translator.message(35);
    QStringList chosen;
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(marker);
        if (at < 0)
            continue;
        const auto date = booking::parseJournalDate(line.mid(at + marker.size(), 10).trimmed());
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
    PeriodPages(Canvas &canvas, const PrintSettings &print, int page, bool printing)
        : u(canvas), p(print.bounded()), wanted(page), printing(printing)
    {
        M = FixedResolution::mmRounded(p.margin);
        pageH = u.pageHeight();
        line = u.textHeight(p.bodyFont, QStringLiteral("L"));
        y = M;
    }

    bool drawing() const { return printing || pageNo == wanted; }

    void heading(const QString &text)
    {
        if (drawing())
            u.textOut(p.headingFont, M, M, text);
        y = M + 2 * u.textHeight(p.headingFont, QStringLiteral("L"));
    }

    void newPage()
    {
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
    bool full = false;
    for (const QString &text : protocolLinesWithin(protocol, s.from, s.to, translator)) {
        if (full)
            pages.newPage();
        if (pages.drawing())
            pages.u.textOut(pages.p.bodyFont, pages.M, pages.y, text);
        pages.y += pages.line;
        full = pages.y >= pages.pageH - pages.M;
    }
    return pages.pageNo;
}

int printReceiptsIssues(Canvas &canvas, const ReceiptsIssuesPrintSettings &s,
                        const std::vector<booking::ReceiptsIssuesEntry> &entries, const PrintSettings &print,
                        i18n::Translator &translator, const base::FormatSettings &format, int page, bool printing)
{
    using Settings = ReceiptsIssuesPrintSettings;
    PeriodPages pages(canvas, print, page, printing);
    pages.heading(periodHeading(s.heading, s.appendPeriod, s.from, s.to, translator, format));

    const QChar sep = format.decimalSeparator;
    auto values = [&](const booking::ReceiptsIssuesEntry &e) {
        return std::array<QString, Settings::kColumns>{e.name,
                                                       e.barcode,
                                                       e.number,
                                                       e.before.toString(sep),
                                                       e.receipts.toString(sep),
                                                       e.issues.toString(sep),
                                                       e.after.toString(sep)};
    };
    std::array<QString, Settings::kColumns> titles;
    for (int k = 0; k < Settings::kColumns; ++k)
        titles[std::size_t(k)] = translator.message(169 + k);

    // A4 at 12 points does not hold seven columns of long names: the table
    // font is made smaller until the table fits between the margins (not
    // below 6 points), and what still does not fit is cut from the text
    // columns, so no figure is lost past the right edge.
    const int gap = FixedResolution::mmRounded(5);
    const int room = std::max(0, pages.u.pageWidth() - 2 * pages.M);
    Font body = pages.p.bodyFont;
    Font bold = body;
    std::array<int, Settings::kColumns> width{};
    auto measure = [&] {
        bold = body;
        bold.bold = true;
        for (int k = 0; k < Settings::kColumns; ++k)
            width[std::size_t(k)] = pages.u.textWidth(bold, titles[std::size_t(k)]);
        for (const auto &e : entries) {
            const auto v = values(e);
            for (int k = 0; k < Settings::kColumns; ++k)
                if (s.columns[std::size_t(k)])
                    width[std::size_t(k)] = std::max(width[std::size_t(k)], pages.u.textWidth(body, v[std::size_t(k)]));
        }
    };
    auto tableWidth = [&] {
        int total = 0;
        for (int k = 0; k < Settings::kColumns; ++k)
            if (s.columns[std::size_t(k)])
                total += (total > 0 ? gap : 0) + width[std::size_t(k)];
        return total;
    };
    measure();
    while (tableWidth() > room && body.pointSize > 6) {
        body.pointSize = std::max(6.0, body.pointSize - 0.5);
        measure();
    }
    for (const int k : {Settings::Article, Settings::Barcode, Settings::Number}) {
        const int excess = tableWidth() - room;
        if (excess <= 0)
            break;
        if (s.columns[std::size_t(k)])
            width[std::size_t(k)] = std::max(0, width[std::size_t(k)] - excess);
    }
    // The longest start of `text` that fits `room`, marked as cut.
    auto fitted = [&](const Font &font, const QString &text, int room) {
        if (pages.u.textWidth(font, text) <= room)
            return text;
        const QString cut = QStringLiteral("...");
        qsizetype lo = 0, hi = text.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (pages.u.textWidth(font, text.left(mid) + cut) <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo > 0 || pages.u.textWidth(font, cut) <= room ? text.left(lo) + cut : QString();
    };
    auto row = [&](const Font &font, const std::array<QString, Settings::kColumns> &cells) {
        int x = pages.M;
        for (int k = 0; k < Settings::kColumns; ++k) {
            if (!s.columns[std::size_t(k)])
                continue;
            if (pages.drawing())
                pages.u.textOut(font, x, pages.y, fitted(font, cells[std::size_t(k)], width[std::size_t(k)]));
            x += gap + width[std::size_t(k)];
        }
    };
    const int boldLine = pages.u.textHeight(bold, QStringLiteral("L"));
    const int bodyLine = pages.u.textHeight(body, QStringLiteral("L"));
    auto titleRow = [&] {
        row(bold, titles);
        pages.y += 2 * boldLine;
    };

    titleRow();
    bool full = false;
    for (const auto &e : entries) {
        if (full) {
            pages.newPage();
            titleRow();
        }
        row(body, values(e));
        pages.y += bodyLine;
        full = pages.y + bodyLine >= pages.pageH - pages.M;
    }
    canvas.setFont(pages.p.bodyFont);
    return pages.pageNo;
}

}  // namespace morvane::printing
