/*
 * Gives the document window's tables their column texts and sort orders, and writes the documents
 * list as CSV. Documents, positions and local articles each map a column number to a display text.
 * The sorts build an upper-case or zero-padded key from that same text, with dates getting their
 * own key, and reorder through sortBy, so rows with equal keys keep their order. findDocument
 * finds a document again after such a reorder by its number and date.
 */
#include "core/sales/document_columns.h"

#include "core/base/csv.h"
#include "core/sales/money.h"

#include <algorithm>

namespace morvane::sales {

const QStringList &documentColumnCaptions()
{
    // There is one caption per document column, and the delivery address repeats the billing
    // address captions.
    static const QStringList captions = {
        QStringLiteral("Datum"), QStringLiteral("Anrede"), QStringLiteral("Firma"), QStringLiteral("Name"),
        QStringLiteral("Vorname"), QStringLiteral("Zusatz"), QString::fromUtf8("Straße"), QStringLiteral("Land"),
        QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Bezahlt"), QStringLiteral("ReNr."),
        QStringLiteral("Text"), QStringLiteral("Tel"), QStringLiteral("FAX"), QStringLiteral("eMail"),
        QStringLiteral("Anrede"), QStringLiteral("Firma"), QStringLiteral("Name"), QStringLiteral("Vorname"),
        QStringLiteral("Zusatz"), QString::fromUtf8("Straße"), QStringLiteral("Land"), QStringLiteral("PLZ"),
        QStringLiteral("Ort"), QStringLiteral("Bestelldatum"), QStringLiteral("Ihre Bestellung"),
    };
    return captions;
}

// Gives write access to a document's text field for a column. The date, the paid date and any
// unknown column fall to default and yield nullptr.
QString *documentTextField(Document &d, int column)
{
    switch (column) {
    case ColSalutation: return &d.billing.salutation;
    case ColCompany: return &d.billing.company;
    case ColSurname: return &d.billing.surname;
    case ColFirstName: return &d.billing.firstName;
    case ColAddition: return &d.billing.addition;
    case ColStreet: return &d.billing.street;
    case ColCountry: return &d.billing.country;
    case ColPostcode: return &d.billing.postcode;
    case ColTown: return &d.billing.town;
    case ColNumber: return &d.number;
    case ColText: return &d.text;
    case ColTelephone: return &d.telephone;
    case ColFax: return &d.fax;
    case ColEmail: return &d.email;
    case ColDeliverySalutation: return &d.delivery.salutation;
    case ColDeliveryCompany: return &d.delivery.company;
    case ColDeliverySurname: return &d.delivery.surname;
    case ColDeliveryFirstName: return &d.delivery.firstName;
    case ColDeliveryAddition: return &d.delivery.addition;
    case ColDeliveryStreet: return &d.delivery.street;
    case ColDeliveryCountry: return &d.delivery.country;
    case ColDeliveryPostcode: return &d.delivery.postcode;
    case ColDeliveryTown: return &d.delivery.town;
    case ColOrderDate: return &d.orderDate;
    case ColOrderNumber: return &d.orderNumber;
    default: return nullptr;
    }
}

QString dayText(double day, const QString &shortDateFormat)
{
    // A value of 0 means no date, such as a document not yet paid, and shows as an empty cell.
    if (day == 0)
        return {};
    return fromDayNumber(day).date().toString(shortDateFormat);
}

QString documentColumnText(const Document &document, int column, const QString &shortDateFormat)
{
    if (column == ColDate)
        return dayText(document.date, shortDateFormat);
    if (column == ColPaid)
        return dayText(document.paidDate, shortDateFormat);
    // The cast only lets the shared lookup be reused, and the field is only read here. Unknown
    // columns give an empty string.
    const QString *text = documentTextField(const_cast<Document &>(document), column);
    return text ? *text : QString();
}

namespace {
// Builds a sortable key from year, month and day, each written in hex and padded to at least two
// digits, so 5 March 2024 gives "7e80305". Years 256 to 4095 all take three digits, so these keys
// compare in date order. Day number 0 becomes 30 December 1899, key "76b0c1e", and sorts before
// any later date.
QString dayKey(double day)
{
    const QDate d = fromDayNumber(day).date();
    return QStringLiteral("%1%2%3")
        .arg(d.year(), 2, 16, QLatin1Char('0'))
        .arg(d.month(), 2, 16, QLatin1Char('0'))
        .arg(d.day(), 2, 16, QLatin1Char('0'));
}

template <typename List, typename Key>
void sortBy(List &list, bool ascending, Key key)
{
    // Each key is computed once per item and the item is moved out. The items are then moved back
    // in sorted order, and list entries are moved-from in between.
    std::vector<std::pair<QString, typename List::value_type>> keyed;
    keyed.reserve(list.size());
    for (auto &item : list)
        keyed.emplace_back(key(item), std::move(item));
    // The sort is stable in both directions. Descending swaps the comparison instead of reversing
    // the result, so equal keys keep their previous order either way.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = std::move(keyed[i].second);
}
}  // namespace

void sortDocuments(DocumentFile &file, int column, bool ascending)
{
    sortBy(file.documents, ascending, [&](const Document &d) {
        if (column == ColDate)
            return dayKey(d.date);
        if (column == ColPaid)
            return dayKey(d.paidDate);
        // Other columns compare as upper-case text, so letter case does not affect the order.
        return documentColumnText(d, column, {}).toUpper();
    });
}

const QStringList &positionColumnCaptions()
{
    static const QStringList captions = {QStringLiteral("Menge"), QStringLiteral("Einheit"), QStringLiteral("ArtNr"),
                                         QStringLiteral("MWST"), QStringLiteral("Bezeichnung"),
                                         QStringLiteral("Preis")};
    return captions;
}

QString positionColumnText(const Position &p, int column, QChar separator)
{
    switch (column) {
    case 0: return decimalOf(p.quantity).toFixed(2, separator);
    case 1: return p.unit;
    case 2: return p.articleNumber;
    case 3: return decimalOf(p.vatRate).toFixed(2, separator);
    case 4: return p.description;
    case 5: return decimalOf(p.price).toFixed(2, separator);
    // Columns from 6 on show the stored article row from its start, with the name at column 6.
    // Past the row's end they are empty.
    default: return p.articleRow.value(column - 6);
    }
}

QString positionSortKey(const Position &p, int column, QChar separator)
{
    // Every position column, numbers included, is compared as upper-case text.
    return positionColumnText(p, column, separator).toUpper();
}

void sortPositions(Document &document, int column, bool ascending, QChar separator)
{
    sortBy(document.positions, ascending, [&](const Position &p) { return positionSortKey(p, column, separator); });
}

QString localArticleColumnText(const LocalArticle &a, int column, QChar separator)
{
    switch (column) {
    case 0: return a.unit;
    case 1: return a.articleNumber;
    case 2: return decimalOf(a.vatRate).toFixed(2, separator);
    case 3: return a.description;
    default: return decimalOf(a.price).toFixed(2, separator);
    }
}

void sortLocalArticles(DocumentFile &file, int column, bool ascending, QChar separator)
{
    sortBy(file.articles, ascending, [&](const LocalArticle &a) {
        const QString text = localArticleColumnText(a, column, separator);
        // VAT rate and price are left-padded with zeros to 18 characters so their texts sort like
        // numbers. "9,00" and "10,00" become "…0009,00" and "…0010,00", which puts 9 before 10.
        return column == 2 || column == 4 ? text.rightJustified(18, u'0') : text.toUpper();
    });
}

int bringLocalMatchesToFront(DocumentFile &file, const QString &text, QChar separator)
{
    // An empty search moves nothing and reports no match.
    if (text.isEmpty())
        return 0;
    // Matching articles move to the front in their old order, and the rest follow in theirs. The
    // search is case-sensitive across all five columns, price included, and the return value is
    // how many matched.
    const auto it = std::stable_partition(file.articles.begin(), file.articles.end(), [&](const LocalArticle &a) {
        for (int c = 0; c < 5; ++c)
            if (localArticleColumnText(a, c, separator).contains(text))
                return true;
        return false;
    });
    return int(it - file.articles.begin());
}

QByteArray documentsCsv(const DocumentFile &file, const std::vector<int> &rows, const QString &shortDateFormat)
{
    base::csv::Writer out;
    QStringList title = documentColumnCaptions();
    title.append(QStringLiteral("Positionen"));
    title.append(QStringLiteral("Summe"));
    out.line(title);
    auto write = [&](const Document &d) {
        QStringList values;
        for (int c = 0; c < kDocumentColumnCount; ++c)
            values.append(documentColumnText(d, c, shortDateFormat));
        values.append(QString::number(d.positions.size()));
        // The sum is the document's gross, always written with a comma and two decimals.
        values.append(documentGross(d).toFixed(2, u','));
        out.line(values);
    };
    // An empty selection exports every document. Otherwise the given indices are written in their
    // given order, skipping any out of range and writing a repeated index twice.
    if (rows.empty()) {
        for (const Document &d : file.documents)
            write(d);
    } else {
        for (int r : rows)
            if (r >= 0 && std::size_t(r) < file.documents.size())
                write(file.documents[std::size_t(r)]);
    }
    return out.take();
}

int findDocument(const DocumentFile &file, int hint, const QString &number, double date)
{
    const auto is = [&](const Document &d) { return d.number == number && d.date == date; };
    // The hint is checked first. Otherwise the first document with the same number and exactly the
    // same date is taken, and -1 means none.
    if (hint >= 0 && std::size_t(hint) < file.documents.size() && is(file.documents[std::size_t(hint)]))
        return hint;
    const auto it = std::find_if(file.documents.begin(), file.documents.end(), is);
    return it == file.documents.end() ? -1 : int(it - file.documents.begin());
}

}  // namespace morvane::sales
