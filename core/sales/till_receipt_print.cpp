#include "core/sales/till_receipt_print.h"

#include "core/printing/plain_text_printer.h"

#include <algorithm>

namespace morvane::sales {

namespace {

constexpr double kRollMillimetres = 57;
constexpr double kMillimetresPerInch = 25.39995;

}  // namespace

printing::Rect receiptPrintArea(const printing::PageGeometry &paper, ReceiptPaper layout)
{
    const int factor = layout.wideMargin ? 7 : 1;
    const int left = paper.dpiX * factor / 10;
    const int top = paper.dpiY * factor / 10;
    int right = layout.fullWidth ? paper.page.width - left
                                 : int(kRollMillimetres / kMillimetresPerInch * paper.dpiX - left);
    // Wide margins on a narrow roll leave no width: keep at least one dot, so
    // every line still comes out, one character a line.
    right = std::max(right, left + 1);
    return {left, top, right, std::max(paper.page.height - top, top + 1)};
}

printing::PageDrawing receiptPrintout(const QStringList &lines, const printing::Font &font,
                                      const printing::PageGeometry &paper, ReceiptPaper layout)
{
    const printing::Rect area = receiptPrintArea(paper, layout);
    return [lines, font, area](printing::Canvas &canvas, int, bool) {
        return printing::PlainTextPrinter::print(canvas, lines, area, font);
    };
}

}  // namespace morvane::sales
