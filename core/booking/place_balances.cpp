/*
 * Computes bin and pallet occupancy from journal records alone, then answers the place and pallet
 * queries from that result. A Summariser takes records one by one in journal order. It numbers
 * their bin, pallet, article-key and name texts through Interned, and feeds three OccupancyBuilder
 * tables plus the bin overview's article lists. finish() then turns the numbers back into texts.
 * PlaceJournal keeps one summary until the journal's path or stamp changes; the other functions
 * read that summary, rescan the journal or walk the article list.
 */
#include "core/booking/place_balances.h"

#include "core/articles/article_numbers.h"

#include <QSet>

#include <algorithm>

namespace morvane::booking {

namespace {

using base::Decimal;

// Texts seen in the journal, each numbered once, so that everything after
// the first look-up of a record works on numbers.
class Interned {
public:
    // Returns the number the text already has, else the next free one, so numbers run 0, 1, 2 in
    // order of first sight and index texts_ directly.
    int id(const QString &text)
    {
        const auto it = ids_.constFind(text);
        if (it != ids_.constEnd())
            return *it;
        const int n = int(texts_.size());
        ids_.insert(text, n);
        texts_.push_back(text);
        return n;
    }
    const QString &text(int id) const { return texts_[std::size_t(id)]; }

private:
    QHash<QString, int> ids_;
    QStringList texts_;
};

// Packs two numbers into one hash key, the first in the high 32 bits: pair(2, 5) is
// 0x0000000200000005; going through quint32 keeps a negative value from filling the high half.
quint64 pair(int a, int b)
{
    return (quint64(quint32(a)) << 32) | quint32(b);
}

// An occupancy list being built: rows and entries are found by number, and
// an entry that leaves its row is only marked, so nothing is searched or
// moved.
class OccupancyBuilder {
public:
    // Receipts add and issues subtract; an issue finding no live entry is dropped, as is a receipt
    // of zero or less. Example: receipt 5, issue 3 leaves 2; issue 2 reaches 0, so the entry is
    // marked dead and its hash slot freed; a later receipt of 4 starts a new entry at the row's
    // end.
    void add(int rowKey, int entryKey, bool receipt, Decimal amount)
    {
        if (std::size_t(rowKey) >= rowOf_.size())
            rowOf_.resize(std::size_t(rowKey) + 1, -1);
        int &at = rowOf_[std::size_t(rowKey)];
        if (at < 0) {
            at = int(rows_.size());
            rows_.push_back({rowKey, {}});
        }
        Row &row = rows_[std::size_t(at)];
        const quint64 key = pair(at, entryKey);
        const auto entry = entries_.constFind(key);
        if (entry != entries_.constEnd()) {
            Entry &e = row.entries[std::size_t(*entry)];
            e.quantity += receipt ? amount : -amount;
            if (e.quantity <= Decimal()) {
                e.alive = false;
                entries_.erase(entry);
            }
        } else if (receipt && amount > Decimal()) {
            entries_.insert(key, int(row.entries.size()));
            row.entries.push_back({entryKey, amount, true});
        }
    }

    // Rows keep first-seen order even when all their entries died; dead entries are dropped here.
    // The Interned objects passed must be the ones the row and entry keys were made with.
    Occupancy take(const Interned &rowTexts, const Interned &entryTexts) const
    {
        Occupancy out;
        out.reserve(rows_.size());
        for (const Row &row : rows_) {
            OccupancyRow r{rowTexts.text(row.key), {}};
            for (const Entry &e : row.entries)
                if (e.alive)
                    r.entries.push_back({entryTexts.text(e.key), e.quantity});
            out.push_back(std::move(r));
        }
        return out;
    }

private:
    struct Entry {
        int key;
        Decimal quantity;
        bool alive = true;
    };
    struct Row {
        int key;
        std::vector<Entry> entries;
    };
    std::vector<Row> rows_;
    std::vector<int> rowOf_;  // row position by row key, -1 while none
    // Live entries only: pair(row position, entry key) to the entry's index in its row.
    QHash<quint64, int> entries_;
};

struct Summariser {
    explicit Summariser(const base::FormatSettings &format) : format(format)
    {
        // Reserving 0 for the empty text lets add() read area != 0 and pallet != 0 as a record
        // having a bin or pallet.
        areas.id(QString());    // number 0
        pallets.id(QString());  // number 0
    }

    void add(const JournalRecord &r)
    {
        const bool receipt = isReceiptKind(rightTrimmed(r[JKind]));
        const QString amountText = rightTrimmed(r[JAmount]);
        // An amount that does not parse counts as 0: the row is still created, but no entry
        // starts.
        const Decimal amount = Decimal::parse(amountText.trimmed(), format).value_or(Decimal());
        const int area = areas.id(rightTrimmed(r[JArea]));
        const int pallet = pallets.id(rightTrimmed(r[JPallet]));
        const QString name = rightTrimmed(r[JArticle]);
        const int article = articleKeys.id(articleKeyText(r));
        if (area != 0)
            bins.add(area, article, receipt, amount);
        if (pallet != 0)
            palletTable.add(pallet, article, receipt, amount);
        // Here rows are article names and entries pallets; a record without a pallet books onto
        // pallet number 0, the empty text.
        if (!name.isEmpty())
            palletsOfArticles.add(names.id(name), pallet, receipt, amount);
        // Every bin number, 0 included, enters binNames once, at its first record.
        if (std::size_t(area) >= areaListed.size())
            areaListed.resize(std::size_t(area) + 1, false);
        if (!areaListed[std::size_t(area)]) {
            areaListed[std::size_t(area)] = true;
            out.binNames << areas.text(area);
        }
        addToBinList(r, area, article, receipt, amountText);
        // Later receipts overwrite earlier ones, so the last receipt in journal order stays.
        if (receipt && pallet != 0) {
            if (std::size_t(pallet) >= newestReceipt.size())
                newestReceipt.resize(std::size_t(pallet) + 1);
            newestReceipt[std::size_t(pallet)] = r;
        }
    }

    // The bin overview's rows of every bin at once.
    void addToBinList(const JournalRecord &r, int area, int article, bool receipt, const QString &amount)
    {
        if (std::size_t(area) >= binLists.size())
            binLists.resize(std::size_t(area) + 1);
        std::vector<BinArticle> &list = binLists[std::size_t(area)];
        const quint64 key = pair(area, article);
        const auto found = binRows.constFind(key);
        // The first record of a bin and article keeps its amount text as booked, with '-' before
        // it for an issue; later ones parse and recompute. Example: receipt "5" shows "5"; an
        // issue of "2" then writes 3 with the format's decimal separator. If either text fails to
        // parse, the row keeps its last text.
        if (found == binRows.constEnd()) {
            binRows.insert(key, int(list.size()));
            list.push_back({rightTrimmed(r[JArticle]), rightTrimmed(r[JBarcode]), rightTrimmed(r[JArtNo]),
                            receipt ? amount : u'-' + amount});
            return;
        }
        BinArticle &row = list[std::size_t(*found)];
        const auto old = Decimal::parse(row.quantity.trimmed(), format);
        const auto value = Decimal::parse(amount.trimmed(), format);
        if (!old || !value)
            return;
        row.quantity = (receipt ? *old + *value : *old - *value).toString(format.decimalSeparator);
    }

    // Call once, after the last add(): out is moved into the result.
    PlaceSummary finish()
    {
        out.bins = bins.take(areas, articleKeys);
        out.pallets = palletTable.take(pallets, articleKeys);
        out.palletsOfArticles = palletsOfArticles.take(names, pallets);
        // Bins are walked before pallets, so each article key's list holds its bins first.
        for (bool pallet : {false, true})
            for (const OccupancyRow &row : pallet ? out.pallets : out.bins)
                for (const OccupancyEntry &e : row.entries)
                    out.placesByArticleKey[e.key].push_back({pallet, row.key, e.quantity});
        for (std::size_t i = 0; i < binLists.size(); ++i)
            if (!binLists[i].empty())
                out.binArticles.insert(areas.text(int(i)), std::move(binLists[i]));
        // Slots never filled by a receipt keep an empty Kind and are skipped.
        for (std::size_t i = 0; i < newestReceipt.size(); ++i)
            if (!newestReceipt[i][JKind].isEmpty())
                out.newestPalletReceipt.insert(pallets.text(int(i)), newestReceipt[i]);
        // Stable, so names equal but for case keep their first-seen order.
        std::stable_sort(out.binNames.begin(), out.binNames.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        return std::move(out);
    }

    const base::FormatSettings &format;
    Interned areas, pallets, articleKeys, names;
    OccupancyBuilder bins, palletTable, palletsOfArticles;
    std::vector<std::vector<BinArticle>> binLists;  // by bin number
    QHash<quint64, int> binRows;
    std::vector<JournalRecord> newestReceipt;  // by pallet number
    std::vector<bool> areaListed;              // by bin number: in binNames
    PlaceSummary out;
};

}  // namespace

QString articleKeyText(const JournalRecord &record)
{
    return rightTrimmed(record[JArticle]) + QStringLiteral(" \\ ") + rightTrimmed(record[JBarcode])
         + QStringLiteral(" \\ ") + rightTrimmed(record[JArtNo]);
}

PlaceSummary summarisePlaces(const std::vector<JournalRecord> &records, const base::FormatSettings &format)
{
    Summariser s(format);
    for (const JournalRecord &r : records)
        s.add(r);
    return s.finish();
}

// The cache is reused only for the same path, an equal file stamp and a read that succeeded, so a
// failed read is retried on every call. On failure the lists are emptied and only read is kept.
const PlaceSummary &PlaceJournal::summary(app::Workspace &ws)
{
    const QString path = ws.dataFile(ws.files.buchungendbf);
    const base::FileStamp stamp = base::FileStamp::of(path);
    if (path == path_ && stamp == stamp_ && summary_.read.ok())
        return summary_;
    Summariser s(ws.format);
    const JournalRead read = scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JNewAmount, JPallet, JArea},
                                         [&](const JournalRecord &r) { s.add(r); });
    summary_ = read.ok() ? s.finish() : PlaceSummary{};
    summary_.read = read;
    path_ = path;
    stamp_ = stamp;
    return summary_;
}

int occupancyRowOfArticle(const Occupancy &table, const articles::Article &article)
{
    // Both sides are trimmed; the first matching row wins, found by a linear search.
    const QString name = asStored(article.name).trimmed();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].key.trimmed() == name)
            return int(i);
    return -1;
}

std::vector<BinArticle> binContents(const PlaceSummary &summary, const QString &bin, bool hideZero)
{
    std::vector<BinArticle> rows = summary.binArticles.value(bin);
    // Quantities are compared as text, so only rows showing exactly "0" are hidden.
    if (hideZero)
        std::erase_if(rows, [](const BinArticle &r) { return r.quantity == u"0"; });
    return rows;
}

std::vector<ArticlePlace> placesOfArticle(const PlaceSummary &summary, const articles::Article &article)
{
    // The article's key texts, one per number line, as its records carry them.
    QStringList keys;
    // A record holding only the stored name, barcode and one number line at a time yields the same
    // key texts that add() built.
    JournalRecord probe;
    probe[JArticle] = asStored(article.name);
    probe[JBarcode] = asStored(article.field(articles::Barcode));
    QStringList numbers = articles::numberLines(article.field(articles::ArtikelNr));
    // With no number line the article is looked up once with an empty number.
    if (numbers.isEmpty())
        numbers << QString();
    for (const QString &n : std::as_const(numbers)) {
        probe[JArtNo] = asStored(n);
        if (!keys.contains(articleKeyText(probe)))
            keys << articleKeyText(probe);
    }
    std::vector<ArticlePlace> out;
    for (const QString &key : std::as_const(keys))
        for (const ArticlePlace &p : summary.placesByArticleKey.value(key))
            out.push_back(p);
    // Bins before pallets, whichever number line they were booked under.
    std::stable_partition(out.begin(), out.end(), [](const ArticlePlace &p) { return !p.pallet; });
    return out;
}

FromJournal<QStringList> binBookingsOf(app::Workspace &ws, const articles::Article &article)
{
    FromJournal<QStringList> bookings;
    QStringList &lines = bookings.value;
    const JournalArticleKey key(article);
    // Rescans the journal on each call instead of using the summary, reading only the fields that
    // the key match and the line need.
    bookings.read = scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JArea}, [&](const JournalRecord &r) {
        const QString area = rightTrimmed(r[JArea]);
        if (!area.isEmpty() && key.matches(r))
            lines << rightTrimmed(r[JKind]) + u';' + rightTrimmed(r[JAmount]) + QStringLiteral(" x ") + area;
    });
    return bookings;
}

std::optional<PalletHit> findPallet(app::Workspace &ws, const PlaceSummary &summary, const QString &pallet)
{
    const QString wanted = pallet.trimmed();
    const auto it = summary.newestPalletReceipt.constFind(wanted);
    // Empty input returns nothing, as does a pallet that has had no receipt.
    if (wanted.isEmpty() || it == summary.newestPalletReceipt.constEnd())
        return std::nullopt;
    PalletHit hit;
    hit.record = *it;
    const JournalRecord &r = hit.record;
    const QString sep = QStringLiteral(" / ");
    // Fields go in untrimmed, as the record holds them, joined by " / ", then message 185 and the
    // bin.
    hit.text = r[JArticle] + sep + r[JBarcode] + sep + r[JArtNo] + sep + r[JAmount] + sep + r[JNewAmount] + sep
             + ws.translator.message(185) + QStringLiteral(": ") + r[JArea];
    // Stops at the first article row the record belongs to; row stays -1 when there is none.
    for (std::size_t i = 0; i < ws.articles.size() && hit.row < 0; ++i)
        if (recordBelongsTo(r, ws.articles[i]))
            hit.row = int(i);
    return hit;
}

QStringList storageLocations(const articles::ArticleList &list)
{
    QStringList out;
    QSet<QString> seen;
    // Each raw value is kept once, in first-seen order, the empty one included; the stable sort
    // keeps values equal but for case in that order.
    for (const articles::Article &a : list) {
        const QString place = a.field(articles::Lagerplatz);
        if (!seen.contains(place)) {
            seen.insert(place);
            out << place;
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return out;
}

std::vector<int> rowsOnLocation(const articles::ArticleList &list, const QString &location)
{
    std::vector<int> rows;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].view(articles::Lagerplatz) == location)
            rows.push_back(int(i));
    return rows;
}

int searchEntry(const QStringList &entries, const QString &text)
{
    // An exact match beats an earlier partial one. Empty text matches an empty entry exactly, or
    // else is contained in every entry, so it gives 0 for a non-empty list.
    const qsizetype exact = entries.indexOf(text);
    if (exact >= 0)
        return int(exact);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].contains(text, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

QString duplicateReportTitle(DuplicateCheck check)
{
    switch (check) {
    case DuplicateCheck::StorageLocation: return QStringLiteral("Lagerplätze auf doppelte Belegung überprüfen");
    case DuplicateCheck::ArticleName: return QStringLiteral("Artikelbezeichnung auf doppelte Belegung überprüfen...");
    case DuplicateCheck::SupplierNumber: return QStringLiteral("Doppelte Lieferantenartikelnummer");
    }
    return {};
}

QStringList duplicateReport(app::Workspace &ws, DuplicateCheck check)
{
    const articles::ArticleList &list = ws.articles;
    auto value = [&](const articles::Article &a) {
        switch (check) {
        case DuplicateCheck::StorageLocation: return a.field(articles::Lagerplatz);
        case DuplicateCheck::ArticleName: return a.name;
        case DuplicateCheck::SupplierNumber: return a.field(articles::LieferantenArtikelNr);
        }
        return QString();
    };
    // Rows grouped by value, the groups in the order of their first row.
    QHash<QString, std::vector<int>> groups;
    QStringList order;
    // Empty values are skipped; order records each other value at its first row, so groups print
    // in that order.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString v = value(list[i]);
        if (v.isEmpty())
            continue;
        auto &rows = groups[v];
        if (rows.empty())
            order << v;
        rows.push_back(int(i));
    }
    // Translator message number of the group heading, one per check.
    const int heading = check == DuplicateCheck::StorageLocation ? 105 : check == DuplicateCheck::ArticleName ? 127 : 128;
    i18n::Translator &t = ws.translator;
    QStringList lines;
    for (const QString &v : std::as_const(order)) {
        const std::vector<int> &rows = groups[v];
        // A value on a single row is no duplicate.
        if (rows.size() < 2)
            continue;
        lines << t.message(heading) + u' ' + v;
        for (int row : rows) {
            const articles::Article &a = list[std::size_t(row)];
            lines << t.message(106) + u' ' + a.name + u' ' + articles::GetFirstartnr(a.field(articles::ArtikelNr));
        }
    }
    return lines;
}

}  // namespace morvane::booking
