#pragma once

#include "core/app/workspace.h"
#include "core/dbase/text_table.h"
#include "core/dbase/field.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace morvane::dbase {
class Table;
}

namespace morvane::purchasing {

// Positions of the order journal's fields ("bestellungen.dbf").
enum OrderField : int { OKind = 0, OArticle, OBarcode, OArtNo, OAmount, ONewAmount, ODate, OTime, OUser };
inline constexpr int kOrderFieldCount = 9;

using OrderRecord = std::array<QString, kOrderFieldCount>;

// The nine character fields a new order journal gets.
dbase::FieldList orderJournalFields();

// Opens (or creates) the order journal of the current warehouse on `table`.
// A journal of an older version with fewer fields is first copied to the
// full layout through a work file of its own; the previous generation is
// kept as "bestellungen0.dbf" when that name is free. Throws DbfError.
void openOrderJournal(app::Workspace &ws, dbase::Table &table);

using OrderAppend = dbase::TextAppend;
OrderAppend appendOrderRecord(app::Workspace &ws, const OrderRecord &record);
// Takes back an append whose order could not be completed.
bool withdrawOrderRecord(app::Workspace &ws, std::uint32_t recordNumber);

struct StoredOrder {
    std::uint32_t recordNumber = 0;
    OrderRecord record;
};
// The live records in file order, padding removed; empty when there is no
// journal or it cannot be read.
std::vector<StoredOrder> readOrderJournal(app::Workspace &ws);

}  // namespace morvane::purchasing
