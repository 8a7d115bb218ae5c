/*
 * Builds the inventory count table from the article list, counts scanned quantities into it
 * (optionally through set links), books the counted differences, exports the table as CSV and
 * removes articles without stock. Rows hold an article identity rather than a list position, so
 * inventoryChoices and takeOverCounts look each article up again in the current list. recompute
 * keeps Summe and Differenz in step with Ist, Soll and EK Preis after every change to Ist. The
 * cleanup functions change the shared article list only inside SharedAccess::inWritePhase.
 */
#include "core/booking/inventory_count.h"

#include "core/articles/article_numbers.h"
#include "core/articles/shared_access.h"
#include "core/base/atomic_file.h"
#include "core/base/csv.h"

#include <deque>
#include <set>

namespace morvane::booking {

using articles::Article;
using articles::SharedAccess;
using base::Decimal;

namespace {

// Fixed with two decimals, "0" when a value is no number.
QString fixedOrZero(const std::optional<Decimal> &v, QChar separator)
{
    return v ? v->toFixed(2, separator) : QStringLiteral("0");
}

// Summe is Ist times EK Preis and Differenz is Ist minus Soll; either becomes "0" when an operand
// is no number. For example, Ist 5, Soll 3 and EK 2.50 give Summe 12.50 and Differenz 2.00.
void recompute(InventoryRow &r, const base::FormatSettings &format)
{
    const auto ist = Decimal::parse(r.columns[IIst], format);
    const auto soll = Decimal::parse(r.columns[ISoll], format);
    const auto ek = Decimal::parse(r.columns[IEkPreis], format);
    r.columns[ISumme] = fixedOrZero(ist && ek ? std::optional(*ist * *ek) : std::nullopt, format.decimalSeparator);
    r.columns[IDifference] =
        fixedOrZero(ist && soll ? std::optional(*ist - *soll) : std::nullopt, format.decimalSeparator);
}

// A set link key matches a row by its exact barcode or by any of its article numbers through
// checkartnr; an empty key matches no row.
bool hasKey(const InventoryRow &r, const QString &key)
{
    return !key.isEmpty() && (r.columns[IBarcode] == key || articles::checkartnr(r.numbers, key));
}

// An Ist that is no number, such as a "not checked" text, counts as 0, so counting starts again
// from zero. Returns the protocol line: Ist 4 with a receipt of 2 gives "name +2 = 6", with the
// numbers formatted by quantityText.
QString countOne(InventoryRow &r, Decimal q, const CountRequest &request, const base::FormatSettings &format)
{
    const Decimal before = Decimal::parse(r.columns[IIst], format).value_or(Decimal());
    const Decimal ist = request.direction == Direction::Receipt ? before + q : before - q;
    r.columns[IIst] = quantityText(ist, request.options, format);
    recompute(r, format);
    return r.name + (request.direction == Direction::Receipt ? QStringLiteral(" +") : QStringLiteral(" -"))
           + quantityText(q, request.options, format) + QStringLiteral(" = ") + r.columns[IIst];
}

bool isZero(const QString &text, const base::FormatSettings &format)
{
    const auto v = Decimal::parse(text, format);
    return v && v->isZero();
}

// `removed` gets the number of removed articles only when the write phase saved; for every other
// outcome it is 0. An IoError and any unlisted outcome both end in CleanUpResult::IoError.
CleanUpResult removeWhere(app::Workspace &ws, const std::function<bool(const Article &)> &empty, int *removed)
{
    int n = 0;
    const auto change = SharedAccess::inWritePhase(ws, [&] {
        articles::ArticleList &list = ws.articles;
        // remove_if keeps the order of the articles that stay.
        const auto end = std::remove_if(list.begin(), list.end(), empty);
        n = int(list.end() - end);
        list.erase(end, list.end());
        return true;
    });
    if (removed)
        *removed = change == SharedAccess::Change::Saved ? n : 0;
    switch (change) {
    case SharedAccess::Change::Saved: return CleanUpResult::Removed;
    case SharedAccess::Change::Cancelled: return CleanUpResult::Cancelled;
    case SharedAccess::Change::Refused: return CleanUpResult::AccessRefused;
    case SharedAccess::Change::IoError: break;
    }
    return CleanUpResult::IoError;
}

}  // namespace

// With `place` set, only articles whose viewed Lagerplatz equals it get a row. Soll comes from
// Menge, and Ist and Summe start at "0". The column order here matches inventoryTitles after the
// name.
std::vector<InventoryRow> buildInventory(const articles::ArticleList &list, const base::FormatSettings &format,
                                         const QString *place)
{
    std::vector<InventoryRow> rows;
    const std::vector<articles::ArticleIdentity> ids = articles::identitiesOf(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Article &a = list[i];
        if (place && a.view(articles::Lagerplatz) != *place)
            continue;
        InventoryRow r;
        r.article = ids[i];
        r.name = a.name;
        r.numbers = a.field(articles::ArtikelNr);
        r.columns = {articles::GetFirstartnr(r.numbers),
                     a.field(articles::Barcode),
                     a.field(articles::Menge),
                     QStringLiteral("0"),
                     a.field(articles::EkPreis),
                     QStringLiteral("0"),
                     a.field(articles::Lagerplatz),
                     a.field(articles::Mindestbestand),
                     QStringLiteral("0"),
                     a.field(articles::FreieSpalte1),
                     a.field(articles::Hersteller),
                     a.field(articles::Kategorie)};
        // Because Ist starts at zero, Differenz starts as minus Soll: Soll 7 gives -7.00, and a
        // Soll that is no number gives "0".
        const auto soll = Decimal::parse(r.columns[ISoll], format);
        r.columns[IDifference] = fixedOrZero(soll ? std::optional(-*soll) : std::nullopt, format.decimalSeparator);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Distinct places in order of first appearance, the empty place included; the set only detects
// duplicates.
QStringList inventoryPlaces(const articles::ArticleList &list)
{
    QStringList places;
    std::set<QString> seen;
    for (const Article &a : list) {
        const QString p = a.field(articles::Lagerplatz);
        if (seen.insert(p).second)
            places += p;
    }
    return places;
}

// Matches the barcode or the first article number case-insensitively. This differs from hasKey,
// which compares the barcode exactly but checks all of an article's numbers.
std::vector<int> findInventoryRows(const std::vector<InventoryRow> &rows, const QString &code)
{
    std::vector<int> found;
    // An empty scan is no code: it would match every row without a barcode.
    if (code.isEmpty())
        return found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InventoryRow &r = rows[i];
        if (r.columns[IBarcode].compare(code, Qt::CaseInsensitive) == 0
            || r.columns[IArtNo].compare(code, Qt::CaseInsensitive) == 0)
            found.push_back(int(i));
    }
    return found;
}

// Rows whose article is no longer in `list`, and indices out of range, are dropped. `entries` and
// `rows` stay parallel, one pair per kept row.
InventoryChoices inventoryChoices(const articles::ArticleList &list, const std::vector<InventoryRow> &rows,
                                  const std::vector<int> &found)
{
    InventoryChoices choices;
    const articles::ArticleIdentityIndex index(list);
    for (int i : found) {
        if (i < 0 || std::size_t(i) >= rows.size())
            continue;
        const int at = index.find(rows[std::size_t(i)].article);
        if (at < 0)
            continue;
        choices.entries.push_back({at, rows[std::size_t(i)].columns[IIst]});
        choices.rows.push_back(i);
    }
    return choices;
}

// An out-of-range row gives an empty protocol. The walk runs breadth first, and `counted` holds
// the counted row and every component reached, so a link cycle ends instead of counting a row
// twice. Each link uses the first row matching its component key.
QStringList countInventoryRow(std::vector<InventoryRow> &rows, int row, const CountRequest &request,
                              const std::vector<SetLink> &links, const base::FormatSettings &format)
{
    QStringList protocol;
    if (row < 0 || std::size_t(row) >= rows.size())
        return protocol;
    protocol += countOne(rows[std::size_t(row)], request.quantity, request, format);
    if (!request.withLinks)
        return protocol;
    // A walk over the links: each component once, on the first row that
    // carries it, with the quantity of the set that reached it.
    std::set<int> counted{row};
    std::deque<std::pair<int, Decimal>> walk{{row, request.quantity}};
    while (!walk.empty()) {
        const auto [setRow, setQuantity] = walk.front();
        walk.pop_front();
        const InventoryRow set = rows[std::size_t(setRow)];
        for (const SetLink &link : links) {
            if (!hasKey(set, link.set) || !modeAdmits(link.mode, request.direction))
                continue;
            int component = -1;
            for (std::size_t i = 0; i < rows.size() && component < 0; ++i) {
                if (hasKey(rows[i], link.component))
                    component = int(i);
            }
            if (component < 0 || !counted.insert(component).second)
                continue;
            // A ratio that is no number passes the set quantity on unchanged. With a set counted 2
            // and a ratio of 3, the component is counted 6, and that component's own links then
            // start from 6.
            const auto ratio = Decimal::parse(link.ratio, format);
            const Decimal q = ratio ? setQuantity * *ratio : setQuantity;
            protocol += countOne(rows[std::size_t(component)], q, request, format);
            walk.emplace_back(component, q);
        }
    }
    return protocol;
}

// Copies Soll into Ist on every row, so Differenz becomes 0 wherever Soll is a number.
void takeSollAsIst(std::vector<InventoryRow> &rows, const BookingOptions &, const base::FormatSettings &format)
{
    for (InventoryRow &r : rows) {
        r.columns[IIst] = r.columns[ISoll];
        recompute(r, format);
    }
}

// Ist gets a text and Differenz "0", while Summe keeps its last value. Because such an Ist is no
// number, takeOverCounts counts these rows as unchanged.
void markNotChecked(std::vector<InventoryRow> &rows, const std::vector<int> &selected, const QString &text)
{
    for (int i : selected) {
        if (i < 0 || std::size_t(i) >= rows.size())
            continue;
        rows[std::size_t(i)].columns[IIst] = text;
        rows[std::size_t(i)].columns[IDifference] = QStringLiteral("0");
    }
}

// Each row whose Ist is a number books the difference to the stock held now, as a receipt or an
// issue of its absolute value. For example, Ist 10 against a current stock of 12 books an issue of
// 2. Rows whose article is gone are reported and counted as failed.
TakeoverReport takeOverCounts(app::Workspace &ws, const settings::Session &session,
                              const std::vector<InventoryRow> &rows, const QString &userName,
                              const BookingOptions &options)
{
    TakeoverReport report;
    BookingRequest base;
    base.userName = userName;
    base.options = options;
    // The difference is booked as it is: no automatic direction, no set
    // components (they were counted themselves), no quantity reset.
    base.options.autoDirectionByStock = false;
    base.options.quantityReset = QuantityReset::Keep;
    base.withSetComponents = false;
    base.autobooking = true;
    // Every takeover booking carries message 179 as its customer.
    base.autoValues.customer = ws.translator.message(179);
    for (const InventoryRow &r : rows) {
        const auto ist = Decimal::parse(r.columns[IIst], ws.format);
        if (!ist) {
            ++report.unchanged;
            continue;
        }
        // The difference is to the stock as it is now, after whatever
        // another workstation booked while the count went on.
        SharedAccess::IstDBAktuell(ws);
        // The article is found again by identity after each refresh, because the list may have
        // changed since the table was built.
        const int row = r.article.find(ws.articles);
        if (row < 0) {
            informArticleGone(ws, r.article);
            ++report.failed;
            continue;
        }
        const auto held = Decimal::parse(ws.articles[std::size_t(row)].view(articles::Menge), ws.format);
        const Decimal d = *ist - held.value_or(Decimal());
        if (d.isZero()) {
            ++report.unchanged;
            continue;
        }
        BookingRequest b = base;
        b.article = r.article;
        b.quantity = d.isNegative() ? -d : d;
        b.direction = d.isNegative() ? Direction::Issue : Direction::Receipt;
        const BookingOutcome out = bookChosenArticle(ws, session, b);
        if (out.result == BookingResult::Booked)
            ++report.booked;
        else
            ++report.failed;
    }
    return report;
}

// The title of the name column comes first, then one title per column, in the order
// exportInventoryCsv writes the values.
QStringList inventoryTitles()
{
    static const char *const titles[] = {"Artikelbezeichnung", "Artikel Nr.",    "Barcode",    "Soll Bestand",
                                         "Ist Bestand",        "EK Preis",       "Summe",      "Lagerplatz",
                                         "Mindestbestand",     "Differenz",      "Freie Spalte 1", "Hersteller",
                                         "Kategorie"};
    QStringList out;
    for (const char *title : titles)
        out << QString::fromUtf8(title);
    return out;
}

// With `header`, the titles form the first line. Each row is written as its name followed by its
// columns. The file is written through AtomicFile; a failure shows message 12 with the path in
// parentheses and returns false.
bool exportInventoryCsv(app::Workspace &ws, const std::vector<InventoryRow> &rows, const QStringList &titles,
                        const QString &path, QChar separator, bool header)
{
    base::csv::Writer out(separator);
    if (header)
        out.line(titles);
    for (const InventoryRow &r : rows) {
        QStringList values{r.name};
        for (const QString &c : r.columns)
            values << c;
        out.line(values);
    }
    if (base::AtomicFile::write(path, out.bytes()))
        return true;
    ws.inform(12, base::Icon::Error, {}, QStringLiteral("(") + path + u')');
    return false;
}

// An article goes when its Menge parses as zero; a Menge that is no number keeps it.
CleanUpResult removeArticlesWithoutStock(app::Workspace &ws, int *removed)
{
    const base::FormatSettings format = ws.format;
    return removeWhere(ws, [&](const Article &a) { return isZero(a.field(articles::Menge), format); }, removed);
}

// Message 164 is asked first, and any answer other than Yes cancels before the list is touched,
// with `removed` left at 0. An article goes only when Menge and Mindestbestand both parse as zero.
CleanUpResult removeArticlesWithoutStockAndMinimum(app::Workspace &ws, int *removed)
{
    if (removed)
        *removed = 0;
    if (ws.ask(164, base::Buttons::YesNoCancel, base::Icon::Question, ws.translator.message(165)) != base::Answer::Yes)
        return CleanUpResult::Cancelled;
    const base::FormatSettings format = ws.format;
    return removeWhere(ws,
                       [&](const Article &a) {
                           return isZero(a.field(articles::Menge), format)
                                  && isZero(a.field(articles::Mindestbestand), format);
                       },
                       removed);
}

}  // namespace morvane::booking
