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
// lets its titles wrap at their blanks, then is set in a smaller font (down
// to 70 % of the chosen one); if it is still
// too wide, its narrow columns keep their width and the wide ones share the
// rest of the page evenly. A text wider than its column is cut.
// With `printing` every page is drawn and new pages are started; otherwise
// only page `page` (from 1). Returns the number of pages.
int printTextTable(Canvas &canvas, const TextTable &table, const PrintSettings &print, int page, bool printing);

}  // namespace morvane::printing
