#pragma once

#include "core/dbase/table.h"

#include <QString>

#include <cstdint>
#include <span>

namespace morvane::dbase {

// The journals (bookings, orders) are tables of text fields only, written a
// record at a time and grown by earlier versions one field after another.
struct TextFieldSpec {
    const char *name;
    int width;
};

FieldList textFields(std::span<const TextFieldSpec> specs);

// A table of an earlier version stops after fewer fields; it is rebuilt to
// `fields` (an exclusive work file), keeping the old file as `keepOldAs`.
void upgradeIfShort(Table &table, const FieldList &fields, const QString &keepOldAs);

// One appended record, or the table's own text of why not.
struct TextAppend {
    bool ok = false;
    std::uint32_t recordNumber = 0;
    QString error;
};
// Inserts `values` as one record into the open table.
TextAppend appendTexts(Table &table, std::span<const QString> values);

// Opens the prepared table and deletes record `recordNumber` (an append
// taken back); false when it is gone or the table cannot be read.
bool deleteRecordAt(Table &table, std::uint32_t recordNumber);

}  // namespace morvane::dbase
