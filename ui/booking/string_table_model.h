/*
 * Holds column titles and rows of text that a view shows read-only. setRows swaps in both at once
 * inside a model reset, so attached views re-query counts, headers and cells. Rows may have fewer
 * cells than there are titles.
 */
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace morvane::ui {

// A read-only list of text rows under given titles, for the result windows
// whose contents a core function computed.
class StringTableModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QStringList titles, std::vector<QStringList> rows)
    {
        beginResetModel();
        titles_ = std::move(titles);
        rows_ = std::move(rows);
        endResetModel();
    }
    // at() throws std::out_of_range for a row outside the vector instead of reading past it.
    const QStringList &row(int r) const { return rows_.at(std::size_t(r)); }

    // A valid parent means a child query, which this flat table answers with zero rows and
    // columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(titles_.size()); }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // QStringList::value gives an empty string for a column past this row's end, so short rows
        // show blank cells.
        return rows_[std::size_t(index.row())].value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return titles_.value(section);
    }

private:
    QStringList titles_;
    std::vector<QStringList> rows_;
};

}  // namespace morvane::ui
