#pragma once

#include "core/printing/page_drawing.h"

#include <QString>

class QPrinter;
class QWidget;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// The printer's paper in its own dots and resolution.
printing::PageGeometry paperOf(const QPrinter &printer);

// Prints a printout as one job titled `title`. When the print dialog chose a
// PDF file instead of a printer, our own PDF writer writes it, so a PDF is
// the same whichever way it was asked for. False when nothing was printed.
bool printOn(QPrinter &printer, const QString &title, const printing::PageDrawing &draw, i18n::Translator &translator,
             QWidget *parent);

// Asks for a file name and writes the printout as PDF on the given paper.
bool savePdfAs(QWidget *parent, i18n::Translator &translator, const QString &title, const printing::PageGeometry &paper,
               const printing::PageDrawing &draw);

}  // namespace morvane::ui
