#pragma once

#include "core/app/workspace.h"
#include "core/base/decimal.h"
#include "core/base/file_stamp.h"
#include "core/booking/journal.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace morvane::booking {

// How much of an article lies on a bin ("Stellplatz", journal `Area`) or a
// pallet (`Pallet`) is never stored: it is computed from the journal, receipt
// kinds adding `Amount` and issue kinds taking it away.

// The article of a journal record as the occupancy lists show it:
// `Article` \ `Barcode` \ `Art.no.`.
QString articleKeyText(const JournalRecord &record);

// One occupancy list: a row per bin, pallet or article in the order the
// journal first named it, with what lies there in the order it arrived.
// Only receipts start an entry; an entry that falls to 0 or below leaves the
// row, which stays (a bin emptied again is still a bin).
struct OccupancyEntry {
    QString key;
    base::Decimal quantity;
};
struct OccupancyRow {
    QString key;
    std::vector<OccupancyEntry> entries;
};
using Occupancy = std::vector<OccupancyRow>;

// A row of the bin overview's article list: the record's article, and
// "Menge" as the overview writes it (the first amount as booked, then
// running sums in the shortest form).
struct BinArticle {
    QString article;
    QString barcode;
    QString artNo;
    QString quantity;
};

// A bin or pallet and what of one article lies there.
struct ArticlePlace {
    bool pallet = false;  // false: a bin
    QString name;
    base::Decimal quantity;
};

// Everything the place and pallet functions show, from one walk over the
// journal.
struct PlaceSummary {
    Occupancy bins;               // "Belegung der Stellplätze berechnen..."
    Occupancy pallets;            // "Belegung der Paletten berechnen..."
    Occupancy palletsOfArticles;  // "Paletten zu den Artikeln berechnen..."
    QStringList binNames;         // every `Area`, the empty one included, sorted without regard to case
    QHash<QString, std::vector<BinArticle>> binArticles;
    QHash<QString, JournalRecord> newestPalletReceipt;
    QHash<QString, std::vector<ArticlePlace>> placesByArticleKey;  // bins first, then pallets
    JournalRead read;  // not ok(): the journal could not be read to its end, the lists mean nothing
};

// The summary of the current warehouse's journal, kept until the journal's
// size or last-write time changes.
class PlaceJournal {
public:
    const PlaceSummary &summary(app::Workspace &ws);

private:
    QString path_;
    base::FileStamp stamp_ = base::FileStamp::unknown();
    PlaceSummary summary_;
};

// The summary of records given in journal order (tests, benchmarks).
PlaceSummary summarisePlaces(const std::vector<JournalRecord> &records, const base::FormatSettings &format);

// The row of "Paletten zu den Artikeln berechnen..." that belongs to the
// article (its name as the journal keeps it); -1 when none.
int occupancyRowOfArticle(const Occupancy &table, const articles::Article &article);

// The bin overview's article list of one bin; with `hideZero` the rows whose
// quantity is "0" are left out.
std::vector<BinArticle> binContents(const PlaceSummary &summary, const QString &bin, bool hideZero);

// Every bin and pallet holding the article, as the occupancy lists show it.
std::vector<ArticlePlace> placesOfArticle(const PlaceSummary &summary, const articles::Article &article);

// "Zeige Lagerplatz und Stellplätze...": `Kind`;`Amount` x `Area` for each of
// the article's records with a bin, in journal order.
FromJournal<QStringList> binBookingsOf(app::Workspace &ws, const articles::Article &article);

// "Palette finden...": the newest receipt of the pallet (the entered text
// trimmed), its text for the message box, and the article row it belongs to.
struct PalletHit {
    JournalRecord record;
    QString text;
    int row = -1;
};
std::optional<PalletHit> findPallet(app::Workspace &ws, const PlaceSummary &summary, const QString &pallet);

// "Lagerplatz Belegung...": every "Lagerplatz" of the article list, the
// empty one included, sorted without regard to case; and the rows on one.
QStringList storageLocations(const articles::ArticleList &articles);
std::vector<int> rowsOnLocation(const articles::ArticleList &articles, const QString &location);

// The search field of both overviews: the first entry equal to the text,
// else the first containing it without regard to case; -1 when none.
int searchEntry(const QStringList &entries, const QString &text);

// "Auf doppelte Belegung überprüfen": the report of values used by more than
// one article. Empty values never count.
enum class DuplicateCheck { StorageLocation, ArticleName, SupplierNumber };
QStringList duplicateReport(app::Workspace &ws, DuplicateCheck check);
QString duplicateReportTitle(DuplicateCheck check);

}  // namespace morvane::booking
