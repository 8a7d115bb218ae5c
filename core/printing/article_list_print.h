#pragma once

#include "core/articles/article.h"
#include "core/articles/column_map.h"
#include "core/base/decimal.h"
#include "core/base/format_settings.h"
#include "core/i18n/translator.h"
#include "core/printing/canvas.h"
#include "core/printing/print_settings.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace morvane::printing {

// Print column 0 is the article name, print column k the article field k - 1.
inline constexpr int kPrintColumnCount = articles::kListColumnCount;
inline constexpr int printColumnOf(int field) { return field + 1; }

// What "Individuell drucken" chooses for one printout of the article list.
struct ArticleListSettings {
    QString heading = QStringLiteral("Artikelliste");
    bool addDate = true;

    // "Druckfilter": a range of first article numbers (or barcodes).
    bool numberFilter = false;
    QString numberFrom, numberTo;
    bool filterByBarcode = false;
    bool categoryFilter = false;
    QString category;
    bool placeFilter = false;
    QString place;

    bool markedOnly = false;
    bool gridLines = false;

    // The stock at the end of `day`, traced back through the journal.
    bool stockOfDay = false;
    QDate day;
    bool traceDeliveryDate = false;

    std::array<bool, kPrintColumnCount> columns = defaultColumns();
    bool stockValueSum = false;  // "Summe der Bestandswerte"

    static std::array<bool, kPrintColumnCount> defaultColumns();
    bool column(int printColumn) const { return columns[std::size_t(printColumn)]; }
    // Whether the printout needs the traced stock at all.
    bool tracing() const;
};

// A picture file as the picture cells draw it; a null image leaves the cell empty.
using PictureLoader = std::function<Image(const QString &path)>;

// What the printout reads besides its settings.
struct ArticleListInput {
    const articles::ArticleList *articles = nullptr;
    // The rows chosen in the list, by row; missing entries are not chosen.
    std::vector<bool> marked;
    articles::ColumnMap spaltedruck;
    // The current (renamed, translated) titles of the print columns.
    std::array<QString, kPrintColumnCount> titles;
    // Per row, the traced stock of the chosen day; no value where the row's
    // quantity is not a number. Only read when the settings trace.
    std::vector<std::optional<base::Decimal>> traced;
    QDate today;
    PictureLoader loadPicture;  // empty: Picture::load
};

// Whether a row is printed: marked rows only when asked, then the first
// filter that is switched on (storage place, category, number range).
bool passesRowFilter(const ArticleListSettings &settings, const articles::Article &article, bool marked);

// A money value as the printouts show it: two decimals, thousands
// separators and the currency symbol placed as the format says.
QString currencyText(base::Decimal value, const base::FormatSettings &format);

// The article list as a table: heading, filter lines, the title row on
// every page, one row per printed article with its barcode and picture
// drawn into their cells, and the sum of the stock values. With `printing`
// every page is drawn and new pages are started; otherwise only page `page`
// (from 1). Returns the number of pages.
int printArticleList(Canvas &canvas, const ArticleListSettings &settings, const ArticleListInput &input,
                     const PrintSettings &print, i18n::Translator &translator, const base::FormatSettings &format,
                     int page, bool printing);

}  // namespace morvane::printing
