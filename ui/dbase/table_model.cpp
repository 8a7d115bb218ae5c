/*
 * A read-through Qt model over a dbase::Table. reload() takes the list of visible record numbers
 * and the field count in one go; every later row maps to a record through that list, and each cell
 * is fetched by positioning the table on the record and reading the field. Table errors are caught
 * here, stored in lastError_ and signalled, so the view never sees an exception. The row list goes
 * stale when the table's order, filter or records change until reload() is called again.
 */
#include "ui/dbase/table_model.h"

#include "core/dbase/dbf_error.h"

#include <algorithm>

namespace morvane::dbase {

TableModel::TableModel(Table *table, QObject *parent) : QAbstractTableModel(parent), table_(table)
{
    reload();
}

void TableModel::reload()
{
    // The reset brackets the whole refill, so views drop their cached rows even when the listing
    // fails halfway.
    beginResetModel();
    rows_.clear();
    columns_ = 0;
    if (table_ && table_->isOpen()) {
        // If visibleRecordNumbers throws, rows_ stays empty; if only fieldCount throws, the rows
        // are kept but columns_ stays 0, so the grid shows no cells either way.
        try {
            rows_ = table_->visibleRecordNumbers();
            columns_ = table_->fieldCount();
        } catch (const DbfError &e) {
            lastError_ = e.text();
            emit errorOccurred(lastError_);
        }
    }
    endResetModel();
}

std::uint32_t TableModel::recordNumberAt(int row) const
{
    // Rows outside the list give record 0, which is passed on unchanged to go() by data() and
    // setData().
    return (row >= 0 && size_t(row) < rows_.size()) ? rows_[size_t(row)] : 0;
}

int TableModel::rowOf(std::uint32_t recordNumber) const
{
    // A linear search over the row list, so its cost grows with the number of visible records.
    const auto it = std::find(rows_.begin(), rows_.end(), recordNumber);
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    // The field count is checked against the live table as well as columns_, since the table may
    // have changed since the last reload.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || !table_ || !table_->isOpen()
        || index.column() >= table_->fieldCount())
        return {};
    try {
        // go() positions the table on the row's record and fieldText then reads from that current
        // record, so painting a cell moves the table's cursor; callers must not rely on the
        // table's position across a repaint.
        if (!table_->go(recordNumberAt(index.row())))
            return {};
        return table_->fieldText(index.column());
    } catch (const DbfError &e) {
        // lastError_ is mutable and errorOccurred is a const signal because data() is const.
        lastError_ = e.text();
        emit errorOccurred(lastError_);
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!table_ || section < 0 || section >= columns_ || section >= table_->fieldCount())
        return {};
    return table_->field(section).name;
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editing needs all of: setEditable(true), a valid index, a table, and a table that is not
    // read-only.
    if (editable_ && index.isValid() && table_ && !table_->isReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !editable_ || !index.isValid() || !table_ || !table_->isOpen())
        return false;
    try {
        // The same cursor move as in data(): the edit goes to the record shown in that row.
        if (!table_->go(recordNumberAt(index.row())))
            return false;
        table_->edit();
        table_->setFieldText(index.column(), value.toString());
        // edit, setFieldText and post must run in this order; the table only stores the text once
        // post succeeds.
        table_->post();
    } catch (const DbfError &e) {
        // "Record locked." and write failures leave the record as it was.
        if (table_->state() == Table::State::Edit)
            table_->cancel();
        lastError_ = e.text();
        emit errorOccurred(lastError_);
        // editFailed is emitted besides errorOccurred so a form can react to refused grid edits
        // alone.
        emit editFailed(lastError_);
        return false;
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

}  // namespace morvane::dbase
