#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace morvane::app {
class Workspace;
}

namespace morvane::dbase {
class Table;
}

namespace morvane::addresses {

// CSV export and import of an address table, in the program's CSV form
// (core/base/csv.h) with ";" between values whatever separator the CSV
// settings name.
struct AddressCsvOptions {
    bool exportHeader = false;   // "Spaltenüberschriften exportieren"
    bool skipFirstLine = false;  // "Erste Zeile mit Spaltenüberschrift nicht importieren"
};
enum class AddressCsvResult { Done, CannotCreate, CannotOpen, Cancelled };
struct AddressCsvOutcome {
    AddressCsvResult result = AddressCsvResult::Done;
    int records = 0;  // written or appended
    int dropped = 0;  // import lines the table refused
};
// Called between records with the number done and the total; false stops.
using AddressCsvProgress = std::function<bool(int done, int total)>;

// The value rows of a file's bytes (byte-order mark, LF or CRLF, empty lines
// carry no row), split with the address splitter.
QList<QStringList> parseAddressCsv(QByteArrayView bytes, bool skipFirstLine);

// The file's bytes for the table's visible records (filter and order as the
// window shows them); empty when the progress callback stopped it.
QByteArray addressCsvBytes(dbase::Table &table, bool header, const AddressCsvProgress &progress = {},
                           bool *cancelled = nullptr);

// Messages 12 / 13 when the file cannot be written / read.
AddressCsvOutcome exportAddressCsv(app::Workspace &ws, dbase::Table &table, const QString &path,
                                   const AddressCsvOptions &options, const AddressCsvProgress &progress = {});
AddressCsvOutcome importAddressCsv(app::Workspace &ws, dbase::Table &table, const QString &path,
                                   const AddressCsvOptions &options, const AddressCsvProgress &progress = {});
// Appends one record per row, value n into field n; extra values are
// dropped. A record the table refuses is counted and skipped.
AddressCsvOutcome appendAddressRows(dbase::Table &table, const QList<QStringList> &rows,
                                    const AddressCsvProgress &progress = {});

}  // namespace morvane::addresses
