/*
 * Turns the journal table's records into CSV bytes and writes them to a file in one step.
 * journalCsvBytes walks the table from first to eof under its current filter. It emits each record
 * as a line, or it collects groups keyed by kind, article, barcode and article number and emits
 * one line per group at the end. CursorKeeper restores the window's record whichever way the walk
 * ends. exportJournalCsv turns a table read error into JournalUnreadable and a failed write into
 * message 12.
 */
#include "core/booking/journal_export.h"

#include "core/base/atomic_file.h"
#include "core/base/csv.h"
#include "core/base/decimal.h"
#include "core/booking/journal.h"
#include "core/dbase/dbf_error.h"

#include <QHash>

namespace morvane::booking {

namespace {

// Reads every field of the record under the cursor, in field order.
QStringList currentValues(const dbase::Table &table)
{
    QStringList values;
    values.reserve(table.fieldCount());
    for (int i = 0; i < table.fieldCount(); ++i)
        values << table.fieldText(i);
    return values;
}

// Puts the cursor back where the window had it, whatever happens.
struct CursorKeeper {
    explicit CursorKeeper(dbase::Table &t) : table(t), record(t.recordNumber()) {}
    ~CursorKeeper()
    {
        try {
            // A record number of 0, or a go that fails, sends the cursor to the first record.
            // DbfError is swallowed because a destructor that throws while a DbfError is unwinding
            // ends the program.
            if (record == 0 || !table.go(record))
                table.first();
        } catch (const dbase::DbfError &) {
        }
    }
    dbase::Table &table;
    std::uint32_t record;
};

// values holds the first record's fields, and amount holds the running sum of the group's amounts.
struct Group {
    QStringList values;
    base::Decimal amount;
};

}  // namespace

QByteArray journalCsvBytes(dbase::Table &table, const CsvFormat &format, bool summarised, QChar decimalSeparator,
                           const ExportProgress &progress, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    base::csv::Writer out(format.separatorChar());
    if (format.header) {
        QStringList names;
        for (int i = 0; i < table.fieldCount(); ++i)
            names << table.field(i).name;
        out.line(names);
    }
    CursorKeeper keep(table);
    // Summarising needs the new-amount field, so a table with fewer fields is exported line by
    // line even when summarised is asked for.
    const bool canSummarise = table.fieldCount() > JNewAmount;
    std::vector<Group> groups;
    QHash<QString, std::size_t> groupOf;
    qint64 done = 0;
    for (table.first(); !table.eof(); table.next()) {
        // Progress is asked before the first record and then every 1000 records. A false answer
        // returns empty bytes, and the cursor is still restored.
        if (progress && (done % 1000) == 0 && !progress(done)) {
            if (cancelled)
                *cancelled = true;
            return {};
        }
        ++done;
        if (!summarised || !canSummarise) {
            out.line(currentValues(table));
            continue;
        }
        // A record of a known group adds its amount; only the first record
        // of a group is read whole.
        const QString key = table.fieldText(JKind) + QChar(0) + table.fieldText(JArticle) + QChar(0)
                            + table.fieldText(JBarcode) + QChar(0) + table.fieldText(JArtNo);
        // An amount that does not parse adds 0.
        const base::Decimal amount =
            base::Decimal::parse(table.fieldText(JAmount), decimalSeparator).value_or(base::Decimal());
        // The key joins the four fields with a zero character, so "ab"+"c" and "a"+"bc" form
        // different groups.
        const auto it = groupOf.constFind(key);
        if (it == groupOf.constEnd()) {
            groupOf.insert(key, groups.size());
            groups.push_back({currentValues(table), amount});
        } else {
            Group &g = groups[*it];
            g.amount += amount;
            // Each later record overwrites the new amount, so the line shows the group's last one.
            g.values[JNewAmount] = table.fieldText(JNewAmount);
        }
    }
    // Groups are written in the order of their first record.
    for (Group &g : groups) {
        g.values[JAmount] = g.amount.toString(decimalSeparator);
        out.line(g.values);
    }
    return out.take();
}

JournalExport exportJournalCsv(app::Workspace &ws, dbase::Table &table, const QString &path, const CsvFormat &format,
                               bool summarised, const ExportProgress &progress)
{
    QByteArray bytes;
    bool cancelled = false;
    try {
        bytes = journalCsvBytes(table, format, summarised, ws.format.decimalSeparator, progress, &cancelled);
    } catch (const dbase::DbfError &e) {
        informUnreadable(ws, {JournalRead::Status::Unreadable, table.filePath(), e.text()});
        return JournalExport::JournalUnreadable;
    }
    if (cancelled)
        return JournalExport::Cancelled;
    // A cancelled export has already returned above, so it never writes a file.
    if (!base::AtomicFile::write(path, bytes)) {
        ws.inform(12, base::Icon::Error, {}, QStringLiteral("(") + path + u')');
        return JournalExport::CannotCreate;
    }
    return JournalExport::Written;
}

}  // namespace morvane::booking
