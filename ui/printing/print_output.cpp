/*
 * Sends a printout either to a QPrinter or to a PDF file. Both PDF routes end in writePdf, which
 * calls printing::printToPdf and reports a failure in a message box: a printer set to PDF output
 * with a file name, and the save dialog. Paper output draws through a QtCanvas on a QPainter and
 * warns when the painter can't begin or end.
 */
#include "ui/printing/print_output.h"

#include "core/i18n/translator.h"
#include "ui/printing/qt_canvas.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace morvane::ui {

namespace {

bool writePdf(QWidget *parent, i18n::Translator &translator, const QString &path, const printing::PageGeometry &paper,
              const printing::PageDrawing &draw)
{
    if (printing::printToPdf(path, paper, draw))
        return true;
    QMessageBox::information(parent, QString(), translator.translate(QStringLiteral("Konnte PDF-Datei nicht erstellen!")));
    return false;
}

}  // namespace

printing::PageGeometry paperOf(const QPrinter &printer)
{
    // A resolution of zero or less falls back to 72 dpi.
    const int dpi = printer.resolution() > 0 ? printer.resolution() : 72;
    // Rounded, not truncated, so that the paper keeps its size in points.
    const QSizeF inches = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    // Example: A4 is 8.2677 inches wide, which at 600 dpi is 4960.6 and rounds to 4961 dots.
    // Truncation would give 4960.
    return {{int(std::lround(inches.width() * dpi)), int(std::lround(inches.height() * dpi))}, dpi, dpi};
}

bool printOn(QPrinter &printer, const QString &title, const printing::PageDrawing &draw, i18n::Translator &translator,
             QWidget *parent)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writePdf(parent, translator, printer.outputFileName(), paperOf(printer), draw);
    // The printouts keep their own margins: they draw from the paper's edge.
    printer.setFullPage(true);
    printer.setDocName(title);
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        printing::QtCanvas canvas(painter, true);
        // The routine is called once with page 1 and true; the preview passes false instead. The
        // page count it returns isn't used here.
        draw(canvas, 1, true);
        // The result of end() decides success, so a job that fails while finishing is also
        // reported.
        printed = painter.end();
    }
    // Nothing came out of the printer: the user must know, not find an empty tray.
    if (!printed)
        QMessageBox::warning(parent, title,
                             translator.translate(QStringLiteral("Der Drucker \"%1\" konnte nicht drucken."))
                                 .arg(printer.printerName()));
    return printed;
}

bool savePdfAs(QWidget *parent, i18n::Translator &translator, const QString &title, const printing::PageGeometry &paper,
               const printing::PageDrawing &draw)
{
    QString path = QFileDialog::getSaveFileName(parent, title, QString(),
                                                translator.translate(QStringLiteral("PDF Dateien (*.pdf)")));
    // A cancelled file dialog returns false without any message.
    if (path.isEmpty())
        return false;
    // The extension test ignores case, so "Liste.PDF" is kept as it is and "Liste" becomes
    // "Liste.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    return writePdf(parent, translator, path, paper, draw);
}

}  // namespace morvane::ui
