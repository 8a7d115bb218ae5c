#pragma once

#include "core/printing/page_drawing.h"

#include <QStringList>

namespace morvane::articles {

// The lines of a text window (the stock value, the expiry check) as a
// printout: word-wrapped in `font`, with a margin of `marginTenths` tenths
// of an inch on every side of the paper.
printing::PageDrawing plainTextPrintout(QStringList lines, int marginTenths, printing::Font font);

}  // namespace morvane::articles
