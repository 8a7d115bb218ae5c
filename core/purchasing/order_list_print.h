#pragma once

#include "core/app/workspace.h"
#include "core/printing/canvas.h"
#include "core/printing/print_settings.h"

#include <array>
#include <optional>

namespace morvane::purchasing {

// "Bestellliste drucken": which columns, which category, and whether the
// supplier column shows the manufacturer instead.
struct OrderListSettings {
    enum Column { Article, Number, Barcode, Stock, Minimum, Supplier, SupplierNumber, Quantity, kColumns };
    std::array<bool, kColumns> columns{true, true, true, true, true, true, true, true};
    std::optional<QString> category;
    bool manufacturerInsteadOfSupplier = false;  // "Bestellliste mit Hersteller statt Lieferant drucken"
};

// The rows of the order list: every article below its minimum (of the
// category, when one is chosen), with the text of each column.
struct OrderListEntry {
    std::array<QString, OrderListSettings::kColumns> texts;
};
std::vector<OrderListEntry> orderListEntries(const app::Workspace &ws, const OrderListSettings &settings);

// The categories of the list for "Kategorie wählen", each once, in list order.
QStringList orderListCategories(const app::Workspace &ws);

// The order list page after page; answers the number of pages. With
// `printing` every page is drawn, else only page `page`.
int printOrderList(printing::Canvas &canvas, app::Workspace &ws, const OrderListSettings &settings,
                   const printing::PrintSettings &print, int page, bool printing);

// The lines of a printed order mail on pages less half an inch on every
// side; answers the number of pages.
int printMailPage(printing::Canvas &canvas, const QStringList &lines);

}  // namespace morvane::purchasing
