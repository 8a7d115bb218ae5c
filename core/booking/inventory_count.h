#pragma once

#include "core/booking/booking_operation.h"
#include "core/booking/scan_operation.h"
#include "core/booking/set_links.h"

#include <array>
#include <vector>

namespace morvane::booking {

// The inventory list's columns after the article name.
enum InventoryColumn : int {
    IArtNo = 0,
    IBarcode,
    ISoll,
    IIst,
    IEkPreis,
    ISumme,
    IPlace,
    IMinimum,
    IDifference,
    IFree1,
    IMaker,
    ICategory,
};
inline constexpr int kInventoryColumnCount = 12;

// One article of the count. It keeps the article's identity, not its row:
// the list may be re-read by the time the count is taken over.
struct InventoryRow {
    articles::ArticleIdentity article;
    QString name;
    QString numbers;  // every line of "Artikel Nr.", for the set links
    std::array<QString, kInventoryColumnCount> columns;
};

// The rows of every article, or of those whose "Lagerplatz" is `place`
// exactly: nothing counted yet, so "Differenz" shows the whole stock missing.
std::vector<InventoryRow> buildInventory(const articles::ArticleList &list, const base::FormatSettings &format,
                                         const QString *place = nullptr);
// The distinct storage places in list order, for choosing one.
QStringList inventoryPlaces(const articles::ArticleList &list);

// The rows whose barcode or first article number is `code`, any case.
std::vector<int> findInventoryRows(const std::vector<InventoryRow> &rows, const QString &code);

// "Artikel auswählen" for the rows a scan found: each row whose article is
// still in the list, with its count shown as the quantity.
struct InventoryChoices {
    std::vector<ArticleChoice> entries;
    std::vector<int> rows;  // the inventory row of each entry
};
InventoryChoices inventoryChoices(const articles::ArticleList &list, const std::vector<InventoryRow> &rows,
                                  const std::vector<int> &found);

struct CountRequest {
    base::Decimal quantity;
    Direction direction = Direction::Receipt;  // "Menge erhöhen"; Issue: "Menge verringern "
    bool withLinks = true;                     // "Verknüpfte Artikel"
    BookingOptions options;
};

// Counts the row and, with the links on, the components of a set with the
// ratio of each link: every component once, on its first row in the count.
// Answers the protocol lines, one per counted row.
QStringList countInventoryRow(std::vector<InventoryRow> &rows, int row, const CountRequest &request,
                              const std::vector<SetLink> &links, const base::FormatSettings &format);

// "Ist Bestände aus Soll Beständen übernehmen".
void takeSollAsIst(std::vector<InventoryRow> &rows, const BookingOptions &options, const base::FormatSettings &format);
// "nicht überprüft" on the selected rows only; the counts of the others stay
// as they are.
void markNotChecked(std::vector<InventoryRow> &rows, const std::vector<int> &selected, const QString &text);

struct TakeoverReport {
    int booked = 0;
    int unchanged = 0;  // counted as held, or not checked
    int failed = 0;     // the article is gone, or its booking refused (message shown)
};

// "Beenden und Ist Bestände übertragen": books, for every counted row, the
// difference to the article's stock as it is now, each as an automatic
// booking of its own with the customer "Inventur". The article is found
// again by its identity, so another workstation's save in between books
// the right one.
TakeoverReport takeOverCounts(app::Workspace &ws, const settings::Session &session,
                              const std::vector<InventoryRow> &rows, const QString &userName,
                              const BookingOptions &options);

// The list's titles, the article name's first, as the window and the
// export show them (untranslated).
QStringList inventoryTitles();

// "Exportieren als CSV....": a header line of the titles when asked for,
// then one line per row with the name and every column, all quoted. Message
// 12 when the file cannot be written; the old file stays then.
bool exportInventoryCsv(app::Workspace &ws, const std::vector<InventoryRow> &rows, const QStringList &titles,
                        const QString &path, QChar separator, bool header);

enum class CleanUpResult { Removed, Cancelled, AccessRefused, IoError };

// After a takeover (message 96 answered Yes): the articles whose stock is
// 0 are removed and the file saved, in one write phase.
CleanUpResult removeArticlesWithoutStock(app::Workspace &ws, int *removed = nullptr);
// "Alle Artikel mit Menge und Mindestbestand 0 löschen...": asks message
// 164 first, then removes the articles whose stock and minimum stock are
// both 0 and saves, in one write phase. A value that is no number keeps
// its article.
CleanUpResult removeArticlesWithoutStockAndMinimum(app::Workspace &ws, int *removed = nullptr);

}  // namespace morvane::booking
