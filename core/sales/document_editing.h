#pragma once

#include "core/sales/document.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace morvane::sales {

// The running number the settings hold: the text read as a number and
// truncated, the first running number when it is no number at all.
std::int64_t nextRunningNumber(const DocumentSettings &settings);

// The number a document of mode "jjjjmmtthhmm" shows: taken from its date.
QString numberFromDate(const Document &document);

// "&Neu": appends an empty document dated `now`. With running numbers it
// gets the prefix and the next number, and the next number moves on in the
// same change, so one save gives the number out and keeps it used.
Document &appendNewDocument(DocumentFile &file, const QDateTime &now);

// "Neu aus best. Rechnung": a new document with the addresses, contact
// fields, order fields and text of `source`, without its positions.
Document &appendCopyOf(DocumentFile &file, int source, const QDateTime &now);

// Index checks for the callers that take a document by its place in the list.
bool hasDocument(const DocumentFile &file, int index);

// Moves a document one place up (-1) or down (+1); false at either end.
bool moveDocument(DocumentFile &file, int index, int step);
bool movePosition(Document &document, int index, int step);

// "Suchen": the documents holding the text come first; answers how many.
int bringMatchesToFront(DocumentFile &file, const QString &text, const QString &shortDateFormat);

// "&Speichern als Artikel": the position as a local article.
LocalArticle localArticleOf(const Position &position);
// "Neu aus lokaler Artikelliste": a position with quantity 1.
Position positionOf(const LocalArticle &article);

// The entry boxes of a position. A text that is no number (or a refused
// rate, or a quantity outside 0,0000001 to 10000000) leaves the value as it
// was and answers false. A net price sets the gross price at the
// position's rate.
enum class PositionField { Quantity, Unit, ArticleNumber, VatRate, Description, Price, NetPrice };
bool setPositionField(Position &position, PositionField field, const QString &text, QChar decimalSeparator);
// "Preis Netto" as shown beside the gross price.
QString netPriceText(const Position &position, QChar decimalSeparator);
// What an entry box shows: prices with two decimals, rate and quantity exact.
QString positionFieldText(const Position &position, PositionField field, QChar decimalSeparator);

// Texts are kept with Windows line ends; the edit boxes show single ones.
QString storedText(const QString &shown);
QString shownText(const QString &stored);

// "Textbaustein einfügen...": at the very end the module becomes a new last
// line, anywhere else it goes in at the caret. Answers the new text and the
// caret behind the module.
std::pair<QString, int> insertModule(const QString &text, int caret, const QString &module);

}  // namespace morvane::sales
