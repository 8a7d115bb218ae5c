#pragma once

#include "core/sales/document.h"

#include <QStringList>

namespace morvane::sales {

// The columns of the document list, in order. All but the two dates are
// texts of the document that the address tabs edit as well.
enum DocumentColumn : int {
    ColDate = 0,
    ColSalutation, ColCompany, ColSurname, ColFirstName, ColAddition, ColStreet, ColCountry, ColPostcode, ColTown,
    ColPaid,
    ColNumber, ColText, ColTelephone, ColFax, ColEmail,
    ColDeliverySalutation, ColDeliveryCompany, ColDeliverySurname, ColDeliveryFirstName, ColDeliveryAddition,
    ColDeliveryStreet, ColDeliveryCountry, ColDeliveryPostcode, ColDeliveryTown,
    ColOrderDate, ColOrderNumber,
};
inline constexpr int kDocumentColumnCount = 27;

// German captions of the document list.
const QStringList &documentColumnCaptions();
// A stored day in the short date format; day zero (no date, e.g. not yet
// paid) is an empty text rather than 30.12.1899.
QString dayText(double day, const QString &shortDateFormat);
// The text of one column; dates in the short date format.
QString documentColumnText(const Document &document, int column, const QString &shortDateFormat);
// The text field behind a column; nullptr for the two dates.
QString *documentTextField(Document &document, int column);

// A click on a column title: by the upper-case text, the dates by day.
void sortDocuments(DocumentFile &file, int column, bool ascending);

// The captions of the position list's six fixed columns.
const QStringList &positionColumnCaptions();
// The key a position is sorted by: the shown text in upper case, numbers
// by their text with two decimals; article columns by the article row.
QString positionSortKey(const Position &position, int column, QChar decimalSeparator);
QString positionColumnText(const Position &position, int column, QChar decimalSeparator);
void sortPositions(Document &document, int column, bool ascending, QChar decimalSeparator);

// The "Artikel" tab: columns unit, article number, rate, description,
// price. Rate and price sort by their two-decimal text padded with "0" to
// 18 characters; the search looks at the same texts.
QString localArticleColumnText(const LocalArticle &article, int column, QChar decimalSeparator);
void sortLocalArticles(DocumentFile &file, int column, bool ascending, QChar decimalSeparator);
int bringLocalMatchesToFront(DocumentFile &file, const QString &text, QChar decimalSeparator);

// The documents as CSV (the program's convention), one line per document,
// with a title line; `rows` empty means all.
QByteArray documentsCsv(const DocumentFile &file, const std::vector<int> &rows, const QString &shortDateFormat);

// The document's place: `hint` when it still holds a document with that
// number and date, else the first such document; -1 when gone.
int findDocument(const DocumentFile &file, int hint, const QString &number, double date);

}  // namespace morvane::sales
