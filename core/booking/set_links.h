#pragma once

#include "core/app/workspace.h"
#include "core/booking/booking.h"
#include "core/dbase/field.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace morvane::dbase {
class Table;
}

namespace morvane::booking {

// The linked-article table of a warehouse ("links.dbf", "links12.dbf"): per
// set, one record for each component with the pieces of the component per
// piece of the set and the direction the record applies to.
enum SetLinkField : int { LArtNo = 0, LLinkTo, LRatio, LMode };
inline constexpr int kSetLinkFieldCount = 4;

struct SetLink {
    QString set;        // a line of the set's "Artikel Nr." or its "Barcode"
    QString component;  // the same for the component
    QString ratio;      // text in the current number format
    QString mode;       // "1" issues only, "2" receipts only, anything else both
};

dbase::FieldList setLinkFields();

// Whether a record of this mode applies to a booking in `direction`.
bool modeAdmits(const QString &mode, Direction direction);

// Opens the current warehouse's table on `table`, creating it when it does
// not exist. A table of an older version with fewer fields is rebuilt to the
// four fields first (the old file kept as "links0.dbf" when that name is
// free); while another workstation has it open, it is used as it is.
// Throws DbfError.
void openSetLinks(app::Workspace &ws, dbase::Table &table);

// Every live record in table order. A missing table has no links; a table
// that cannot be read gives what was read before the error and its text.
std::vector<SetLink> readSetLinks(app::Workspace &ws, QString *error = nullptr);

// Appends one record. Empty when it was stored, else the table's error text.
QString appendSetLink(app::Workspace &ws, const SetLink &link);

// "CSV Import...": every non-empty line becomes one record, its values in the
// fields by position (further values dropped). Quoted values keep the
// separators inside them. Stops at the first record that cannot be stored.
struct SetCsvImport {
    int added = 0;
    bool opened = true;  // false: the file could not be read (message 13 was shown)
    QString error;       // the table's text when a record could not be stored
};
SetCsvImport importSetLinksCsv(app::Workspace &ws, QByteArrayView bytes, QChar separator, bool skipFirstLine);
// The same from a file; message 13 when it cannot be read.
SetCsvImport importSetLinksCsvFile(app::Workspace &ws, const QString &path, QChar separator, bool skipFirstLine);

// The window's edits of one record of `table` (opened with openSetLinks).
// Each answers the table's error text, empty when it was stored; a refused
// change leaves the record as it was.
QString changeSetLink(dbase::Table &table, std::uint32_t record, const QString &set, const QString &component);
QString insertSetLink(dbase::Table &table, std::uint32_t *record);
QString deleteSetLink(dbase::Table &table, std::uint32_t record);

// The name beside a set or component number: the first article with a
// number line equal to the text or that barcode; empty when none.
QString linkedArticleName(const articles::ArticleList &articles, const QString &key);

// After articles were deleted: when a record names one of their numbers
// (either field, a line of the number), asks message 100 once; Yes deletes
// every such record. Answers how many records were deleted.
int offerLinkCleanup(app::Workspace &ws, const QStringList &deletedNumbers);

}  // namespace morvane::booking
