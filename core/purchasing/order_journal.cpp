#include "core/purchasing/order_journal.h"

#include "core/booking/journal.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/table.h"

#include <QFileInfo>

namespace morvane::purchasing {

namespace {

struct FieldSpec {
    const char *name;
    int width;
};

constexpr FieldSpec kFields[kOrderFieldCount] = {
    {"Kind", 1},        {"Article", 45}, {"Barcode", 45}, {"Art.no.", 45}, {"Amount", 45},
    {"New amount", 45}, {"Date", 20},    {"Time", 20},    {"User", 45},
};

void prepare(app::Workspace &ws, dbase::Table &table)
{
    table.setFolder(ws.folders.progpath);
    table.setFileName(ws.files.bestellungendbf);
    table.setFieldList(orderJournalFields());
    table.setClock(&ws.clock);
}

void upgradeIfShort(dbase::Table &table)
{
    if (table.fieldCount() >= kOrderFieldCount)
        return;
    dbase::Table::RebuildPlan plan;
    plan.fields = orderJournalFields();
    for (int i = 0; i < kOrderFieldCount; ++i)
        plan.sourceFields << (i < table.fieldCount() ? i : -1);
    plan.keepOldAs = QStringLiteral("bestellungen0.dbf");
    table.rebuild(plan);
}

}  // namespace

dbase::FieldList orderJournalFields()
{
    dbase::FieldList fields;
    for (const FieldSpec &f : kFields)
        fields << dbase::Field::character(QString::fromLatin1(f.name), f.width);
    return fields;
}

void openOrderJournal(app::Workspace &ws, dbase::Table &table)
{
    table.close();
    prepare(ws, table);
    table.openOrCreate();
    upgradeIfShort(table);
}

OrderAppend appendOrderRecord(app::Workspace &ws, const OrderRecord &record)
{
    OrderAppend result;
    dbase::Table table;
    try {
        openOrderJournal(ws, table);
        table.insert();
        for (int i = 0; i < kOrderFieldCount; ++i)
            table.setFieldText(i, record[std::size_t(i)]);
        table.post();
        result.recordNumber = table.recordNumber();
        result.ok = true;
    } catch (const dbase::DbfError &e) {
        if (table.isOpen())
            table.cancel();
        result.error = e.text();
    }
    return result;
}

bool withdrawOrderRecord(app::Workspace &ws, std::uint32_t recordNumber)
{
    dbase::Table table;
    prepare(ws, table);
    try {
        table.open();
        if (!table.go(recordNumber))
            return false;
        table.deleteRecord();
        return true;
    } catch (const dbase::DbfError &) {
        return false;
    }
}

std::vector<StoredOrder> readOrderJournal(app::Workspace &ws)
{
    std::vector<StoredOrder> orders;
    dbase::Table table;
    prepare(ws, table);
    if (!QFileInfo::exists(table.filePath()))
        return orders;
    try {
        table.open();
        const int n = std::min(table.fieldCount(), kOrderFieldCount);
        for (table.first(); !table.eof(); table.next()) {
            StoredOrder order;
            order.recordNumber = table.recordNumber();
            for (int i = 0; i < n; ++i)
                order.record[std::size_t(i)] = booking::rightTrimmed(table.fieldText(i));
            orders.push_back(std::move(order));
        }
    } catch (const dbase::DbfError &) {
        orders.clear();
    }
    return orders;
}

}  // namespace morvane::purchasing
