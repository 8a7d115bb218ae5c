/*
 * Prints a page routine straight into a PDF file: sizes the canvas to the printer's paper in
 * points, draws every page in printing mode, then finishes the document.
 */
#include "core/printing/page_drawing.h"

namespace morvane::printing {

PdfCanvas::Result printToPdf(const QString &path, const PageGeometry &paper, const PageDrawing &draw,
                             const PdfArchiveOptions &archive)
{
    PdfCanvas pdf;
    pdf.setArchiveOptions(archive);
    pdf.setPageSize(PdfCanvas::pageSizeFromPrinter(paper.page, paper.dpiX, paper.dpiY));
    if (!pdf.beginDoc(path))
        return {false, QStringLiteral("Konnte PDF-Datei nicht erstellen!")};
    draw(pdf, 1, true);
    return pdf.endDoc();
}

}  // namespace morvane::printing
