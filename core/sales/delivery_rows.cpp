/*
 * Builds the row lists of delivery notes, goods receipts and packing lists, and books them.
 * DeliveryRows::scan and addChosen either find an existing row or call addArticle, which copies
 * the article's texts into a new DeliveryRow. Every change to a row's count goes through
 * applyQuantity, using the shared quantity and decrease members. bookRows later finds each row's
 * article again, by its identity or, for rows typed in by hand, by name, barcode and number, and
 * then books it. handOverRows passes the rows on, adding the article row wherever one is found.
 */
#include "core/sales/delivery_rows.h"

#include "core/articles/article_numbers.h"
#include "core/base/prompter.h"
#include "core/sales/document_booking.h"

#include <algorithm>

namespace morvane::sales {

using articles::Article;
using base::Decimal;

namespace {

// A number field of an article; 0 when it holds no number.
Decimal numberOf(const Article &article, int field)
{
    // Tries a comma decimal first, then a point: "12,5" and "12.5" both give 12.5. Text that is
    // not a number gives the default Decimal.
    const QString text = article.field(field).trimmed();
    if (auto d = Decimal::parse(text, u','))
        return *d;
    if (auto d = Decimal::parse(text, u'.'))
        return *d;
    return Decimal();
}

bool sameCode(const QString &a, const QString &b)
{
    // An empty value on the row never matches, so rows without a barcode or number are not hit by
    // every scan.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

Decimal clampBoxQuantity(Decimal q)
{
    // Limits the value to the range 0.01 to 1,000,000,000: 0 becomes 0.01, and 2,000,000,000
    // becomes 1,000,000,000.
    const Decimal low = *Decimal::parse(u"0.01", u'.');
    const Decimal high = Decimal::fromInt(1000000000);
    return q < low ? low : (q > high ? high : q);
}

ScanRowResult DeliveryRows::scan(const articles::ArticleList &list, const articles::ArticleIndex &index,
                                 const QString &text)
{
    ScanRowResult result;
    QString code = text;
    if (code.isEmpty())
        return result;
    // With commaQuantity, the text after the last comma is always cut off. When it is a whole
    // number it also sets the shared quantity, which stays set for later scans. "4711,6" scans
    // 4711 with quantity 6, while "4711,x" scans 4711 and leaves the quantity unchanged.
    if (commaQuantity) {
        if (const qsizetype comma = code.lastIndexOf(u','); comma >= 0) {
            bool isInteger = false;
            const qlonglong q = code.mid(comma + 1).toLongLong(&isInteger);
            if (isInteger)
                quantity = clampBoxQuantity(Decimal::fromInt(q));
            code.truncate(comma);
        }
    }
    result.code = code;
    // Text made only of a comma part leaves no code, so the scan reports no outcome.
    if (code.isEmpty())
        return result;
    // A delivery note adds to any earlier row of the same article. The other kinds add only to the
    // last row, so scanning A, B, A there gives three rows.
    const std::size_t first = kind_ == DeliveryKind::DeliveryNote || rows_.empty() ? 0 : rows_.size() - 1;
    for (std::size_t i = first; i < rows_.size(); ++i) {
        if (sameCode(rows_[i].articleNumber, code) || sameCode(rows_[i].barcode, code)) {
            applyQuantity(int(i));
            result.outcome = ScanRowOutcome::Increased;
            result.row = int(i);
            return result;
        }
    }
    // The first article in list order whose barcode or a line of whose
    // article number is the code.
    for (const articles::ArticleMatch &m : index.matches(code, false)) {
        // Skips matches with a leading zero and matches on any field other than barcode or number.
        if (m.leadingZero || (m.by != articles::MatchBy::Barcode && m.by != articles::MatchBy::Number))
            continue;
        result.row = addArticle(list, m.row);
        result.outcome = ScanRowOutcome::Added;
        return result;
    }
    result.outcome = ScanRowOutcome::NotFound;
    return result;
}

int DeliveryRows::addArticle(const articles::ArticleList &list, int row, const QString &place, bool byHand)
{
    // A copy: the place prompt may re-read the list.
    const Article a = list[std::size_t(row)];
    DeliveryRow r;
    r.article = articles::ArticleIdentity::of(list, row);
    QString shelf = place;
    // Only a packing list asks for a place, and only when none was passed in and placeFor is set.
    if (kind_ == DeliveryKind::PackingList && shelf.isEmpty() && placeFor)
        shelf = placeFor(a);
    r.name = a.name;
    r.vatRate = numberOf(a, articles::MwstSatz);
    // With netPrices, the stored price is grossed up by the rate and rounded to two places: 10.00
    // at 19 gives 11.90. If the division yields nothing, the price stays as it was read.
    r.unitPrice = numberOf(a, articles::VkPreis);
    // A rate of -100 % or less has no gross price.
    if (netPrices && r.vatRate > Decimal::fromInt(-100))
        r.unitPrice = ((r.vatRate + Decimal::fromInt(100)) * r.unitPrice)
                          .dividedBy(Decimal::fromInt(100))
                          .value_or(r.unitPrice)
                          .roundedHalfEven(2);
    const QString numbers = a.field(articles::ArtikelNr);
    // A goods receipt keeps the whole number field; the other kinds keep only the first number.
    r.articleNumber = kind_ == DeliveryKind::GoodsReceipt ? numbers : articles::GetFirstartnr(numbers);
    r.barcode = a.field(articles::Barcode);
    // Batch, shelf life and stock are filled only for delivery-note rows that were not added by
    // hand.
    if (kind_ == DeliveryKind::DeliveryNote && !byHand) {
        r.batch = a.field(articles::Chargennr);
        r.shelfLife = a.field(articles::Haltbarkeit);
        r.stock = a.field(articles::Menge);
    }
    if (kind_ == DeliveryKind::PackingList) {
        r.storageLocation = a.field(articles::Lagerplatz);
        r.place = shelf;
    }
    rows_.push_back(std::move(r));
    // The new row gets one step of the shared quantity, the same as a repeated scan would give it.
    applyQuantity(int(rows_.size()) - 1);
    return int(rows_.size()) - 1;
}

int DeliveryRows::addChosen(const articles::ArticleList &list, int row)
{
    // A row outside the list returns -1 and leaves the rows unchanged.
    if (row < 0 || std::size_t(row) >= list.size())
        return -1;
    const Article &a = list[std::size_t(row)];
    // Compared with the number as this window's rows hold it: a delivery
    // note keeps only the first line, so the whole field of an article with
    // several numbers would never match and each click would add a row.
    const QString all = a.field(articles::ArtikelNr);
    const QString numbers = kind_ == DeliveryKind::GoodsReceipt ? all : articles::GetFirstartnr(all);
    const QString barcode = a.field(articles::Barcode);
    auto same = [](const QString &x, const QString &y) { return x.compare(y, Qt::CaseInsensitive) == 0; };
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const DeliveryRow &r = rows_[i];
        // Unlike scan, a chosen article must match name, number and barcode together, compared
        // without case. Empty values match empty values.
        if (same(r.articleNumber, numbers) && same(r.barcode, barcode) && same(r.name, a.name)) {
            applyQuantity(int(i));
            return int(i);
        }
    }
    return addArticle(list, row);
}

QStringList articleChoices(const articles::ArticleList &list)
{
    QStringList entries;
    entries.reserve(qsizetype(list.size()));
    for (const Article &a : list)
        entries << a.name + u' ' + articles::GetFirstartnr(a.field(articles::ArtikelNr)) + u' '
                       + a.field(articles::Barcode);
    return entries;
}

// Searches forward from the entry after `after`, ignoring case and without wrapping. An `after` of
// -1 or less starts at entry 0, and -1 is returned when no later entry contains the text.
int findArticleChoice(const QStringList &entries, const QString &text, int after)
{
    for (qsizetype i = std::max(0, after + 1); i < entries.size(); ++i)
        if (entries[i].contains(text, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

QString askPackingPlace(app::Workspace &ws, const articles::Article &article)
{
    const QStringList choices = booking::storagePlaceChoices(ws, article);
    base::ValuePrompt p;
    p.code = booking::PromptStoragePlace;
    p.message = {185, ws.translator.message(185), ws.translator.message(185), base::Icon::Question};
    p.preset = choices.isEmpty() ? QString() : choices.front();
    p.choices = choices;
    p.heading = article.name;
    const auto answer = ws.prompter->askValue(p);
    // With no answer, the preset is used: the first stored place, or empty text when there is
    // none.
    return answer ? answer->text : p.preset;
}

booking::BookingOutcome bookCaptured(app::Workspace &ws, const settings::Session &session, const CaptureEntry &entry,
                                     const booking::BookingRequest &base)
{
    // Every captured entry is booked as a receipt with the capture flag set, and its date is
    // passed as day.month.year text.
    booking::BookingRequest request = base;
    request.article = entry.article;
    request.quantity = entry.quantity;
    request.direction = booking::Direction::Receipt;
    request.lieferscheineerfassen = true;
    request.autoValues.lieferdate = entry.date.toString(QStringLiteral("dd.MM.yyyy"));
    request.autoValues.supplier = entry.supplier;
    request.autoValues.batch = entry.batch;
    return booking::bookChosenArticle(ws, session, request);
}

int DeliveryRows::addByHand(const QString &name, const QString &articleNumber, const QString &barcode,
                            Decimal price, Decimal vatRate)
{
    DeliveryRow r;
    r.name = name;
    r.articleNumber = articleNumber;
    r.barcode = barcode;
    r.unitPrice = price;
    r.vatRate = vatRate;
    rows_.push_back(std::move(r));
    applyQuantity(int(rows_.size()) - 1);
    return int(rows_.size()) - 1;
}

void DeliveryRows::applyQuantity(int row)
{
    if (row < 0 || std::size_t(row) >= rows_.size())
        return;
    DeliveryRow &r = rows_[std::size_t(row)];
    // Rounded to two places after each step. With decrease set the step is subtracted, so two
    // scans with quantity 1.5 give -3.00.
    r.quantity = (decrease ? r.quantity - quantity : r.quantity + quantity).roundedHalfEven(2);
}

Decimal DeliveryRows::sum() const
{
    Decimal total;
    // A packing list has no prices, so its sum is always the default Decimal.
    if (kind_ == DeliveryKind::PackingList)
        return total;
    for (const DeliveryRow &r : rows_)
        total += r.lineTotal();
    return total;
}

namespace {

// The article a row stands for now: by identity, or for a row typed by
// hand the first article of that name, barcode and article number.
int findRowArticle(const articles::ArticleList &list, const DeliveryRow &r, DeliveryKind kind)
{
    // A row with a valid identity is looked up only by that identity. The field search below is
    // used only for the other rows.
    if (r.article.valid)
        return r.article.find(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Article &a = list[i];
        if (a.name != r.name || a.view(articles::Barcode) != r.barcode)
            continue;
        const QString numbers = a.field(articles::ArtikelNr);
        // A goods receipt needs the whole number field to be equal. The other kinds pass the field
        // and the row's number to checkartnr.
        if (kind == DeliveryKind::GoodsReceipt ? numbers == r.articleNumber
                                               : articles::checkartnr(numbers, r.articleNumber))
            return int(i);
    }
    return -1;
}

}  // namespace

std::vector<RowBookingResult> bookRows(app::Workspace &ws, const settings::Session &session,
                                       const DeliveryRows &rows, const booking::BookingRequest &base)
{
    std::vector<RowBookingResult> results;
    results.reserve(rows.rows().size());
    for (const DeliveryRow &r : rows.rows()) {
        RowBookingResult one;
        // Rows with zero quantity are reported but not booked. They still get a result entry, so
        // the results line up one to one with the rows.
        if (r.quantity == Decimal()) {
            one.result = RowBooking::ZeroQuantity;
            results.push_back(one);
            continue;
        }
        const int row = findRowArticle(ws.articles, r, rows.kind());
        if (row < 0) {
            one.result = RowBooking::NoArticle;
            results.push_back(one);
            continue;
        }
        booking::BookingRequest request = base;
        request.article = articles::ArticleIdentity::of(ws.articles, row);
        const bool negative = r.quantity < Decimal();
        request.quantity = negative ? -r.quantity : r.quantity;
        // On a delivery note or packing list, a positive count is an issue and a negative one a
        // receipt; a goods receipt reverses this. The booked quantity is always positive.
        const bool issue = (rows.kind() == DeliveryKind::GoodsReceipt) == negative;
        request.direction = issue ? booking::Direction::Issue : booking::Direction::Receipt;
        one.outcome = booking::bookChosenArticle(ws, session, request);
        one.result = one.outcome.result == booking::BookingResult::Booked ? RowBooking::Booked : RowBooking::NotBooked;
        results.push_back(one);
    }
    return results;
}

std::vector<HandedOverRow> handOverRows(const articles::ArticleList &list, const DeliveryRows &rows,
                                        const QString &unit)
{
    std::vector<HandedOverRow> handed;
    for (const DeliveryRow &r : rows.rows()) {
        HandedOverRow h;
        h.unit = unit;
        h.articleNumber = r.articleNumber;
        h.description = r.name;
        h.quantity = r.quantity;
        h.vatRate = r.vatRate;
        h.price = r.unitPrice;
        // A row whose article is not found is still handed over, just without an article row.
        if (const int row = findRowArticle(list, r, rows.kind()); row >= 0)
            h.articleRow = articleRowOf(list[std::size_t(row)]);
        handed.push_back(std::move(h));
    }
    return handed;
}

}  // namespace morvane::sales
