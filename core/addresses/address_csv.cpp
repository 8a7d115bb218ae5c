/*
 * Turns an address table into CSV bytes and CSV files back into appended records. Export reads the
 * visible records through addressCsvBytes while a CursorKeeper puts the table's cursor back
 * afterwards, then writes the whole result in one go; import reads the file, splits it with
 * parseAddressCsv and hands the rows to appendAddressRows. Both paths report failures through the
 * workspace's messages and stop as soon as the progress callback answers false.
 */
#include "core/addresses/address_csv.h"

#include "core/app/workspace.h"
#include "core/base/atomic_file.h"
#include "core/base/csv.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/table.h"

#include <QFile>

namespace morvane::addresses {

QList<QStringList> parseAddressCsv(QByteArrayView bytes, bool skipFirstLine)
{
    QStringList lines = base::csv::fileLines(bytes);
    // Only the first entry of the split lines is removed; the guard keeps removeFirst off an empty
    // list when the file has no lines.
    if (skipFirstLine && !lines.isEmpty())
        lines.removeFirst();
    QList<QStringList> rows;
    for (const QString &line : lines) {
        QStringList values = base::csv::splitAddressLine(line);
        // A line that splits to no values makes no row, so it neither becomes an empty record nor
        // counts towards the progress total.
        if (!values.isEmpty())
            rows << std::move(values);
    }
    return rows;
}

QByteArray addressCsvBytes(dbase::Table &table, bool header, const AddressCsvProgress &progress, bool *cancelled)
{
    base::csv::Writer out;
    QStringList values;
    const int fields = table.fieldCount();
    if (header) {
        for (int i = 0; i < fields; ++i)
            values << table.field(i).name;
        out.line(values);
    }
    // The total is only fetched when a callback will see it; without one recordCount is never
    // asked.
    const int total = progress ? int(table.recordCount()) : 0;
    int done = 0;
    // The loop moves the table's cursor to the end, so a caller that needs the window's record
    // kept must restore it, as exportAddressCsv does with CursorKeeper.
    for (table.first(); !table.eof(); table.next()) {
        values.clear();
        for (int i = 0; i < fields; ++i)
            values << table.fieldText(i);
        out.line(values);
        ++done;
        if (progress && !progress(done, total)) {
            if (cancelled)
                *cancelled = true;
            // Stopping throws away every line written so far, so a cancelled export never yields
            // partial bytes.
            return {};
        }
    }
    return out.take();
}

namespace {

// Leaves the cursor where the window had it.
struct CursorKeeper {
    // A record number of 0 means there was no current record; the destructor then goes to the
    // first record, as it also does when the old record cannot be reached.
    explicit CursorKeeper(dbase::Table &t) : table(t), record(t.recordNumber()) {}
    ~CursorKeeper()
    {
        // Errors are caught inside the destructor because it may run while another exception is
        // already unwinding.
        try {
            if (!record || !table.go(record))
                table.first();
        } catch (const dbase::DbfError &) {
        }
    }
    dbase::Table &table;
    std::uint32_t record;
};

}  // namespace

AddressCsvOutcome exportAddressCsv(app::Workspace &ws, dbase::Table &table, const QString &path,
                                   const AddressCsvOptions &options, const AddressCsvProgress &progress)
{
    AddressCsvOutcome outcome;
    QByteArray bytes;
    bool cancelled = false;
    try {
        // keep is destroyed at the end of the try block, before any catch runs, so the cursor is
        // restored even when addressCsvBytes throws.
        CursorKeeper keep(table);
        bytes = addressCsvBytes(table, options.exportHeader, progress, &cancelled);
    } catch (const dbase::DbfError &e) {
        ws.prompter->inform({0, e.text(), {}, base::Icon::Error});
        outcome.result = AddressCsvResult::CannotCreate;
        return outcome;
    }
    if (cancelled) {
        outcome.result = AddressCsvResult::Cancelled;
        return outcome;
    }
    // Written whole through a work file: a failed export never leaves half a file.
    if (!base::AtomicFile::write(path, bytes)) {
        ws.inform(12, base::Icon::Error);
        outcome.result = AddressCsvResult::CannotCreate;
        return outcome;
    }
    // The count is read off the bytes: each CRLF counts one line, less one for the header; for
    // example a header and three records give four CRLF and so 3.
    outcome.records = int(bytes.count("\r\n")) - (options.exportHeader ? 1 : 0);
    return outcome;
}

AddressCsvOutcome appendAddressRows(dbase::Table &table, const QList<QStringList> &rows,
                                    const AddressCsvProgress &progress)
{
    AddressCsvOutcome outcome;
    const int fields = table.fieldCount();
    int done = 0;
    for (const QStringList &values : rows) {
        try {
            table.insert();
            // A short row leaves the remaining fields empty; values beyond the table's field count
            // are ignored.
            for (int i = 0; i < fields && i < values.size(); ++i)
                table.setFieldText(i, values.at(i));
            table.post();
            ++outcome.records;
        } catch (const dbase::DbfError &) {
            // The record is dropped, the import goes on.
            try {
                // cancel drops the half-filled insert so the next row starts cleanly; a failure of
                // cancel itself is swallowed for the same reason.
                table.cancel();
            } catch (const dbase::DbfError &) {
            }
            ++outcome.dropped;
        }
        ++done;
        // Progress counts every row tried, dropped ones included; records already posted stay in
        // the table when the user stops.
        if (progress && !progress(done, int(rows.size()))) {
            outcome.result = AddressCsvResult::Cancelled;
            break;
        }
    }
    return outcome;
}

AddressCsvOutcome importAddressCsv(app::Workspace &ws, dbase::Table &table, const QString &path,
                                   const AddressCsvOptions &options, const AddressCsvProgress &progress)
{
    QFile file(path);
    // A closed table is reported like an unreadable file, with message 13.
    if (!table.isOpen() || !file.open(QIODevice::ReadOnly)) {
        ws.inform(13, base::Icon::Error);
        return {AddressCsvResult::CannotOpen, 0, 0};
    }
    const QList<QStringList> rows = parseAddressCsv(file.readAll(), options.skipFirstLine);
    return appendAddressRows(table, rows, progress);
}

}  // namespace morvane::addresses
