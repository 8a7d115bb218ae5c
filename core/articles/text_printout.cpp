/*
 * Turns text lines into a page-drawing callback that word-wraps them with the plain text printer
 * inside an equal margin on every side.
 */
#include "core/articles/text_printout.h"

#include "core/printing/plain_text_printer.h"

namespace morvane::articles {

printing::PageDrawing plainTextPrintout(QStringList lines, int marginTenths, printing::Font font)
{
    return [lines = std::move(lines), marginTenths, font](printing::Canvas &canvas, int, bool) {
        const printing::Size page = canvas.pageSize();
        // Margins are in device pixels, so 600 dpi and 5 tenths give 600*5/10 = 300. The page
        // number and flag arguments are ignored, and the printer's result is returned.
        const int mx = canvas.dpiX() * marginTenths / 10;
        const int my = canvas.dpiY() * marginTenths / 10;
        const printing::Rect rect{mx, my, page.width - mx, page.height - my};
        return printing::PlainTextPrinter::print(canvas, lines, rect, font);
    };
}

}  // namespace morvane::articles
