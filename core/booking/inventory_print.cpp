/*
 * Turns the inventory rows into a text table for the shared table printer: the settings choose the
 * heading, the date, the user line, the grid lines and the visible columns, and printTextTable
 * lays out and draws the pages.
 */
#include "core/booking/inventory_print.h"

#include "core/printing/table_print.h"

namespace morvane::booking {

std::array<bool, InventoryPrintSettings::kColumns> InventoryPrintSettings::defaultColumns()
{
    std::array<bool, kColumns> on{};
    on.fill(true);
    // Print column 0 is the article name, so inventory column c sits at c + 1: IFree1 (9) switches
    // off print column 10, and IMaker and ICategory switch off 11 and 12.
    for (int c : {IFree1, IMaker, ICategory})
        on[std::size_t(c + 1)] = false;
    return on;
}

int printInventory(printing::Canvas &canvas, const InventoryPrintSettings &settings,
                   const std::vector<InventoryRow> &rows, const QString &userName, QDate today,
                   const printing::PrintSettings &print, i18n::Translator &translator,
                   const base::FormatSettings &format, int page, bool printing)
{
    printing::TextTable table;
    table.heading = settings.heading;
    if (settings.addDate)
        table.heading += u' ' + format.formatDate(today);
    if (settings.withUser)
        table.headLines << translator.message(255) + u' ' + userName;
    table.gridLines = settings.gridLines;
    const QStringList titles = inventoryTitles();
    for (int c = 0; c < InventoryPrintSettings::kColumns; ++c)
        if (settings.columns[std::size_t(c)])
            table.titles << translator.translate(titles[c]);
    table.rows.reserve(rows.size());
    for (const InventoryRow &r : rows) {
        QStringList cells;
        // The cells use the same mask as the titles, so each cell stays under its title; a print
        // column c above 0 reads inventory column c - 1.
        for (int c = 0; c < InventoryPrintSettings::kColumns; ++c)
            if (settings.columns[std::size_t(c)])
                cells << (c == 0 ? r.name : r.columns[std::size_t(c - 1)]);
        table.rows.push_back(std::move(cells));
    }
    return printing::printTextTable(canvas, table, print, page, printing);
}

}  // namespace morvane::booking
