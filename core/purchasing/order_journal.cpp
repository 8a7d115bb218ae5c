/*
 * Keeps the order journal, a dBase table of nine text fields in the program folder, and reads it
 * back. Each public function works on a local Table that prepare points at the folder, file name,
 * field list and workspace clock. Appending opens or creates the file and widens an older, shorter
 * layout first. Reading opens only an existing file and turns any table error into an empty list.
 */
#include "core/purchasing/order_journal.h"

#include "core/booking/journal.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/table.h"
#include "core/dbase/text_table.h"

#include <QFileInfo>

namespace morvane::purchasing {

namespace {

// Names and widths in OrderField order, so index i of an OrderRecord lands in field i of the file.
constexpr dbase::TextFieldSpec kFields[kOrderFieldCount] = {
    {"Kind", 1},        {"Article", 45}, {"Barcode", 45}, {"Art.no.", 45}, {"Amount", 45},
    {"New amount", 45}, {"Date", 20},    {"Time", 20},    {"User", 45},
};

// Must run before open, openOrCreate or deleteRecordAt, since it sets the file's location and
// layout.
void prepare(app::Workspace &ws, dbase::Table &table)
{
    table.setFolder(ws.folders.progpath);
    table.setFileName(ws.files.bestellungendbf);
    table.setFieldList(orderJournalFields());
    table.setClock(&ws.clock);
}

void upgradeIfShort(dbase::Table &table)
{
    dbase::upgradeIfShort(table, orderJournalFields(), QStringLiteral("bestellungen0.dbf"));
}

}  // namespace

dbase::FieldList orderJournalFields()
{
    return dbase::textFields(kFields);
}

void openOrderJournal(app::Workspace &ws, dbase::Table &table)
{
    // Closing first lets a caller pass a Table that is still open on another file.
    table.close();
    prepare(ws, table);
    table.openOrCreate();
    upgradeIfShort(table);
}

OrderAppend appendOrderRecord(app::Workspace &ws, const OrderRecord &record)
{
    dbase::Table table;
    try {
        openOrderJournal(ws, table);
    } catch (const dbase::DbfError &e) {
        // A journal that cannot be opened becomes a failed append that carries the table error's
        // text, not an exception.
        return {false, 0, e.text()};
    }
    return dbase::appendTexts(table, record);
}

bool withdrawOrderRecord(app::Workspace &ws, std::uint32_t recordNumber)
{
    dbase::Table table;
    prepare(ws, table);
    return dbase::deleteRecordAt(table, recordNumber);
}

std::vector<StoredOrder> readOrderJournal(app::Workspace &ws)
{
    std::vector<StoredOrder> orders;
    dbase::Table table;
    prepare(ws, table);
    // A missing file is an empty journal rather than an error.
    if (!QFileInfo::exists(table.filePath()))
        return orders;
    try {
        table.open();
        // An older file with fewer fields fills only its first fields and leaves the rest of the
        // record empty. Extra fields of a wider file are ignored.
        const int n = std::min(table.fieldCount(), kOrderFieldCount);
        for (table.first(); !table.eof(); table.next()) {
            StoredOrder order;
            order.recordNumber = table.recordNumber();
            for (int i = 0; i < n; ++i)
                order.record[std::size_t(i)] = booking::rightTrimmed(table.fieldText(i));
            orders.push_back(std::move(order));
        }
    } catch (const dbase::DbfError &) {
        // A read error part-way drops the records already gathered, so callers get either the
        // whole journal or nothing.
        orders.clear();
    }
    return orders;
}

}  // namespace morvane::purchasing
