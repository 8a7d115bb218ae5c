/*
 * Prints the article list as a table laid out in FixedResolution units, so wrapping and page
 * breaks come out the same on every canvas. printArticleList builds one ArticleListPage per call
 * and runs it once. run() filters the rows with passesRowFilter, measures every column once, then
 * walks the printed rows top to bottom and calls nextPage when the next row would not fit. One
 * walk serves counting, previewing and printing: drawing() decides per page whether anything
 * reaches the canvas, while y, pageNo and the widths in W advance the same way in every case.
 * Money cells and the closing sum go through currencyText.
 */
#include "core/printing/article_list_print.h"

#include "core/articles/article_numbers.h"
#include "core/barcode/custom_ean.h"
#include "core/printing/fixed_resolution.h"
#include "core/printing/picture.h"

#include <QHash>

#include <algorithm>

namespace morvane::printing {

using articles::Article;
namespace F = articles;

std::array<bool, kPrintColumnCount> ArticleListSettings::defaultColumns()
{
    // Switches on the name column plus the ArtikelNr, Barcode and Menge fields; every other print
    // column starts off.
    std::array<bool, kPrintColumnCount> on{};
    on[0] = true;
    on[printColumnOf(F::ArtikelNr)] = true;
    on[printColumnOf(F::Barcode)] = true;
    on[printColumnOf(F::Menge)] = true;
    return on;
}

bool ArticleListSettings::tracing() const
{
    // The traced stock is needed only for a stock-of-day printout where something shows it: the
    // value sum or one of the GesamtVk, Wert or Menge columns.
    return stockOfDay
           && (stockValueSum || column(printColumnOf(F::GesamtVk)) || column(printColumnOf(F::Wert))
               || column(printColumnOf(F::Menge)));
}

bool passesRowFilter(const ArticleListSettings &s, const Article &a, bool marked)
{
    // An unmarked row is dropped before any other filter is looked at.
    if (s.markedOnly && !marked)
        return false;
    // Each filter that is switched on returns at once, so only the first one applies and the
    // filters below it are never checked.
    if (s.placeFilter)
        return a.field(F::Lagerplatz) == s.place;
    if (s.categoryFilter)
        return a.field(F::Kategorie) == s.category;
    if (s.numberFilter) {
        // Two empty bounds mean no range was entered; one empty bound is the
        // smallest text, so an empty "bis" lets only empty keys through.
        if (s.numberFrom.isEmpty() && s.numberTo.isEmpty())
            return true;
        // The bounds compare as text, not as numbers. For example, from "100" to "199" lets "150"
        // through but drops "2", because "2" sorts after "199".
        const QString key = s.filterByBarcode ? a.field(F::Barcode) : articles::GetFirstartnr(a.field(F::ArtikelNr));
        return QString::compare(key, s.numberFrom, Qt::CaseSensitive) >= 0
               && QString::compare(key, s.numberTo, Qt::CaseSensitive) <= 0;
    }
    return true;
}

QString currencyText(base::Decimal value, const base::FormatSettings &format)
{
    // Rounding happens before the sign is split off, so -0.004 becomes zero and prints without a
    // minus.
    const base::Decimal rounded = value.rounded(2);
    QString digits = (rounded.isNegative() ? -rounded : rounded).toFixed(2, format.decimalSeparator);
    const qsizetype point = digits.indexOf(format.decimalSeparator);
    // Separators are inserted from the right end of the integer part toward the left, so earlier
    // insert positions stay valid. For example, "1234567,89" gets a separator at index 4 and then
    // at index 1, giving "1.234.567,89".
    for (qsizetype at = (point < 0 ? digits.size() : point) - 3; at > 0; at -= 3)
        digits.insert(at, format.thousandSeparator);
    const QString sign = rounded.isNegative() ? QStringLiteral("-") : QString();
    const QString &symbol = format.currencySymbol;
    // Formats 0 to 3 place the symbol before or after the digits, with or without a space; every
    // value other than 0, 1 or 2 falls through to the last form.
    switch (format.currencyFormat) {
    case 0:
        return sign + symbol + digits;
    case 1:
        return sign + digits + symbol;
    case 2:
        return sign + symbol + u' ' + digits;
    default:
        return sign + digits + u' ' + symbol;
    }
}

namespace {

// The article list laid out at the fixed resolution: the same routine counts
// the pages, draws the one page a preview shows or prints them all.
class ArticleListPage {
public:
    // u and c wrap the same canvas: u measures and places text in layout units, while c takes
    // direct drawing calls in device dots.
    ArticleListPage(Canvas &canvas, const ArticleListSettings &s, const ArticleListInput &in,
                    const PrintSettings &print, i18n::Translator &tr, const base::FormatSettings &fmt, int page,
                    bool printing)
        : u(canvas), c(canvas), s(s), in(in), p(print.bounded()), tr(tr), fmt(fmt), wanted(page),
          printing(printing)
    {
        body = p.bodyFont;
        bold = body;
        bold.bold = true;
        // G is the 5 mm gap between columns and M the page margin, both in layout units.
        G = FixedResolution::mmRounded(5);
        M = FixedResolution::mmRounded(p.margin);
        pageW = u.pageWidth();
        pageH = u.pageHeight();
        tracing = s.tracing();
        barcodeAsPicture = p.barcodeAsPicture;
        ean.SetTypBarCode(barcode::typBarCodeFromInt(p.barcodeType));
        ean.FontAutoSize = p.barcodeAutoFontSize;
        ean.Font = p.barcodeFont;
    }

    int run()
    {
        const articles::ArticleList &rows = *in.articles;
        // Row indexes into rows that pass the filter, in list order; both the width measurement
        // and the row loop use only these.
        std::vector<int> printed;
        for (int r = 0; r < int(rows.size()); ++r)
            if (passesRowFilter(s, rows[std::size_t(r)], marked(r)))
                printed.push_back(r);

        y = M;
        QString heading = s.heading;
        if (s.addDate)
            heading += u' ' + fmt.formatDate(in.today);
        if (drawing())
            u.textOut(p.headingFont, M, y, heading);
        // Leaves one empty heading line below the heading. The step is taken even when the heading
        // is not drawn, so every page is counted with the same layout.
        y += 2 * u.textHeight(p.headingFont, QStringLiteral("L"));

        const int line = u.textHeight(body, QStringLiteral("L"));
        const std::pair<bool, QString> filterLines[] = {
            {s.placeFilter, tr.message(230) + QStringLiteral(": ") + s.place},
            {s.categoryFilter, tr.message(216) + QStringLiteral(": ") + s.category},
        };
        for (const auto &[on, text] : filterLines) {
            if (!on)
                continue;
            if (drawing())
                u.textOut(body, M, y, text);
            y += 2 * line;
        }

        // Measured once for the whole printout: every page has the same
        // columns, so measuring again per page could only cost time.
        measureColumns(printed);
        titleRow();

        base::Decimal stockSum, tracedSum;
        // Sums Wert over every row of the list, not only the printed ones; a value that does not
        // parse is skipped.
        for (const Article &a : rows)
            if (const auto v = base::Decimal::parse(a.field(F::Wert), fmt))
                stockSum += *v;

        // A full page is only left when something follows, so the last row
        // never leaves a page holding nothing but the title row.
        bool full = false;
        for (int r : printed) {
            if (full)
                nextPage(true);
            full = false;
            const Article &a = rows[std::size_t(r)];
            // The traced sum multiplies EkPreis by the traced stock, only for printed rows where
            // both are present.
            if (tracing)
                if (const auto t = traced(r); t)
                    if (const auto price = base::Decimal::parse(a.field(F::EkPreis), fmt))
                        tracedSum += *price * *t;
            // The row height starts at one body line and grows to the tallest cell; pictures and
            // barcode pictures add their height plus 2 mm.
            int H = line;
            int x = M;
            if (s.column(0)) {
                H = std::max(H, textCell(a.name, x, y, W[0]));
                x += G + W[0];
            }
            // Columns are visited in the order spaltedruck gives, which is also the order
            // printedColumns, titleRow and grid use, so x stays in step with them.
            for (int pos = 0; pos < F::kFieldCount; ++pos) {
                const int f = fieldAt(pos);
                const int col = printColumnOf(f);
                if (!s.column(col))
                    continue;
                H = std::max(H, cell(a, r, f, x, y));
                x += G + W[col];
            }
            if (barcodeAsPicture && s.column(printColumnOf(F::Barcode)) && !a.field(F::Barcode).isEmpty())
                H = std::max(H, FixedResolution::mm(p.barcodeHeight + 2));
            if (s.column(printColumnOf(F::Bild)) && !a.field(F::Bild).isEmpty())
                H = std::max(H, FixedResolution::mm(p.pictureHeight + 2));
            if (s.gridLines && drawing())
                grid(H);
            y += H;
            // Predicts that the next row will be as tall as this one. For example, with y at
            // 12000, H at 400 and a page limit of 12300, the page counts as full.
            full = y + H >= pageH - M;
        }

        // A sum after a full page goes onto a new page without the title row.
        if (s.stockValueSum) {
            if (full)
                nextPage(false);
            y += line;
            // If the empty line before the sum already reaches the bottom margin, the sum moves to
            // a new page.
            if (y >= pageH - M)
                nextPage(false);
            if (drawing())
                u.textOut(body, M, y,
                          tr.message(41) + u' ' + currencyText(tracing ? tracedSum : stockSum, fmt));
        }
        // pageNo has been counted up by every nextPage call, so it is the page count even when
        // nothing was drawn.
        return pageNo;
    }

private:
    // When not printing, every page is still laid out, but only page wanted reaches the canvas.
    bool drawing() const { return printing || pageNo == wanted; }
    // A row past the end of in.marked counts as unmarked, and a row past the end of in.traced has
    // no traced stock.
    bool marked(int row) const { return std::size_t(row) < in.marked.size() && in.marked[std::size_t(row)]; }
    std::optional<base::Decimal> traced(int row) const
    {
        return std::size_t(row) < in.traced.size() ? in.traced[std::size_t(row)] : std::nullopt;
    }
    int fieldAt(int position) const
    {
        const int f = in.spaltedruck.at(position);
        // Entries of spaltedruck outside the field range fall back to showing field position
        // itself at that position.
        return f >= 0 && f < F::kFieldCount ? f : position;
    }
    bool fixedWidth(int col) const
    {
        // Picture columns keep their configured width: the column cap and the table-width limit
        // both leave them alone.
        return col == printColumnOf(F::Bild) || (barcodeAsPicture && col == printColumnOf(F::Barcode));
    }

    // The text a field prints as; pictures and barcode pictures print none.
    QString printedText(const Article &a, int row, int f) const
    {
        auto money = [&](const QString &text) {
            const auto v = base::Decimal::parse(text, fmt);
            return v ? currencyText(*v, fmt) : QString();
        };
        auto tracedValue = [&](int priceField) {
            const auto t = traced(row);
            const auto price = base::Decimal::parse(a.field(priceField), fmt);
            return t && price ? currencyText(*price * *t, fmt) : QString();
        };
        // Prices and values are parsed and reformatted as currency; text that does not parse
        // prints empty. With tracing, Wert and GesamtVk are recomputed from the traced stock times
        // EkPreis or VkPreis.
        switch (f) {
        case F::EkPreis:
        case F::VkPreis:
            return money(a.field(f));
        case F::Wert:
            return tracing ? tracedValue(F::EkPreis) : money(a.field(f));
        case F::GesamtVk:
            return tracing ? tracedValue(F::VkPreis) : money(a.field(f));
        case F::Menge:
            if (tracing) {
                // A quantity that is not a number has no stock of the day: its
                // cell stays empty rather than showing another row's value.
                const auto t = traced(row);
                return t ? t->toString(fmt.decimalSeparator) : QString();
            }
            return a.field(f);
        case F::Bild:
            return {};
        default:
            return a.field(f);
        }
    }

    void measureColumns(const std::vector<int> &printed)
    {
        // Each column starts as wide as its bold title. The cap from maxColumnWidth applies only
        // to the row contents, so a wider title keeps its width.
        W.fill(0);
        for (int col = 0; col < kPrintColumnCount; ++col)
            W[std::size_t(col)] = std::max(W[std::size_t(col)], u.textWidth(bold, in.titles[std::size_t(col)]));
        const int cap = p.maxColumnWidthOn ? FixedResolution::mm(p.maxColumnWidth) : -1;
        auto capped = [&](int &w) {
            if (cap >= 0)
                w = std::min(w, cap);
        };
        for (int r : printed) {
            const Article &a = (*in.articles)[std::size_t(r)];
            W[0] = std::max(W[0], u.textWidth(body, a.name));
            capped(W[0]);
            for (int f = 0; f < F::kFieldCount; ++f) {
                // Only printed columns take part in the layout; measuring the
                // others would cost time and change nothing.
                if (!s.column(printColumnOf(f)))
                    continue;
                int &w = W[std::size_t(printColumnOf(f))];
                if (f == F::Bild)
                    w = std::max(w, FixedResolution::mm(p.pictureWidth));
                else if (f == F::Barcode && barcodeAsPicture)
                    w = std::max(w, FixedResolution::mm(p.barcodeWidth));
                else
                    w = std::max(w, u.textWidth(body, printedText(a, r, f)));
                if (!fixedWidth(printColumnOf(f)))
                    capped(w);
            }
        }
        if (!p.limitTableWidth)
            return;
        // Totals include one gap per column; fixed holds the picture columns, variable holds the
        // rest.
        int fixed = 0, variable = 0, n = 0;
        for (int col : printedColumns()) {
            if (fixedWidth(col)) {
                fixed += G + W[std::size_t(col)];
            } else {
                variable += G + W[std::size_t(col)];
                ++n;
            }
        }
        const int room = pageW - 2 * M - fixed;
        // When the text columns do not fit, all of them get the same width. For example, with 6000
        // units of room, three columns and G at 236, each gets 1764, and 3 × (236 + 1764) fills
        // the room exactly.
        if (room < variable && n > 0) {
            const int w = room / n - G;
            for (int col = 0; col < kPrintColumnCount; ++col)
                if (!fixedWidth(col))
                    W[std::size_t(col)] = w;
        }
    }

    // The printed columns from the left.
    std::vector<int> printedColumns() const
    {
        std::vector<int> cols;
        if (s.column(0))
            cols.push_back(0);
        for (int pos = 0; pos < F::kFieldCount; ++pos)
            if (s.column(printColumnOf(fieldAt(pos))))
                cols.push_back(printColumnOf(fieldAt(pos)));
        return cols;
    }

    void titleRow()
    {
        // The title row is followed by one empty bold line: y advances by the tallest wrapped
        // title plus L.
        const int L = u.textHeight(bold, QStringLiteral("L"));
        int tallest = L;
        int x = M;
        for (int col : printedColumns()) {
            tallest = std::max(tallest, wrapped(bold, in.titles[std::size_t(col)], x, y, W[std::size_t(col)]));
            x += G + W[std::size_t(col)];
        }
        y += L + tallest;
    }

    void nextPage(bool withTitles)
    {
        // The canvas only gets a real page break when printing. In a preview, the page number
        // alone moves on, so drawing() switches to the next page.
        if (printing)
            c.newPage();
        ++pageNo;
        y = M;
        if (withTitles)
            titleRow();
    }

    // Character by character into lines no wider than the column; a
    // character that does not fit starts the next line, even after an empty
    // one, so a column narrower than any character shows one per line.
    int wrapped(const Font &font, const QString &text, int x, int top, int width)
    {
        const int lineH = u.textHeight(font, QStringLiteral("L"));
        // Text that fits is drawn in one piece without being split; empty text still takes one
        // line of height.
        if (u.textWidth(font, text) <= width) {
            if (drawing() && !text.isEmpty())
                u.textOut(font, x, top, text);
            return lineH;
        }
        QString current;
        int lines = 0;
        for (const QChar ch : text) {
            const QString longer = current + ch;
            if (u.textWidth(font, longer) > width) {
                if (drawing())
                    u.textOut(font, x, top + lines * lineH, current);
                ++lines;
                current = ch;
            } else {
                current = longer;
            }
        }
        if (drawing())
            u.textOut(font, x, top + lines * lineH, current);
        // The height covers every line drawn, including the last partial one.
        return (lines + 1) * lineH;
    }

    int textCell(const QString &text, int x, int top, int width) { return wrapped(body, text, x, top, width); }

    int cell(const Article &a, int row, int f, int x, int top)
    {
        const int col = printColumnOf(f);
        if (f == F::Barcode && barcodeAsPicture) {
            if (!a.field(f).isEmpty() && drawing()) {
                // Barcodes and pictures are placed in canvas dots, 1 mm below the row top, with
                // sizes taken from the print settings.
                const int left = u.x(x), cellTop = u.y(top) + mmToDots(1, c.dpiY());
                ean.SetBarCode(a.field(f));
                ean.PrintToCanvas(c, {left, cellTop, left + mmToDots(p.barcodeWidth, c.dpiX()),
                                      cellTop + mmToDots(p.barcodeHeight, c.dpiY())});
                // Afterwards a default pen and the body font are set on the canvas again for the
                // text and lines that follow.
                c.setPen(Pen{});
                c.setFont(body);
            }
            // Picture cells report height 0; run() gives the row their height instead.
            return 0;
        }
        if (f == F::Bild) {
            if (!a.field(f).isEmpty() && drawing())
                picture(a.field(f), x, top);
            return 0;
        }
        return textCell(printedText(a, row, f), x, top, W[std::size_t(col)]);
    }

    void picture(const QString &field, int x, int top)
    {
        // Only the first line of the field is the file path, with any carriage return removed.
        const QString path = field.section(u'\n', 0, 0).remove(u'\r');
        auto it = pictures.find(path);
        // Each path is loaded once per printout and cached, including a null image, so a picture
        // that fails to load is not read again for every row.
        if (it == pictures.end())
            it = pictures.insert(path, in.loadPicture ? in.loadPicture(path) : Picture::load(path).image);
        const Image &image = *it;
        if (image.isNull())
            return;
        const int left = u.x(x), cellTop = u.y(top) + mmToDots(1, c.dpiY());
        int right = left + mmToDots(p.pictureWidth, c.dpiX());
        // The picture first fills pictureWidth and keeps its aspect ratio. If that makes it taller
        // than pictureHeight, the width shrinks instead. For example, 800×1200 into 400 dots gives
        // 600 high; with a 500 limit, the width becomes 800×500/1200 = 333. The 64-bit products
        // avoid overflowing int.
        int bottom = cellTop + int(qint64(image.height) * (right - left) / image.width);
        const int maxBottom = cellTop + mmToDots(p.pictureHeight, c.dpiY());
        if (bottom > maxBottom) {
            bottom = maxBottom;
            right = left + int(qint64(image.width) * (bottom - cellTop) / image.height);
        }
        const Rect rect{left, cellTop, right, bottom};
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
        // Reduced by area averaging to what the page can show (at least 300
        // dots per inch, never more than the picture has), so fine lines turn
        // grey instead of vanishing.
        const double ratio = std::max(1.0, 300.0 / std::max(1, c.dpiX()));
        // For example, at 96 dpi the ratio is 3.125, so a 333-dot rect asks for 1040 pixels; an
        // 800-pixel picture is then drawn unreduced.
        const int w = std::min(image.width, int(rect.width() * ratio));
        const int h = std::min(image.height, int(rect.height() * ratio));
        if (w < image.width || h < image.height)
            c.stretchDraw(rect, DIBHalftoneDIBXY(image, std::max(1, w), std::max(1, h)));
        else
            c.stretchDraw(rect, image);
    }

    void grid(int H)
    {
        // The grid pen is 0.25 mm wide, but never thinner than one dot.
        c.setPen(Pen{Color::black(), std::max(1, mmToDots(0.25, c.dpiX())), PenStyle::Solid});
        // Half of G, so each box starts midway through the gap before its column and spans that
        // gap plus the column width.
        const int half = FixedResolution::mmRounded(2.5);
        int x = M;
        for (int col : printedColumns()) {
            const int a = x - half, b = a + G + W[std::size_t(col)];
            const int ax = u.x(a), bx = u.x(b), top = u.y(y), bottom = u.y(y + H);
            c.moveTo(ax, top);
            c.lineTo(ax, bottom);
            c.moveTo(ax, top);
            c.lineTo(bx, top);
            c.moveTo(bx, top);
            c.lineTo(bx, bottom);
            c.moveTo(ax, bottom);
            c.lineTo(bx, bottom);
            x += G + W[std::size_t(col)];
        }
        c.setTextOpaque(false);
    }

    FixedResolution u;
    Canvas &c;
    const ArticleListSettings &s;
    const ArticleListInput &in;
    const PrintSettings p;
    i18n::Translator &tr;
    const base::FormatSettings &fmt;
    int wanted;
    bool printing;
    bool tracing = false;
    bool barcodeAsPicture = true;
    Font body, bold;
    int G = 0, M = 0, pageW = 0, pageH = 0, y = 0;
    int pageNo = 1;
    std::array<int, kPrintColumnCount> W{};
    barcode::TCustomEAN ean;
    QHash<QString, Image> pictures;
};

}  // namespace

int printArticleList(Canvas &canvas, const ArticleListSettings &settings, const ArticleListInput &input,
                     const PrintSettings &print, i18n::Translator &translator, const base::FormatSettings &format,
                     int page, bool printing)
{
    // A null article list is replaced by a static empty list, so run() can always dereference
    // in.articles. The input is copied so the caller's input stays unchanged.
    static const articles::ArticleList none;
    ArticleListInput in = input;
    if (!in.articles)
        in.articles = &none;
    ArticleListPage layout(canvas, settings, in, print, translator, format, page, printing);
    return layout.run();
}

}  // namespace morvane::printing
