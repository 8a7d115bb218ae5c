/*
 * Holds the editing steps behind the document list and the position entry boxes: numbering new
 * documents from the settings, copying, moving and searching list entries, converting between
 * positions and local articles, and reading and writing position fields as text. Numbers typed by
 * the user are tried with the given decimal separator and then with the other of ',' and '.'.
 * Stored prices, rates and quantities are doubles, turned into decimals for money arithmetic and
 * display. Appending a document with running numbers moves the settings' next number on in the
 * same step.
 */
#include "core/sales/document_editing.h"

#include "core/base/decimal.h"
#include "core/sales/document_columns.h"
#include "core/sales/money.h"

#include <algorithm>

namespace morvane::sales {

std::int64_t nextRunningNumber(const DocumentSettings &settings)
{
    // The text is tried with ',' first and then with '.' as decimal separator.
    auto value = base::Decimal::parse(settings.nextNumber, u',');
    if (!value)
        value = base::Decimal::parse(settings.nextNumber, u'.');
    // Beyond what a number of the list can hold the text is no number either.
    if (!value || *value < base::Decimal() || *value > base::Decimal::fromInt(999999999999999LL))
        return kFirstRunningNumber;
    return value->toInt64();
}

QString numberFromDate(const Document &document)
{
    return fromDayNumber(document.date).toString(QStringLiteral("yyyyMMddhhmm"));
}

Document &appendNewDocument(DocumentFile &file, const QDateTime &now)
{
    Document d;
    d.date = toDayNumber(now);
    // Only running numbering hands out a number here. Example: prefix "R" and next number "41"
    // give "R41" and leave "42" in the settings. The upper limit checked in nextRunningNumber
    // keeps number + 1 within int64.
    if (file.settings.numberingMode == std::uint8_t(NumberingMode::Running)) {
        const std::int64_t number = nextRunningNumber(file.settings);
        d.number = file.settings.numberPrefix + QString::number(number);
        file.settings.nextNumber = QString::number(number + 1);
    }
    file.documents.push_back(std::move(d));
    return file.documents.back();
}

Document &appendCopyOf(DocumentFile &file, int source, const QDateTime &now)
{
    // Copied by value before appending, because appending can reallocate the list and leave a
    // reference into it pointing at freed storage.
    const Document from = file.documents.at(std::size_t(source));
    Document &d = appendNewDocument(file, now);
    d.billing = from.billing;
    d.telephone = from.telephone;
    d.fax = from.fax;
    d.email = from.email;
    d.delivery = from.delivery;
    d.orderNumber = from.orderNumber;
    d.orderDate = from.orderDate;
    d.text = from.text;
    // The buyer's e-invoice data goes with the address; the due date was
    // the old invoice's own.
    d.einvoice.buyerReference = from.einvoice.buyerReference;
    d.einvoice.buyerEmail = from.einvoice.buyerEmail;
    return d;
}

bool hasDocument(const DocumentFile &file, int index)
{
    return index >= 0 && std::size_t(index) < file.documents.size();
}

namespace {
template <typename List>
bool moveIn(List &list, int index, int step)
{
    // The target is computed in qsizetype and both ends are checked. A step off either end, e.g.
    // index 2 with step +1 in a list of three, answers false and changes nothing.
    const qsizetype to = qsizetype(index) + step;
    if (index < 0 || std::size_t(index) >= list.size() || to < 0 || std::size_t(to) >= list.size())
        return false;
    std::swap(list[std::size_t(index)], list[std::size_t(to)]);
    return true;
}

bool contains(const Document &d, const QString &text, const QString &shortDateFormat)
{
    const auto date = [&](double day) { return dayText(day, shortDateFormat); };
    // The dates are searched in the short date format as dayText renders them. The match is
    // case-sensitive, as QString::contains is by default.
    const QString fields[] = {date(d.date), d.billing.salutation, d.billing.company, d.billing.surname,
                              d.billing.firstName, d.billing.addition, d.billing.street, d.billing.country,
                              d.billing.postcode, d.billing.town, d.delivery.salutation, d.delivery.company,
                              d.delivery.surname, d.delivery.firstName, d.delivery.addition, d.delivery.street,
                              d.delivery.country, d.delivery.postcode, d.delivery.town, d.text, d.telephone,
                              d.fax, d.email, d.orderDate, d.orderNumber, d.number, date(d.paidDate)};
    return std::any_of(std::begin(fields), std::end(fields), [&](const QString &f) { return f.contains(text); });
}
}  // namespace

bool moveDocument(DocumentFile &file, int index, int step)
{
    return moveIn(file.documents, index, step);
}

bool movePosition(Document &document, int index, int step)
{
    return moveIn(document.positions, index, step);
}

int bringMatchesToFront(DocumentFile &file, const QString &text, const QString &shortDateFormat)
{
    // An empty text is contained in every field, so nothing is moved and zero is answered.
    if (text.isEmpty())
        return 0;
    // stable_partition keeps the list order among the matches and among the others. The returned
    // iterator marks the first non-match, so its distance from the start is the match count.
    const auto it = std::stable_partition(file.documents.begin(), file.documents.end(),
                                          [&](const Document &d) { return contains(d, text, shortDateFormat); });
    return int(it - file.documents.begin());
}

LocalArticle localArticleOf(const Position &position)
{
    return LocalArticle{position.unit, position.articleNumber, position.description, position.vatRate,
                        position.price};
}

Position positionOf(const LocalArticle &article)
{
    Position p;
    p.unit = article.unit;
    p.articleNumber = article.articleNumber;
    p.vatRate = article.vatRate;
    p.description = article.description;
    p.price = article.price;
    return p;
}

namespace {
std::optional<base::Decimal> numberIn(const QString &text, QChar separator)
{
    // A text that fails with the given separator is tried again with the other of ',' and '.'.
    auto value = base::Decimal::parse(text, separator);
    if (!value)
        value = base::Decimal::parse(text, separator == u',' ? u'.' : u',');
    return value;
}
}  // namespace

bool setPositionField(Position &p, PositionField field, const QString &text, QChar separator)
{
    switch (field) {
    case PositionField::Unit: p.unit = text; return true;
    case PositionField::ArticleNumber: p.articleNumber = text; return true;
    case PositionField::Description: p.description = text; return true;
    case PositionField::Quantity: {
        const auto q = numberIn(text, separator);
        // The lower bound is parsed from text so that it is an exact decimal. A quantity of zero
        // or less, or above ten million, is refused and the old quantity stays.
        const base::Decimal least = *base::Decimal::parse(u"0.0000001", u'.');
        if (!q || *q < least || *q > base::Decimal::fromInt(10000000))
            return false;
        p.quantity = q->toDouble();
        return true;
    }
    case PositionField::VatRate: {
        const auto rate = parseVatRate(text, separator);
        if (!rate)
            return false;
        p.vatRate = rate->toDouble();
        return true;
    }
    case PositionField::Price: {
        const auto price = numberIn(text, separator);
        if (!price)
            return false;
        p.price = price->toDouble();
        return true;
    }
    case PositionField::NetPrice: {
        const auto net = numberIn(text, separator);
        // The typed net is turned into the gross price at the position's current rate. When
        // grossFromNet gives no value, the price stays as it was.
        const auto gross = net ? grossFromNet(*net, decimalOf(p.vatRate)) : std::nullopt;
        if (!gross)
            return false;
        p.price = gross->toDouble();
        return true;
    }
    }
    return false;
}

QString netPriceText(const Position &p, QChar separator)
{
    // When netFromGross gives no value, the box stays empty rather than showing a number.
    const auto net = netFromGross(decimalOf(p.price), decimalOf(p.vatRate));
    return net ? net->toFixed(2, separator) : QString();
}

QString positionFieldText(const Position &p, PositionField field, QChar separator)
{
    switch (field) {
    case PositionField::Quantity: return decimalOf(p.quantity).toString(separator);
    case PositionField::Unit: return p.unit;
    case PositionField::ArticleNumber: return p.articleNumber;
    case PositionField::VatRate: return decimalOf(p.vatRate).toString(separator);
    case PositionField::Description: return p.description;
    case PositionField::Price: return decimalOf(p.price).toFixed(2, separator);
    case PositionField::NetPrice: return netPriceText(p, separator);
    }
    return {};
}

QString storedText(const QString &shown)
{
    QString t = shown;
    // Existing CRLF pairs are first reduced to LF, so that the second step does not turn them into
    // CR CR LF. Example: "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

QString shownText(const QString &stored)
{
    QString t = stored;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::pair<QString, int> insertModule(const QString &text, int caret, const QString &module)
{
    // A negative caret, or one at or past the end, appends. "ab" with caret 2 and module "M" gives
    // "ab\nM" and caret 4. An empty text becomes the module alone, with no leading line end.
    if (caret < 0 || caret >= text.size()) {
        const QString joined = text.isEmpty() ? module : text + u'\n' + module;
        return {joined, int(joined.size())};
    }
    // Inside the text the module is spliced in: "ab" with caret 1 gives "aMb" and caret 2.
    return {text.left(caret) + module + text.mid(caret), caret + int(module.size())};
}

}  // namespace morvane::sales
