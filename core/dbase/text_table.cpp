/*
 * Helpers for the text-only journal tables: building their FieldList from static specs, widening
 * an older table by rebuilding it, appending one record with errors returned as a result, and
 * deleting one record by number. They drive the Table only through its public calls, on a table
 * whose folder and file name the caller has set.
 */
#include "core/dbase/text_table.h"

#include "core/dbase/dbf_error.h"

namespace morvane::dbase {

FieldList textFields(std::span<const TextFieldSpec> specs)
{
    FieldList fields;
    for (const TextFieldSpec &f : specs)
        fields << Field::character(QString::fromLatin1(f.name), f.width);
    return fields;
}

void upgradeIfShort(Table &table, const FieldList &fields, const QString &keepOldAs)
{
    // Only a table with fewer fields than wanted is rebuilt; one with as many or more is left as
    // it is.
    if (table.fieldCount() >= int(fields.size()))
        return;
    Table::RebuildPlan plan;
    plan.fields = fields;
    // Example: an old table of 3 fields widened to 5 gives sourceFields 0,1,2,-1,-1, so the old
    // texts keep their places and the two new fields stay empty.
    for (int i = 0; i < int(fields.size()); ++i)
        plan.sourceFields << (i < table.fieldCount() ? i : -1);
    plan.keepOldAs = keepOldAs;
    table.rebuild(plan);
}

TextAppend appendTexts(Table &table, std::span<const QString> values)
{
    TextAppend result;
    try {
        table.insert();
        for (std::size_t i = 0; i < values.size(); ++i)
            table.setFieldText(int(i), values[i]);
        table.post();
        result.recordNumber = table.recordNumber();
        result.ok = true;
    } catch (const DbfError &e) {
        // Leaves the insert state, so the table is not left half-inserted after a failed
        // setFieldText or post.
        if (table.isOpen())
            table.cancel();
        result.error = e.text();
    }
    return result;
}

bool deleteRecordAt(Table &table, std::uint32_t recordNumber)
{
    try {
        table.open();
        // go also reaches deleted or filtered records, so false means only that the number cannot
        // be positioned on.
        if (!table.go(recordNumber))
            return false;
        table.deleteRecord();
        return true;
    } catch (const DbfError &) {
        return false;
    }
}

}  // namespace morvane::dbase
