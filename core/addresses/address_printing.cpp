/*
 * Formats the address table as labelled text lines and prints them inside a half-inch margin
 * through PlainTextPrinter; recordLines reads only the current record, while countLines and
 * printAll walk every visible record and leave the cursor at the end.
 */
#include "core/addresses/address_printing.h"

#include "core/dbase/table.h"
#include "core/printing/plain_text_printer.h"

namespace morvane::addresses {

namespace {

QString labelled(const QString &name, const QString &value)
{
    QString head = name + QStringLiteral(": ");
    // Names up to 17 characters are padded so "Name: " becomes 20 wide before the tab; a longer
    // name is not cut.
    if (head.size() < 20)
        head += QString(20 - head.size(), u' ');
    return head + u'\t' + value;
}

}  // namespace

QStringList AddressPrinting::recordLines(const dbase::Table &table)
{
    QStringList lines;
    // With no current record each field prints its name with an empty value.
    const bool onRecord = !(table.eof() && table.bof());
    for (int i = 0; i < table.fieldCount(); ++i)
        lines << labelled(table.field(i).name, onRecord ? table.fieldText(i) : QString());
    return lines;
}

QStringList AddressPrinting::countLines(dbase::Table &table)
{
    QList<int> counts(table.fieldCount(), 0);
    for (table.first(); !table.eof(); table.next())
        for (int i = 0; i < table.fieldCount(); ++i)
            if (!table.fieldText(i).isEmpty())
                ++counts[i];
    QStringList lines;
    for (int i = 0; i < table.fieldCount(); ++i)
        lines << labelled(table.field(i).name, QString::number(counts.at(i)));
    return lines;
}

printing::Rect AddressPrinting::pageRect(const printing::Canvas &canvas)
{
    const printing::Size page = canvas.pageSize();
    // Half the device dots per inch is half an inch; at 600 dpi that is 300 dots on each side.
    const int dx = canvas.dpiX() / 2;
    const int dy = canvas.dpiY() / 2;
    return {dx, dy, page.width - dx, page.height - dy};
}

int AddressPrinting::printLines(printing::Canvas &canvas, const QStringList &lines, const printing::Font &font)
{
    return printing::PlainTextPrinter::print(canvas, lines, pageRect(canvas), font);
}

int AddressPrinting::printAll(printing::Canvas &canvas, dbase::Table &table, const printing::Font &font)
{
    int printed = 0;
    for (table.first(); !table.eof(); table.next()) {
        // A new page comes before every record but the first, so no blank page follows the last
        // one.
        if (printed > 0)
            canvas.newPage();
        printLines(canvas, recordLines(table), font);
        ++printed;
    }
    return printed;
}

}  // namespace morvane::addresses
