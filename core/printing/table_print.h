#pragma once

#include "core/printing/canvas.h"
#include "core/printing/print_settings.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace morvane::printing {

// A printout of text cells: the heading and the lines under it on the first
// page, the title row on every page, one row per entry.
struct TextTable {
    QString heading;
    QStringList headLines;
    QStringList titles;
    std::vector<QStringList> rows;  // a row with fewer cells than titles leaves the rest empty
    bool gridLines = false;
};

// Columns as wide as their widest text, each cut to the column width limit
// when one is set. When the width is limited, a table wider than the page
// leaves its narrow columns as they are and shares the rest of the page
// evenly among the wide ones. A text wider than its column is cut.
// With `printing` every page is drawn and new pages are started; otherwise
// only page `page` (from 1). Returns the number of pages.
int printTextTable(Canvas &canvas, const TextTable &table, const PrintSettings &print, int page, bool printing);

}  // namespace morvane::printing
