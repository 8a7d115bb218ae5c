#pragma once

#include "core/printing/canvas.h"

#include <QStringList>

namespace morvane::printing {

// Prints the lines of a text box (a till receipt, an address record, the
// stock value, an order mail) into a page rectangle: each line word-wrapped
// to the rectangle's width, one line after the other from the top, a new
// page when the next line would end below the rectangle. The caller chooses
// the font (the till receipt's font is the user's) and the rectangle, since
// every printout keeps its own margins.
class PlainTextPrinter {
public:
    // "Courier New" 8 pt, the till receipt's font until the user picks another.
    static Font defaultFont();

    // Prints the lines with `font` into `rect` (device dots) from its top.
    // Tabs stand for the next multiple of eight characters. Answers the
    // number of pages used.
    static int print(Canvas &canvas, const QStringList &lines, const Rect &rect, const Font &font);

    // A line cut into the pieces that fit `width` dots in the canvas's font:
    // at the last blank when there is one (the blank stays at the end of the
    // printed part), else before the character that no longer fits. After a
    // cut, a blank that would begin an empty line is dropped.
    static QStringList wrap(Canvas &canvas, const QString &line, int width);
};

}  // namespace morvane::printing
