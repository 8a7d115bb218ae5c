/*
 * Lays out a printed or previewed journal list on a Canvas. printJournal first walks the source to
 * compute the totals, then JournalPage walks it again and places the accepted rows top-down in
 * points. A new page starts when a row would pass the bottom margin, and drawing happens only when
 * printing or on the wanted preview page. A preview stops once its page is full and then counts
 * all pages with a second JournalPage that draws nothing. JournalPrintSettings supplies the
 * columns, their order and widths, and the rules for accepting records; journalFilterValues
 * gathers the pick-list values.
 */
#include "core/booking/journal_print.h"

#include "core/base/decimal.h"
#include "core/booking/journal_evaluations.h"
#include "core/booking/journal_filter.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvane::booking {

using printing::Canvas;

const std::array<QString, kJournalFieldCount> &journalPrintTitles()
{
    // There is one title per journal field, in field order; each is passed through the translator
    // when the column titles are drawn.
    static const std::array<QString, kJournalFieldCount> titles = {
        QStringLiteral("Art"),           QStringLiteral("Artikel"),
        QStringLiteral("Barcode"),       QStringLiteral("Artikel Nr."),
        QStringLiteral("Menge"),         QStringLiteral("Neue Menge"),
        QStringLiteral("Datum"),         QStringLiteral("Zeit"),
        QStringLiteral("Benutzer"),      QStringLiteral("Chargennummer"),
        QStringLiteral("Haltbarkeitsdatum"), QStringLiteral("Kunde"),
        QStringLiteral("Betrag/Preis"),  QStringLiteral("MwSt EK-Preis"),
        QStringLiteral("Zahlart"),       QStringLiteral("Kostenstelle"),
        QStringLiteral("Seriennummer"),  QStringLiteral("Lieferschein-Datum"),
        QStringLiteral("Lieferant"),     QStringLiteral("Kategorie"),
        QStringLiteral("EK Preis"),      QStringLiteral("Lieferscheinnummer"),
        QStringLiteral("Freitext"),      QStringLiteral("Gewinn"),
        QStringLiteral("Palettennummer"), QStringLiteral("Stellplatz"),
        QStringLiteral("Barcode Dateiname"), QStringLiteral("MwSt VK-Preis"),
        QStringLiteral("MwSt Satz"),
    };
    return titles;
}

// Seven columns are switched on by default: kind, article, barcode, article number, amount, date
// and time.
std::array<bool, kJournalFieldCount> JournalPrintSettings::defaultColumns()
{
    std::array<bool, kJournalFieldCount> on{};
    for (int f : {JKind, JArticle, JBarcode, JArtNo, JAmount, JDate, JTime})
        on[std::size_t(f)] = true;
    return on;
}

int JournalPrintSettings::defaultWidth(int field)
{
    switch (field) {
    case JKind:
        return 12;
    case JArticle:
    case JFreetext:
        return 30;
    case JDate:
        return 17;
    case JTime:
    case JAmount:
    case JNewAmount:
        return 14;
    default:
        return 18;
    }
}

// Widths that are zero, negative or missing fall back to defaultWidth, and larger widths are
// capped at 1000.
int JournalPrintSettings::widthOf(int field) const
{
    const int w = field >= 0 && std::size_t(field) < widths.size() ? widths[std::size_t(field)] : 0;
    return w > 0 ? std::min(w, 1000) : defaultWidth(field);
}

std::vector<int> JournalPrintSettings::printedFields() const
{
    std::vector<int> fields;
    for (int k = 0; k < kJournalFieldCount; ++k) {
        // Entries that are out of range, switched off or repeated in the stored order are skipped.
        const int f = spaltebuch.at(k);
        if (f >= 0 && f < kJournalFieldCount && columns[std::size_t(f)]
            && std::find(fields.begin(), fields.end(), f) == fields.end())
            fields.push_back(f);
    }
    // A stored order that lost a field still prints it, at the end.
    for (int f = 0; f < kJournalFieldCount; ++f)
        if (columns[std::size_t(f)] && std::find(fields.begin(), fields.end(), f) == fields.end())
            fields.push_back(f);
    return fields;
}

bool JournalPrintSettings::accepts(const JournalRecord &r) const
{
    // An invalid from or to leaves that side open. With either one set, a record whose date does
    // not parse is excluded, and byDeliveryDate chooses which date is tested.
    if (from.isValid() || to.isValid()) {
        const auto date = parseJournalDate(r[byDeliveryDate ? JDelivDate : JDate]);
        if (!date || (from.isValid() && *date < from) || (to.isValid() && *date > to))
            return false;
    }
    const QString &kind = r[JKind];
    if (directions == Directions::IssuesOnly && kind != u"-" && kind != u"V")
        return false;
    if (directions == Directions::ReceiptsOnly && !isReceiptKind(kind))
        return false;
    // salesOnly keeps only the kinds "V" and "S".
    if (salesOnly && kind != u"V" && kind != u"S")
        return false;
    // Each non-empty filter text must equal its field exactly, untrimmed.
    const std::pair<const QString *, int> filters[] = {
        {&customer, JCustomer}, {&article, JArticle}, {&category, JCategory},
        {&supplier, JSupplier}, {&costCentre, JCostcenter}};
    for (const auto &[value, field] : filters)
        if (!value->isEmpty() && r[std::size_t(field)] != *value)
            return false;
    return true;
}

namespace {

// The longest beginning of `text` that fits into `width` dots.
QString fitted(Canvas &canvas, const QString &text, int width)
{
    if (canvas.textWidth(text) <= width)
        return text;
    // This is a binary search over prefix lengths, with mid rounded up so that lo always advances.
    // For 10 characters of which 6 fit, mid runs 5, 8, 6, 7 and the search ends at 6.
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (canvas.textWidth(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

// A column's sum, shown with as many decimals as the most precise value it
// adds and at least two: prices booked with three decimals keep them.
struct Sum {
    base::Decimal value;
    int places = 2;

    void add(const QString &text, QChar separator)
    {
        // Text that is no number adds nothing and leaves places unchanged.
        const auto v = base::Decimal::parse(text, separator);
        if (!v)
            return;
        value += *v;
        const QString t = text.trimmed();
        // The places follow the digits after the separator, capped at 6. "1,234" raises them to 3,
        // while "2" or "1,5" leave 2.
        if (const qsizetype at = t.indexOf(separator); at >= 0)
            places = std::max(places, int(std::min<qsizetype>(t.size() - at - 1, 6)));
    }
    QString toString(QChar separator) const { return value.toFixed(places, separator); }
};

struct VatRate {
    QString rate;
    Sum sales;     // VAT2, "Umsatzsteuer"
    Sum purchase;  // VAT, "Vorsteuer"
};

// The lines after the last row: the sums of the printed rows for the
// columns that are printed and whose total is switched on.
QStringList journalTotals(const JournalPrintSettings &settings, const JournalSource &source,
                          i18n::Translator &translator, const base::FormatSettings &format)
{
    const auto &on = settings.columns;
    const bool vat = settings.totalVat && (on[JVat] || on[JVat2]);
    // When no total is switched on, the source is not walked and no lines are returned.
    if (!(settings.totalPrice && on[JPrice]) && !(settings.totalBuyingPrice && on[JBuyingPrice])
        && !(settings.totalProfit && on[JProfit]) && !vat)
        return {};
    Sum price, buying, profit;
    std::vector<VatRate> rates;
    const QChar sep = format.decimalSeparator;
    source([&](const JournalRecord &r) {
        if (!settings.accepts(r))
            return true;
        price.add(r[JPrice], sep);
        buying.add(r[JBuyingPrice], sep);
        profit.add(r[JProfit], sep);
        const QString rate = r[JVatRate].trimmed();
        // Rates keep their first-seen order, found by linear search. A record without a rate forms
        // a group with the empty rate.
        auto it = std::find_if(rates.begin(), rates.end(), [&](const VatRate &v) { return v.rate == rate; });
        if (it == rates.end())
            it = rates.insert(rates.end(), VatRate{rate, {}, {}});
        it->sales.add(r[JVat2], sep);
        it->purchase.add(r[JVat], sep);
        return true;
    });

    // The blank first line is counted and paged like every other total line.
    QStringList totals{QString()};  // a blank line between the rows and the totals
    if (settings.totalPrice && on[JPrice])
        totals << translator.message(57) + QStringLiteral(": ") + price.toString(sep);
    if (settings.totalBuyingPrice && on[JBuyingPrice])
        totals << translator.message(238) + u' ' + buying.toString(sep);
    if (settings.totalProfit && on[JProfit])
        totals << translator.message(181) + QStringLiteral(": ") + profit.toString(sep);
    if (vat) {
        totals << translator.message(74);
        for (const VatRate &v : rates) {
            if (on[JVat2])
                totals << translator.message(247) + u' ' + v.rate + QStringLiteral("%: ") + v.sales.toString(sep);
            if (on[JVat])
                totals << translator.message(248) + u' ' + v.rate + QStringLiteral("%: ") + v.purchase.toString(sep);
        }
    }
    return totals;
}

// Rows are placed in points and only drawn in dots, so the printer, the
// preview and a PDF file, whatever their resolution, put the same rows on
// the same pages.
class JournalPage {
public:
    JournalPage(Canvas &canvas, const JournalPrintSettings &s, i18n::Translator &tr, const base::FormatSettings &fmt,
                int page, bool printing)
        : c(canvas), s(s), tr(tr), fmt(fmt), wanted(page), printing(printing)
    {
        // left and right are in dots across the page width. top and bottom are in points, with
        // bottom taken from the page height scaled by dpiY. max keeps at least one unit between
        // each pair.
        const printing::Size size = c.pageSize();
        const double margin = std::clamp(s.margin, 0.0, 100.0);
        left = int(std::nearbyint(margin / 25.39995 * c.dpiX()));
        right = std::max(left + 1, size.width - left);
        top = margin / 25.39995 * 72;
        bottom = std::max(top + 1, size.height * 72.0 / std::max(1, c.dpiY()) - top);
        fields = s.printedFields();
        int sum = 0;
        for (int f : fields)
            sum += s.widthOf(f);
        int x = left;
        for (int f : fields) {
            columnX.push_back(x);
            // Each column gets a share of the printable width in proportion to its width value.
            // Widths 12, 30 and 18 on 600 dots give 120, 300 and 180. Any rest from the integer
            // division goes to the last column, whose right edge is right itself.
            x += sum > 0 ? int(qint64(right - left) * s.widthOf(f) / sum) : 0;
        }
        columnX.push_back(right);
        bodyFont = s.font;
        titleFont = s.font;
        titleFont.bold = true;
        headingFont = s.font;
        headingFont.pointSize = s.font.pointSize * 1.6;
        headingFont.bold = true;
        // The cell padding grows with the horizontal resolution and is never less than one dot.
        pad = std::max(1, c.dpiX() / 60);
        // The row height is in points and derives from the body font size.
        rowPitch = s.font.pointSize * 1.2 + 1.2;
    }

    // The rows come from `source` in order; a preview page stops the walk
    // once its page is full.
    int run(const JournalSource &source, const QStringList &totals)
    {
        // The heading is drawn only on the first page; startPage draws the column titles on every
        // page.
        startPage(true);
        bool past = false;
        source([&](const JournalRecord &r) {
            if (!s.accepts(r))
                return true;
            // A row that would pass the bottom starts a new page. A preview already on its wanted
            // page stops the walk instead.
            if (y + rowPitch > bottom) {
                if (!printing && pageNo >= wanted) {
                    past = true;
                    return false;
                }
                nextPage();
            }
            drawRow(r);
            return true;
        });
        // After an early stop, the pages are counted in full. At least the page after the wanted
        // one exists, because a row was waiting for it.
        if (past)
            return std::max(pageNo + 1, countPages(source, totals));
        // The total lines flow on like rows and break pages too.
        for (const QString &line : totals) {
            if (y + rowPitch > bottom)
                nextPage();
            if (drawing()) {
                c.setFont(bodyFont);
                c.textOut(left, dots(y), fitted(c, line, right - left));
            }
            y += rowPitch;
        }
        // pageNo is now the last page, so it is also the page count.
        return pageNo;
    }

private:
    // The pages of the whole printout, drawing nothing.
    int countPages(const JournalSource &source, const QStringList &totals)
    {
        // wanted is set to the int maximum, which no page reaches, so the counter never draws and
        // never stops early.
        JournalPage counter(c, s, tr, fmt, std::numeric_limits<int>::max(), false);
        return counter.run(source, totals);
    }

    bool drawing() const { return printing || pageNo == wanted; }
    // Points are converted to dots with dpiY; 36 points at 300 dpi give 150 dots.
    int dots(double points) const { return int(std::lround(points * c.dpiY() / 72.0)); }

    void nextPage()
    {
        // Only printing asks the canvas for a new sheet. A preview just counts the page and draws
        // nothing on it.
        if (printing)
            c.newPage();
        ++pageNo;
        startPage(false);
    }

    void startPage(bool first)
    {
        y = top;
        if (first) {
            QString heading = s.heading;
            if (s.appendDateRange) {
                if (s.from.isValid())
                    heading += u' ' + tr.message(33) + u' ' + fmt.formatDate(s.from);
                if (s.to.isValid())
                    heading += u' ' + tr.message(34) + u' ' + fmt.formatDate(s.to);
            }
            c.setFont(headingFont);
            if (drawing())
                c.textOut(left, dots(y), fitted(c, heading, right - left));
            y += headingFont.pointSize * 1.2 + rowPitch / 2;
        }
        QStringList titles;
        for (int f : fields)
            titles << tr.translate(journalPrintTitles()[std::size_t(f)]);
        c.setFont(titleFont);
        drawCells(titles);
        // Without grid lines, a rule under the titles separates them from the rows.
        if (drawing() && !s.gridLines) {
            c.setPen({printing::Color::black(), std::max(1, c.dpiY() / 150)});
            c.moveTo(left, dots(y + rowPitch));
            c.lineTo(right, dots(y + rowPitch));
        }
        // The extra space after the titles keeps the first row clear of the rule.
        y += rowPitch + 1.2;
    }

    void drawRow(const JournalRecord &r)
    {
        QStringList cells;
        for (int f : fields) {
            QString value = r[std::size_t(f)];
            // The kinds "V" and "S" print as translated message texts; other kinds print as
            // stored.
            if (f == JKind && value == u"V")
                value = tr.message(72);
            else if (f == JKind && value == u"S")
                value = tr.message(73);
            cells << value;
        }
        c.setFont(bodyFont);
        drawCells(cells);
        y += rowPitch;
    }

    void drawCells(const QStringList &cells)
    {
        if (!drawing())
            return;
        const int y0 = dots(y), y1 = dots(y + rowPitch);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const int x0 = columnX[std::size_t(i)], x1 = columnX[std::size_t(i) + 1];
            if (s.gridLines) {
                c.setPen({printing::Color::black(), 1});
                c.setBrush({printing::Color::white(), printing::BrushStyle::Clear});
                // The rectangle reaches one dot past the column and the row, so neighbouring cells
                // share their edges.
                c.rectangle({x0, y0, x1 + 1, y1 + 1});
            }
            // The text is cut to the column width minus the padding on both sides.
            c.textOut(x0 + pad, y0 + pad / 2, fitted(c, cells[i], x1 - x0 - 2 * pad));
        }
    }

    Canvas &c;
    const JournalPrintSettings &s;
    i18n::Translator &tr;
    const base::FormatSettings &fmt;
    int wanted;
    bool printing;
    int left = 0, right = 0, pad = 1;
    double top = 0, bottom = 0, rowPitch = 1, y = 0;  // points
    int pageNo = 1;
    std::vector<int> fields;
    std::vector<int> columnX;
    printing::Font bodyFont, titleFont, headingFont;
};

}  // namespace

int printJournal(printing::Canvas &canvas, const JournalPrintSettings &settings, const JournalSource &source,
                 i18n::Translator &translator, const base::FormatSettings &format, int page, bool printing)
{
    // The totals are computed first because their lines follow the last row on the same pages. The
    // source is walked again by the layout, and a third time when a preview has to count pages.
    const QStringList totals = journalTotals(settings, source, translator, format);
    JournalPage layout(canvas, settings, translator, format, page, printing);
    return layout.run(source, totals);
}

int printJournal(printing::Canvas &canvas, const JournalPrintSettings &settings,
                 const std::vector<JournalRecord> &records, i18n::Translator &translator,
                 const base::FormatSettings &format, int page, bool printing)
{
    return printJournal(canvas, settings, sourceOf(records), translator, format, page, printing);
}

std::array<QStringList, 5> journalFilterValues(const JournalSource &source, const QLocale &collation)
{
    // One set per filter field. sortedDistinct then drops the empty value and sorts each set.
    std::array<QSet<QString>, 5> seen;
    if (source)
        source([&](const JournalRecord &r) {
            for (std::size_t i = 0; i < seen.size(); ++i)
                seen[i].insert(r[std::size_t(kJournalPrintFilterFields[i])]);
            return true;
        });
    std::array<QStringList, 5> lists;
    for (std::size_t i = 0; i < seen.size(); ++i)
        lists[i] = sortedDistinct(QStringList(seen[i].begin(), seen[i].end()), collation);
    return lists;
}

JournalSource sourceOf(const std::vector<JournalRecord> &records)
{
    // The records are captured by reference, so the returned source must not outlive the vector. A
    // visit that returns false ends the walk.
    return [&records](const std::function<bool(const JournalRecord &)> &visit) {
        for (const JournalRecord &r : records)
            if (!visit(r))
                return;
    };
}

}  // namespace morvane::booking
