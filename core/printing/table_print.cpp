/*
 * Lays a TextTable out over pages. TablePages fixes the column widths once in its constructor,
 * narrowing the table to the page when asked, then wraps the titles to those widths. run draws the
 * heading, the head lines, the title row and the rows, and repeats the title row on every new
 * page. Outside printing it walks every page but draws only the wanted one, so page breaks and the
 * page count match the printout.
 */
#include "core/printing/table_print.h"

#include "core/printing/fixed_resolution.h"

#include <algorithm>

namespace morvane::printing {

namespace {

// The font is never scaled below this share of the chosen size.
constexpr double kSmallestScale = 0.7;

class TablePages {
public:
    // Order matters here. measure may shrink body and bold, so the line heights are taken after
    // it. wrapTitles needs the final widths in W.
    TablePages(Canvas &canvas, const TextTable &t, const PrintSettings &print, int page, bool printing)
        : u(canvas), t(t), p(print.bounded()), wanted(page), printing(printing)
    {
        body = p.bodyFont;
        bold = body;
        bold.bold = true;
        // G is the gap after each column: 2 mm with grid lines, 5 mm without. pad is an inner
        // margin of 1 mm, used only with grid lines.
        G = FixedResolution::mmRounded(t.gridLines ? 2 : 5);
        pad = t.gridLines ? FixedResolution::mmRounded(1) : 0;
        M = FixedResolution::mmRounded(p.margin);
        pageW = u.pageWidth();
        pageH = u.pageHeight();
        measure();
        line = u.textHeight(body, QStringLiteral("L")) + 2 * pad;
        boldLine = u.textHeight(bold, QStringLiteral("L")) + 2 * pad;
        wrapTitles();
    }

    int run()
    {
        y = M;
        if (drawing())
            u.textOut(p.headingFont, M, y, t.heading);
        // The heading takes two heading-font line heights, and each head line takes two body
        // lines.
        y += 2 * u.textHeight(p.headingFont, QStringLiteral("L"));
        for (const QString &text : t.headLines) {
            if (drawing())
                u.textOut(body, M, y, text);
            y += 2 * line;
        }
        titleRow();
        // A page is only left when a row follows, so no page holds nothing
        // but the title row.
        bool full = false;
        for (const QStringList &row : t.rows) {
            if (full) {
                if (printing)
                    u.canvas().newPage();
                ++pageNo;
                y = M;
                titleRow();
            }
            cells(body, row, line);
            y += line;
            // Full when one more row would reach the bottom margin.
            full = y + line >= pageH - M;
        }
        // Leaves the body font on the canvas, scaled down when measure shrank it.
        u.canvas().setFont(body);
        return pageNo;
    }

private:
    bool drawing() const { return printing || pageNo == wanted; }

    int totalWidth() const
    {
        int total = 0;
        // Sums the column widths only, without the gaps.
        for (int w : W)
            total += w;
        return total;
    }

    // With `titleWords` a title counts by its longest word: it may wrap.
    void naturalWidths(bool titleWords)
    {
        const qsizetype n = t.titles.size();
        // One width per title. Cells beyond the title count are never measured or drawn.
        W.assign(std::size_t(n), 0);
        for (qsizetype k = 0; k < n; ++k) {
            if (!titleWords) {
                W[std::size_t(k)] = u.textWidth(bold, t.titles[k]);
                continue;
            }
            for (const QString &word : t.titles[k].split(u' ', Qt::SkipEmptyParts))
                W[std::size_t(k)] = std::max(W[std::size_t(k)], u.textWidth(bold, word));
        }
        for (const QStringList &row : t.rows)
            for (qsizetype k = 0; k < std::min(n, row.size()); ++k)
                W[std::size_t(k)] = std::max(W[std::size_t(k)], u.textWidth(body, row[k]));
        for (int &w : W) {
            // Padding is added on both sides, then the width is capped when a column limit is set.
            // Text wider than the cap is cut later by fitted.
            w += 2 * pad;
            if (p.maxColumnWidthOn)
                w = std::min(w, FixedResolution::mm(p.maxColumnWidth));
        }
    }

    void measure()
    {
        naturalWidths(false);
        // Without a width limit, or with no columns, the natural widths stand.
        if (!p.limitTableWidth || W.empty())
            return;
        // room is the page width minus both margins and one gap per column. For example, a page of
        // 2100 with margins of 150 and four gaps of 50 leaves 2100 − 300 − 200 = 1600.
        int room = pageW - 2 * M - G * int(W.size());
        if (totalWidth() <= room)
            return;
        // Too wide: titles may wrap at their blanks, then a smaller font, down
        // to 70 % of the chosen one, so many columns on a narrow page stay
        // readable ...
        naturalWidths(true);
        if (totalWidth() <= room)
            return;
        // A little to spare, as text widths do not shrink exactly with the size.
        const double scale = std::max(kSmallestScale, 0.98 * std::max(room, 1) / totalWidth());
        body.pointSize *= scale;
        bold.pointSize *= scale;
        naturalWidths(true);
        if (totalWidth() <= room)
            return;
        // ... then the narrow columns (numbers, mostly) keep their width and
        // the wide ones share what is left evenly.
        std::vector<int> wide(W.size());
        for (std::size_t k = 0; k < W.size(); ++k)
            wide[k] = int(k);
        // Columns no wider than an even share of the remaining room keep their width and leave the
        // pool, which shrinks room. This repeats until a pass keeps none. For example, with room
        // 1000 and widths 100, 300 and 800: the share is 333, so 100 and 300 stay and room falls
        // to 600; the next share is 600, and 800 is set to 600.
        for (bool kept = true; kept && !wide.empty();) {
            kept = false;
            const int share = room / int(wide.size());
            for (auto it = wide.begin(); it != wide.end();) {
                if (W[std::size_t(*it)] <= share) {
                    room -= W[std::size_t(*it)];
                    it = wide.erase(it);
                    kept = true;
                } else {
                    ++it;
                }
            }
        }
        if (!wide.empty()) {
            // At least 1, so no column ends up with zero width.
            const int share = std::max(1, room / int(wide.size()));
            for (int k : wide)
                W[std::size_t(k)] = share;
        }
    }

    // The longest beginning of `text` that fits into `width` layout units.
    QString fitted(const Font &font, const QString &text, int width)
    {
        // A text that fits is returned at once, without the search.
        if (u.textWidth(font, text) <= width)
            return text;
        qsizetype lo = 0, hi = text.size();
        while (lo < hi) {
            // The midpoint is rounded up, so lo = mid always moves and the search ends. lo is the
            // longest length found to fit.
            const qsizetype mid = (lo + hi + 1) / 2;
            if (u.textWidth(font, text.left(mid)) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return text.left(lo);
    }

    // `lineHeight` > 0: a cell's text may hold several lines.
    void cells(const Font &font, const QStringList &row, int height, int lineHeight = 0)
    {
        // Nothing is drawn on pages outside the wanted one, but callers still advance y.
        if (!drawing())
            return;
        Canvas &c = u.canvas();
        int x = M;
        for (std::size_t k = 0; k < W.size(); ++k) {
            const QString text = qsizetype(k) < row.size() ? row[qsizetype(k)] : QString();
            if (t.gridLines) {
                c.setPen({Color::black(), 1});
                c.setBrush({Color::white(), BrushStyle::Clear});
                // Each box covers its column and the gap after it, with the right and bottom edges
                // one dot further out.
                c.rectangle({u.x(x), u.y(y), u.x(x + W[k] + G) + 1, u.y(y + height) + 1});
            }
            if (lineHeight > 0) {
                int lineY = y + pad;
                // Title cells hold the '\n' breaks made by wrapTitles. Each line is cut to the
                // column on its own.
                for (const QString &part : text.split(u'\n')) {
                    u.textOut(font, x + pad, lineY, fitted(font, part, W[k] - 2 * pad));
                    lineY += lineHeight;
                }
            } else {
                u.textOut(font, x + pad, y + pad, fitted(font, text, W[k] - 2 * pad));
            }
            x += G + W[k];
        }
    }

    // A title wider than its column is broken at its blanks, so a table
    // squeezed onto the page still names every column in full where it can.
    void wrapTitles()
    {
        titleLines = 1;
        wrappedTitles.clear();
        for (qsizetype k = 0; k < t.titles.size(); ++k) {
            // Padding is taken off the width available for text.
            const int room = W[std::size_t(k)] - 2 * pad;
            QStringList lines;
            for (const QString &word : t.titles[k].split(u' ', Qt::SkipEmptyParts)) {
                // Greedy filling: a word joins the current line while the line still fits, else it
                // starts a new one. A single word wider than the room keeps a line of its own and
                // is cut when drawn.
                if (!lines.isEmpty() && u.textWidth(bold, lines.back() + u' ' + word) <= room)
                    lines.back() += u' ' + word;
                else
                    lines << word;
            }
            // All titles share the height of the tallest one.
            titleLines = std::max(titleLines, int(lines.size()));
            wrappedTitles << lines.join(u'\n');
        }
    }

    void titleRow()
    {
        // One padded bold line, plus an unpadded bold line for each extra title line. With
        // boldLine 60, pad 10 and three lines, the height is 60 + 2 × 40 = 140.
        const int height = boldLine + (titleLines - 1) * (boldLine - 2 * pad);
        cells(bold, wrappedTitles, height, boldLine - 2 * pad);
        // Without grid lines, an empty bold line's height is left below the titles.
        y += t.gridLines ? height : height + boldLine;
    }

    FixedResolution u;
    // A reference: the table must outlive the object, which printTextTable keeps within one call.
    const TextTable &t;
    const PrintSettings p;
    int wanted;
    bool printing;
    Font body, bold;
    int G = 0, pad = 0, M = 0, pageW = 0, pageH = 0, line = 0, boldLine = 0, y = 0;
    int pageNo = 1;
    std::vector<int> W;
    QStringList wrappedTitles;
    int titleLines = 1;
};

}  // namespace

int printTextTable(Canvas &canvas, const TextTable &table, const PrintSettings &print, int page, bool printing)
{
    TablePages pages(canvas, table, print, page, printing);
    return pages.run();
}

}  // namespace morvane::printing
