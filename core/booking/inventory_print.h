#pragma once

#include "core/booking/inventory_count.h"
#include "core/printing/canvas.h"
#include "core/printing/print_settings.h"

#include <QDate>

#include <array>

namespace morvane::booking {

// "Inventur drucken". Column 0 is the article name, column k + 1 the
// inventory column k.
struct InventoryPrintSettings {
    static constexpr int kColumns = kInventoryColumnCount + 1;

    QString heading = QStringLiteral("Inventur");
    bool addDate = true;
    std::array<bool, kColumns> columns = defaultColumns();
    bool gridLines = false;
    bool withUser = false;  // "Benutzer der die Inventur erstellt hat mit ausdrucken"

    static std::array<bool, kColumns> defaultColumns();
};

// The count as a table of the chosen columns under the heading (with the
// date when asked for) and, when asked for, the line naming the user. With
// `printing` every page is drawn, else page `page`; returns the pages.
int printInventory(printing::Canvas &canvas, const InventoryPrintSettings &settings,
                   const std::vector<InventoryRow> &rows, const QString &userName, QDate today,
                   const printing::PrintSettings &print, i18n::Translator &translator,
                   const base::FormatSettings &format, int page, bool printing);

}  // namespace morvane::booking
