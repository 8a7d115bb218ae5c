#pragma once

#include "core/printing/canvas.h"
#include "core/printing/pdf_canvas.h"

#include <QString>

#include <functional>

namespace morvane::printing {

// A sheet of paper as the printer reports it.
struct PageGeometry {
    Size page;  // device dots
    int dpiX = 72;
    int dpiY = 72;
};

// Every printout is one routine: with `printing` it draws every page onto the
// canvas and starts the new pages itself; without, only page `page` (counted
// from 1), which is what a preview shows. It answers the number of pages of
// the whole printout.
using PageDrawing = std::function<int(Canvas &canvas, int page, bool printing)>;

// The printout as a PDF file of our own writer, on the printer's paper;
// with archive options as an archivable PDF carrying their files.
PdfCanvas::Result printToPdf(const QString &path, const PageGeometry &paper, const PageDrawing &draw,
                             const PdfArchiveOptions &archive = {});

}  // namespace morvane::printing
