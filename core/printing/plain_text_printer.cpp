/*
 * Lays plain text lines out on a Canvas. print sets the font first, because wrap and every height
 * measure read the canvas's current font. Each line has its tabs expanded, is cut into pieces that
 * fit the rectangle, and is drawn downward piece by piece. A page break comes before a line whose
 * whole block would pass the bottom, so one line's pieces are never split across pages.
 */
#include "core/printing/plain_text_printer.h"

#include <algorithm>

namespace morvane::printing {

namespace {

QString expandTabs(const QString &line)
{
    // A line without tabs is returned as it is, without a copy.
    if (!line.contains(u'\t'))
        return line;
    QString out;
    for (QChar c : line) {
        if (c == u'\t')
            out += QString(8 - out.size() % 8, u' ');
        else
            out += c;
    }
    return out;
}

}  // namespace

Font PlainTextPrinter::defaultFont()
{
    Font font;
    font.family = QStringLiteral("Courier New");
    font.pointSize = 8;
    return font;
}

QStringList PlainTextPrinter::wrap(Canvas &canvas, const QString &line, int width)
{
    QStringList out;
    QString current;
    bool wrapped = false;
    for (QChar c : line) {
        // Drops blanks at the start of a continuation piece.
        if (wrapped && current.isEmpty() && c == u' ')
            continue;
        const QString longer = current + c;
        // An empty piece always takes the next character, so even a character wider than `width`
        // gets a piece of its own and the loop moves on.
        if (current.isEmpty() || canvas.textWidth(longer) <= width) {
            current = longer;
            continue;
        }
        // Cuts after the last blank and carries the text behind it over. For example, with "one
        // two" full and 'x' next, "one " is printed and "twox" continues.
        const qsizetype blank = current.lastIndexOf(u' ');
        QString rest;
        if (blank >= 0) {
            rest = current.mid(blank + 1);
            current.truncate(blank + 1);
        }
        out << current;
        wrapped = true;
        current = rest;
        if (!(current.isEmpty() && c == u' '))
            current += c;
    }
    // The last piece is always kept, so an empty line yields one empty piece.
    out << current;
    return out;
}

int PlainTextPrinter::print(Canvas &canvas, const QStringList &lines, const Rect &rect, const Font &font)
{
    canvas.setFont(font);
    // The height of "L" sets the step for empty lines and the least height of any line.
    const int minimum = std::max(1, canvas.textHeight(QStringLiteral("L")));
    int pages = 1;
    int y = rect.top;
    for (const QString &source : lines) {
        const QString line = expandTabs(source);
        // The rectangle's right edge still counts as inside.
        const QStringList pieces = wrap(canvas, line, rect.width() + 1);
        const int step = line.isEmpty() ? minimum : std::max(1, canvas.textHeight(line));
        const int height = std::max(minimum, step * int(pieces.size()));
        // A line taller than the whole rectangle is drawn where it starts.
        if (y + height > rect.bottom && y > rect.top) {
            canvas.newPage();
            ++pages;
            y = rect.top;
        }
        for (const QString &piece : pieces) {
            canvas.textOut(rect.left, y, piece);
            y += step;
        }
    }
    return pages;
}

}  // namespace morvane::printing
