#include "core/booking/place_balances.h"

#include "core/articles/article_numbers.h"

#include <QSet>

#include <algorithm>

namespace morvane::booking {

namespace {

using base::Decimal;

// An occupancy list being built: rows and entries are found by hash, and an
// entry that leaves its row is only marked, so nothing is searched or moved.
class OccupancyBuilder {
public:
    void add(const QString &rowKey, const QString &entryKey, bool receipt, Decimal amount)
    {
        auto found = rowIndex_.constFind(rowKey);
        if (found == rowIndex_.constEnd()) {
            found = rowIndex_.insert(rowKey, int(rows_.size()));
            rows_.push_back({rowKey, {}, {}});
        }
        Row &row = rows_[std::size_t(*found)];
        const auto entry = row.index.constFind(entryKey);
        if (entry != row.index.constEnd()) {
            Entry &e = row.entries[std::size_t(*entry)];
            e.quantity += receipt ? amount : -amount;
            if (e.quantity <= Decimal()) {
                e.alive = false;
                row.index.erase(entry);
            }
        } else if (receipt && amount > Decimal()) {
            row.index.insert(entryKey, int(row.entries.size()));
            row.entries.push_back({entryKey, amount, true});
        }
    }

    Occupancy take()
    {
        Occupancy out;
        out.reserve(rows_.size());
        for (Row &row : rows_) {
            OccupancyRow r{std::move(row.key), {}};
            for (Entry &e : row.entries)
                if (e.alive)
                    r.entries.push_back({std::move(e.key), e.quantity});
            out.push_back(std::move(r));
        }
        return out;
    }

private:
    struct Entry {
        QString key;
        Decimal quantity;
        bool alive = true;
    };
    struct Row {
        QString key;
        std::vector<Entry> entries;
        QHash<QString, int> index;
    };
    std::vector<Row> rows_;
    QHash<QString, int> rowIndex_;
};

// The bin overview's lists of every bin at once.
class BinListBuilder {
public:
    explicit BinListBuilder(const base::FormatSettings &format) : format_(format) {}

    void add(const JournalRecord &r, const QString &bin, bool receipt)
    {
        const QString article = rightTrimmed(r[JArticle]);
        const QString barcode = rightTrimmed(r[JBarcode]);
        const QString artNo = rightTrimmed(r[JArtNo]);
        const QString amount = rightTrimmed(r[JAmount]);
        std::vector<BinArticle> &list = lists_[bin];
        const QString key = bin + QChar(0) + article + QChar(0) + barcode + QChar(0) + artNo;
        const auto found = index_.constFind(key);
        if (found == index_.constEnd()) {
            index_.insert(key, int(list.size()));
            list.push_back({article, barcode, artNo, receipt ? amount : u'-' + amount});
            return;
        }
        BinArticle &row = list[std::size_t(*found)];
        const auto old = Decimal::parse(row.quantity.trimmed(), format_);
        const auto value = Decimal::parse(amount.trimmed(), format_);
        if (!old || !value)
            return;
        row.quantity = (receipt ? *old + *value : *old - *value).toString(format_.decimalSeparator);
    }

    QHash<QString, std::vector<BinArticle>> take() { return std::move(lists_); }

private:
    const base::FormatSettings &format_;
    QHash<QString, std::vector<BinArticle>> lists_;
    QHash<QString, int> index_;
};

struct Summariser {
    explicit Summariser(const base::FormatSettings &format) : format(format), binLists(format) {}

    void add(const JournalRecord &r)
    {
        const bool receipt = isReceiptKind(rightTrimmed(r[JKind]));
        const Decimal amount = Decimal::parse(r[JAmount].trimmed(), format).value_or(Decimal());
        const QString area = rightTrimmed(r[JArea]);
        const QString pallet = rightTrimmed(r[JPallet]);
        const QString article = rightTrimmed(r[JArticle]);
        if (!area.isEmpty() || !pallet.isEmpty()) {
            const QString key = articleKeyText(r);
            if (!area.isEmpty())
                bins.add(area, key, receipt, amount);
            if (!pallet.isEmpty())
                pallets.add(pallet, key, receipt, amount);
        }
        if (!article.isEmpty())
            palletsOfArticles.add(article, pallet, receipt, amount);
        if (!binSeen.contains(area)) {
            binSeen.insert(area);
            out.binNames << area;
        }
        binLists.add(r, area, receipt);
        if (receipt && !pallet.isEmpty())
            out.newestPalletReceipt.insert(pallet, r);
    }

    PlaceSummary finish()
    {
        out.bins = bins.take();
        out.pallets = pallets.take();
        out.palletsOfArticles = palletsOfArticles.take();
        out.binArticles = binLists.take();
        std::stable_sort(out.binNames.begin(), out.binNames.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        return std::move(out);
    }

    const base::FormatSettings &format;
    OccupancyBuilder bins, pallets, palletsOfArticles;
    BinListBuilder binLists;
    QSet<QString> binSeen;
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

const PlaceSummary &PlaceJournal::summary(app::Workspace &ws)
{
    const QString path = ws.dataFile(ws.files.buchungendbf);
    const base::FileStamp stamp = base::FileStamp::of(path);
    if (path == path_ && stamp == stamp_ && summary_.readable)
        return summary_;
    Summariser s(ws.format);
    const bool read = scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JNewAmount, JPallet, JArea},
                                  [&](const JournalRecord &r) { s.add(r); });
    summary_ = s.finish();
    summary_.readable = read;
    path_ = path;
    stamp_ = stamp;
    return summary_;
}

std::vector<BinArticle> binContents(const PlaceSummary &summary, const QString &bin, bool hideZero)
{
    std::vector<BinArticle> rows = summary.binArticles.value(bin);
    if (hideZero)
        std::erase_if(rows, [](const BinArticle &r) { return r.quantity == u"0"; });
    return rows;
}

std::vector<ArticlePlace> placesOfArticle(const PlaceSummary &summary, const articles::Article &article)
{
    // The article's key texts, one per number line, as its records carry them.
    QSet<QString> keys;
    JournalRecord probe;
    probe[JArticle] = asStored(article.name);
    probe[JBarcode] = asStored(article.field(articles::Barcode));
    QStringList numbers = articles::numberLines(article.field(articles::ArtikelNr));
    if (numbers.isEmpty())
        numbers << QString();
    for (const QString &n : std::as_const(numbers)) {
        probe[JArtNo] = asStored(n);
        keys.insert(articleKeyText(probe));
    }
    std::vector<ArticlePlace> out;
    for (bool pallet : {false, true})
        for (const OccupancyRow &row : pallet ? summary.pallets : summary.bins)
            for (const OccupancyEntry &e : row.entries)
                if (keys.contains(e.key))
                    out.push_back({pallet, row.key, e.quantity});
    return out;
}

QStringList binBookingsOf(app::Workspace &ws, const articles::Article &article)
{
    QStringList lines;
    const JournalArticleKey key(article);
    scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JArea}, [&](const JournalRecord &r) {
        const QString area = rightTrimmed(r[JArea]);
        if (!area.isEmpty() && key.matches(r))
            lines << rightTrimmed(r[JKind]) + u';' + rightTrimmed(r[JAmount]) + QStringLiteral(" x ") + area;
    });
    return lines;
}

std::optional<PalletHit> findPallet(app::Workspace &ws, const PlaceSummary &summary, const QString &pallet)
{
    const QString wanted = pallet.trimmed();
    const auto it = summary.newestPalletReceipt.constFind(wanted);
    if (wanted.isEmpty() || it == summary.newestPalletReceipt.constEnd())
        return std::nullopt;
    PalletHit hit;
    hit.record = *it;
    const JournalRecord &r = hit.record;
    const QString sep = QStringLiteral(" / ");
    hit.text = r[JArticle] + sep + r[JBarcode] + sep + r[JArtNo] + sep + r[JAmount] + sep + r[JNewAmount] + sep
             + ws.translator.message(185) + QStringLiteral(": ") + r[JArea];
    for (std::size_t i = 0; i < ws.articles.size() && hit.row < 0; ++i)
        if (recordBelongsTo(r, ws.articles[i]))
            hit.row = int(i);
    return hit;
}

QStringList storageLocations(const articles::ArticleList &list)
{
    QStringList out;
    QSet<QString> seen;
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
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString v = value(list[i]);
        if (v.isEmpty())
            continue;
        auto &rows = groups[v];
        if (rows.empty())
            order << v;
        rows.push_back(int(i));
    }
    const int heading = check == DuplicateCheck::StorageLocation ? 105 : check == DuplicateCheck::ArticleName ? 127 : 128;
    i18n::Translator &t = ws.translator;
    QStringList lines;
    for (const QString &v : std::as_const(order)) {
        const std::vector<int> &rows = groups[v];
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
