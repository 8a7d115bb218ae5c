#pragma once

#include "core/printing/canvas.h"
#include "core/printing/plain_text_printer.h"

#include <QStringList>

#include <functional>

namespace morvane::dbase {
class Table;
}

namespace morvane::addresses {

// The printouts of the address windows: a record as text and the count of
// filled fields, printed by the plain-text printer.
class AddressPrinting {
public:
    // "NAME: " padded to 20 characters, a tab, the value; one line per field.
    static QStringList recordLines(const dbase::Table &table);
    // The same layout with the number of visible records whose field is not empty.
    static QStringList countLines(dbase::Table &table);

    // The page less half an inch on every side.
    static printing::Rect pageRect(const printing::Canvas &canvas);
    // Prints the lines in `font` (the till receipt's); answers the pages used.
    static int printLines(printing::Canvas &canvas, const QStringList &lines,
                          const printing::Font &font = printing::PlainTextPrinter::defaultFont());
    // Every visible record on a page of its own; answers the records printed.
    static int printAll(printing::Canvas &canvas, dbase::Table &table,
                        const printing::Font &font = printing::PlainTextPrinter::defaultFont());
};

}  // namespace morvane::addresses
