#pragma once

#include "core/printing/page_drawing.h"

#include <QStringList>

namespace morvane::sales {

// How a receipt sits on the paper ("Kassenbon drucken").
struct ReceiptPaper {
    bool fullWidth = false;   // "Breite des Bons beim Drucken nicht begrenzen ..."
    bool wideMargin = false;  // "Breiter Rand für große Papiergrößen"
};

// The receipt's print area: a 57 mm roll unless the whole paper width is
// wanted, inside margins of 0.1 inch (0.7 inch with the wide margin).
printing::Rect receiptPrintArea(const printing::PageGeometry &paper, ReceiptPaper layout);

// The receipt lines as a printout, word-wrapped into that area.
printing::PageDrawing receiptPrintout(const QStringList &lines, const printing::Font &font,
                                      const printing::PageGeometry &paper, ReceiptPaper layout);

}  // namespace morvane::sales
