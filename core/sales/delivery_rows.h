#pragma once

#include "core/articles/article_identity.h"
#include "core/articles/article_index.h"
#include "core/base/decimal.h"
#include "core/booking/booking_operation.h"
#include "core/sales/document_takeover.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace morvane::sales {

// The three collecting windows: the delivery note, the goods receipt and
// the packing list.
enum class DeliveryKind { DeliveryNote, GoodsReceipt, PackingList };

// One collected row: a snapshot of the article when it was scanned, and
// its identity, by which it is booked later.
struct DeliveryRow {
    articles::ArticleIdentity article;  // invalid for a row typed by hand
    base::Decimal quantity;
    QString name;
    base::Decimal vatRate;    // "MwSt Satz", 0 when it is no number
    base::Decimal unitPrice;  // gross "VK Preis", 0 when it is no number
    QString articleNumber;    // first line; the whole field on a goods receipt
    QString barcode;
    QString batch, shelfLife, stock;  // empty on a row typed by hand
    QString storageLocation;          // "Lagerplatz" (packing list)
    QString place;                    // "Stellplatz" asked for (packing list)
    base::Decimal lineTotal() const { return quantity * unitPrice; }
};

// What a scan did to the rows.
enum class ScanRowOutcome { Nothing, Increased, Added, NotFound };
struct ScanRowResult {
    ScanRowOutcome outcome = ScanRowOutcome::Nothing;
    int row = -1;  // the changed or added row
    QString code;  // the code looked for, the quantity suffix cut off
};

// The rows of one collecting window with its quantity box and direction.
class DeliveryRows {
public:
    explicit DeliveryRows(DeliveryKind kind) : kind_(kind) {}

    DeliveryKind kind() const { return kind_; }
    const std::vector<DeliveryRow> &rows() const { return rows_; }
    std::vector<DeliveryRow> &rows() { return rows_; }

    // The window's quantity box (0.01 to 1000000000) and "Menge verringern".
    base::Decimal quantity = base::Decimal::fromInt(1);
    bool decrease = false;
    // Menu options: a quantity after the last comma of a scanned code, and
    // stored sales prices that are net prices.
    bool commaQuantity = true;
    bool netPrices = false;
    // Packing list: the storage place of an article being added ("Stellplatz
    // abfragen"); none leaves it empty.
    std::function<QString(const articles::Article &)> placeFor;

    // A scanned code: a row of the same article gets the quantity (the
    // delivery note looks at all rows, the other windows at the last one),
    // else the first article with that barcode or article number is added.
    ScanRowResult scan(const articles::ArticleList &list, const articles::ArticleIndex &index, const QString &text);
    // Appends a row for the article and gives it the quantity. A row made
    // through "Artikel von Hand eingeben..." (`byHand`) has no batch,
    // shelf-life or stock.
    int addArticle(const articles::ArticleList &list, int row, const QString &place = {}, bool byHand = false);
    // "Artikel hinzufügen" with the drop-down's entry `row`: a row of that
    // article (article number as the rows hold it, barcode and name alike,
    // upper and lower case the same) gets the quantity, else a row is added.
    // -1 when the entry is no article.
    int addChosen(const articles::ArticleList &list, int row);
    // A row typed by hand ("Artikel von Hand eingeben...").
    int addByHand(const QString &name, const QString &articleNumber, const QString &barcode, base::Decimal price,
                  base::Decimal vatRate);
    // Increases or decreases the row's quantity by the box's value.
    void applyQuantity(int row);
    base::Decimal sum() const;
    void clear() { rows_.clear(); }

private:
    DeliveryKind kind_;
    std::vector<DeliveryRow> rows_;
};

// The article drop-down: per article its name, first article number and
// barcode.
QStringList articleChoices(const articles::ArticleList &list);
// "Suche Artikel" (after = -1) and "Weitersuchen" (after = the current
// entry): the first entry after `after` containing the text, upper and lower
// case the same; -1 when none.
int findArticleChoice(const QStringList &entries, const QString &text, int after);

// "Stellplatz abfragen" of the packing list: the storage-place prompt for
// the article with its places to choose from. A closed prompt still gives
// the place it showed.
QString askPackingPlace(app::Workspace &ws, const articles::Article &article);

// "Lieferscheine erfassen": one receipt of the chosen article with the
// window's delivery date, supplier and batch number instead of the prompts.
struct CaptureEntry {
    articles::ArticleIdentity article;
    base::Decimal quantity;
    QDate date;
    QString supplier;
    QString batch;
};
booking::BookingOutcome bookCaptured(app::Workspace &ws, const settings::Session &session, const CaptureEntry &entry,
                                     const booking::BookingRequest &base);

// Sets the box to a quantity within its range.
base::Decimal clampBoxQuantity(base::Decimal q);

// What "Jetzt buchen" did with one row.
enum class RowBooking { Booked, NotBooked, NoArticle, ZeroQuantity };
struct RowBookingResult {
    RowBooking result = RowBooking::NotBooked;
    booking::BookingOutcome outcome;
};

// "Jetzt buchen": every row through the booking operation, found by its
// identity (a row typed by hand by name, barcode and article number). A
// delivery note issues positive quantities and receives negative ones, a
// goods receipt the other way round. Rows of quantity 0 and rows without
// an article are skipped and reported; a refused row does not stop the
// others. `base` carries user, options and prompts.
std::vector<RowBookingResult> bookRows(app::Workspace &ws, const settings::Session &session,
                                       const DeliveryRows &rows, const booking::BookingRequest &base);

// "Artikel in den Rechnungs-Drucker übernehmen...": the rows as positions.
std::vector<HandedOverRow> handOverRows(const articles::ArticleList &list, const DeliveryRows &rows,
                                        const QString &unit);

}  // namespace morvane::sales
